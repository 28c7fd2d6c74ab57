#pragma once
// The framework's panel: one tweak bar in one window, with entries bound to
// program values by address, by a list of names, or through a setter and a
// getter. It forwards the window's input to the bar and marks every event the
// bar consumed as handled, so the application never sees it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/app/Window.h"
#include "framework/math/Area.h"
#include "framework/math/Color.h"
#include "framework/math/Vector.h"
#include "framework/params/Accessors.h"

struct TwBar;

namespace reef::params {

class CallbackMenu;
using CallbackMenuRef = std::shared_ptr<CallbackMenu>;

class CallbackMenu {
public:
    // A panel for the application's current window. Throws reef::Exception when
    // the tweak-bar library cannot start.
    static CallbackMenuRef create(const std::string& title, const Vec2i& size, const ColorA& color);

    CallbackMenu(app::WindowRef window, const std::string& title, const Vec2i& size,
                 const ColorA& color);
    ~CallbackMenu();
    CallbackMenu(const CallbackMenu&) = delete;
    CallbackMenu& operator=(const CallbackMenu&) = delete;

    // The target must stay alive, at a fixed address, while the entry exists.
    void addParam(const std::string& name, bool* target, const std::string& options = "",
                  bool readOnly = false);
    void addParam(const std::string& name, float* target, const std::string& options = "",
                  bool readOnly = false);
    void addParam(const std::string& name, Color* target, const std::string& options = "",
                  bool readOnly = false);
    // A text field edited in place.
    void addParam(const std::string& name, std::string* target, const std::string& options = "",
                  bool readOnly = false);
    // An enumerated choice: the int holds the position of the chosen name.
    void addParam(const std::string& name, const std::vector<std::string>& names, int32_t* target,
                  const std::string& options = "");
    // Value types bool, float, int32_t and Vec3f; every read goes through the
    // getter and every edit through the setter.
    template <typename T>
    void addParam(const std::string& name, std::function<void(T)> setter, std::function<T()> getter,
                  const std::string& options = "");

    void addSeparator(const std::string& name = "", const std::string& options = "");
    void addButton(const std::string& name, const std::function<void()>& callback,
                   const std::string& options = "");
    // A strip of colours across the panel: colorAt(x) for x from 0 at its left
    // to 1 at its right, read at every draw.
    void addColorStrip(const std::string& name, const std::function<Color(float)>& colorAt,
                       const std::string& options = "");
    // Options for an existing entry, as at its creation ("max=20").
    void setOptions(const std::string& name, const std::string& options);
    // Shows a warning on the entry (its label in a warning colour, the text in
    // its hover text; under a colour strip, as a line); empty clears it.
    void setWarning(const std::string& name, const std::string& text);
    // Makes the panel as wide as its longest label and widest value field
    // need (from the font), and as high as the window less its distance from
    // the top at the bottom too, following the window's size.
    void fitToWindow();
    // Collapsed to its title bar, as by a click on it; a change shows at the next draw.
    bool isCollapsed() const;
    void setCollapsed(bool collapsed);
    // Where the last draw put the panel, in window coordinates; its title bar
    // alone when collapsed.
    Rectf getBounds() const;
    // Removing a name that does not exist is not an error.
    void removeParam(const std::string& name);
    void draw();

    int getTwWindowId() const { return twWindowId_; }

    // The rows the last draw showed, top to bottom, in window coordinates:
    // entries by name, group headers by group name. For tests and tools.
    struct Row {
        std::string name;
        Rectf bounds;
        // The value cell's left edge and width; 0 for rows without one. A
        // check box sits at its left end.
        float valueX = 0, valueWidth = 0;
    };
    std::vector<Row> drawnRows() const;
    // Whether one of the panel's widgets is held, dragged or typed into (an
    // edit still under way), as of the last draw.
    bool isInteracting() const;
    // Whether a drop-down list or colour picker of the panel is open, as of
    // the last draw.
    bool isPopupOpen() const;
    // The tooltip the last draw showed over an entry (its whole label, range
    // and step, and help, one a line); empty for none.
    std::string hoverText() const;
    // A number the panel held to an entry's min or max or its type's range,
    // typed past it (asked is what was typed, `typed` its text) or dragged
    // onto it (asked is NaN).
    struct HeldValue {
        std::string name;
        double asked, held;
        std::string typed;
    };
    // Those since the last call, oldest first.
    std::vector<HeldValue> takeHeldValues();

private:
    void addVar(const std::string& name, int type, void* target, const std::string& options,
                bool readOnly);
    void addCallbackVar(const std::string& name, int type, void (*setter)(const void*, void*),
                        void (*getter)(void*, void*), void* record, const std::string& options);
    void connectEvents(const app::WindowRef& window);

    std::weak_ptr<app::Window> window_;
    std::shared_ptr<TwBar> bar_;
    int32_t twWindowId_ = 0;
    std::string title_;
    std::vector<std::shared_ptr<std::function<void()>>> buttonCallbacks_;
    std::vector<std::shared_ptr<std::function<Color(float)>>> stripCallbacks_;
    std::vector<std::shared_ptr<void>> storedAccessors_;
};

}  // namespace reef::params
