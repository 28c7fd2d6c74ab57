/*
 * Wraps one tweak bar panel in a window. Each instance gets its own window-context id, selects it
 * before most library calls, and forwards the window's mouse, key and resize signals to the
 * library under that id. Values are bound either as raw pointers or through heap-held callbacks
 * reached by C trampolines; the panel keeps those callbacks in its vectors because only their raw
 * addresses go to the library. Sizes go to the library in device pixels (window size times content
 * scale) and are divided by the scale on the way back.
 */
#include "framework/params/CallbackMenu.h"

#include <cstdio>
#include <map>

#include "framework/app/App.h"
#include "framework/params/AntMgr.h"
#include "tweakbar/TweakBar.h"

namespace reef::params {

namespace {

// Process-wide, like the library itself: window-context ids for new panels and
// the accumulated wheel position.
int32_t nextTwWindowId = 0;
// The library gets the running total, truncated to int, not each step: two increments of 0.5 send
// 0 and then 1.
float wheelPosition = 0.0f;

// Framework key codes the tweak bar knows by the same number; other keys are
// passed as their character.
const std::map<int, int>& keyMap() {
    static const std::map<int, int> map = [] {
        std::map<int, int> m;
        // Every entry maps a code to itself; the map only decides which codes are sent as codes
        // rather than as getChar().
        for (int code : {8, 9, 127, 275, 276, 278, 279, 280, 281}) {
            m[code] = code;
        }
        for (int code = 282; code <= 296; ++code) {
            m[code] = code;
        }
        return m;
    }();
    return map;
}

TwMouseButtonID buttonFor(const app::MouseEvent& event) {
    // Left is tested before right, and anything else is reported as middle, so an event with
    // neither flag set becomes a middle-button event.
    if (event.getInitiator() & app::LEFT_DOWN) {
        return TW_MOUSE_LEFT;
    }
    if (event.getInitiator() & app::RIGHT_DOWN) {
        return TW_MOUSE_RIGHT;
    }
    return TW_MOUSE_MIDDLE;
}

// The modifier keys an event came with, as the tweak bar names them; Meta is
// none of its keys.
template <typename Event>
int modifiersOf(const Event& event) {
    int modifiers = 0;
    if (event.isShiftDown()) {
        modifiers |= TW_KMOD_SHIFT;
    }
    if (event.isControlDown()) {
        modifiers |= TW_KMOD_CTRL;
    }
    if (event.isAltDown()) {
        modifiers |= TW_KMOD_ALT;
    }
    return modifiers;
}

// The value is copied out of the library's buffer before the setter runs, so the setter gets its
// own T; clientData must be an Accessors record of the same T.
template <typename T>
void setTrampoline(const void* value, void* clientData) {
    T copy = *static_cast<const T*>(value);
    static_cast<Accessors<T>*>(clientData)->setter(copy);
}

template <typename T>
void getTrampoline(void* value, void* clientData) {
    *static_cast<T*>(value) = static_cast<Accessors<T>*>(clientData)->getter();
}

// clientData is a function held in buttonCallbacks_, so it stays valid while the panel lives.
void buttonTrampoline(void* clientData) {
    (*static_cast<std::function<void()>*>(clientData))();
}

// Sample i of n is the colour at the middle of its column.
void stripTrampoline(float* rgb, int samples, void* clientData) {
    const auto& colorAt = *static_cast<std::function<Color(float)>*>(clientData);
    for (int i = 0; i < samples; ++i) {
        // Four samples, for example, are taken at 0.125, 0.375, 0.625 and 0.875, never at 0 or 1.
        const Color c = colorAt((static_cast<float>(i) + 0.5f) / static_cast<float>(samples));
        rgb[3 * i] = c.r;
        rgb[3 * i + 1] = c.g;
        rgb[3 * i + 2] = c.b;
    }
}

void copyStdString(std::string& destination, const std::string& source) {
    if (&destination != &source) {
        destination = source;
    }
}

// Only these four specializations exist, so addParam with any other accessor type fails to build.
template <typename T>
constexpr int typeIdOf();
template <>
constexpr int typeIdOf<bool>() {
    return TW_TYPE_BOOLCPP;
}
template <>
constexpr int typeIdOf<float>() {
    return TW_TYPE_FLOAT;
}
template <>
constexpr int typeIdOf<int32_t>() {
    return TW_TYPE_INT32;
}
template <>
constexpr int typeIdOf<Vec3f>() {
    return TW_TYPE_DIR3F;
}

}  // namespace

CallbackMenuRef CallbackMenu::create(const std::string& title, const Vec2i& size,
                                     const ColorA& color) {
    return std::make_shared<CallbackMenu>(app::App::get()->getWindow(), title, size, color);
}

CallbackMenu::CallbackMenu(app::WindowRef win, const std::string& title, const Vec2i& size,
                           const ColorA& color)
    : window_(win), title_(title) {
    // The content scale is truncated for start-up, so a scale of 1.5 starts it at 1.
    const float scale = win->getContentScale();
    AntMgr::ensureStarted(static_cast<int>(scale));

    // Ids only increase and are never reused; the context is selected before TwNewBar so the new
    // bar is made in this panel's context.
    twWindowId_ = nextTwWindowId++;
    TwSetCurrentWindow(twWindowId_);
    const int32_t id = twWindowId_;
    // The deleter captures the id by value and reselects the context, since the bar may be
    // released while another panel's context is current.
    bar_ = std::shared_ptr<TwBar>(TwNewBar(title.c_str()), [id](TwBar* b) {
        TwSetCurrentWindow(id);
        TwDeleteBar(b);
    });
    // Device pixels: an 800x600 window at scale 2 gives 1600x1200.
    TwWindowSize(static_cast<int>(scale * win->getWidth()),
                 static_cast<int>(scale * win->getHeight()));

    char definition[1024];
    // Colour components from 0..1 become 0..255 by truncation, so 0.5 gives 127; the title is
    // quoted in backquotes.
    std::snprintf(definition, sizeof(definition), "`%s` size='%d %d' color='%d %d %d' alpha=%d",
                  title.c_str(), size.x, size.y, static_cast<int>(color.r * 255.0f),
                  static_cast<int>(color.g * 255.0f), static_cast<int>(color.b * 255.0f),
                  static_cast<int>(color.a * 255.0f));
    TwDefine(definition);
    TwCopyStdStringToClientFunc(copyStdString);
    connectEvents(win);
}

CallbackMenu::~CallbackMenu() {
    // Accessors and callbacks first, then the bar (its deleter selects this
    // panel's window context), then the window reference.
    storedAccessors_.clear();
    buttonCallbacks_.clear();
    stripCallbacks_.clear();
    bar_.reset();
}

void CallbackMenu::connectEvents(const app::WindowRef& win) {
    // The handlers hold only the context id and a weak window: they outlive the
    // panel harmlessly and never keep the window alive.
    const int32_t id = twWindowId_;
    const std::weak_ptr<app::Window> weakWindow = win;

    // The modifier keys go with each press, release and move: they set the
    // pace of a drag of a number.
    win->getSignalMouseDown().connect([id](app::MouseEvent& event) {
        // Each handler reselects its own context first, since another panel's context may be
        // current when the event arrives.
        TwSetCurrentWindow(id);
        TwModifiersHeld(modifiersOf(event));
        // The event is marked handled only when the library returns nonzero, leaving other clicks
        // to the application.
        event.setHandled(TwMouseButton(TW_MOUSE_PRESSED, buttonFor(event)) != 0);
    });
    win->getSignalMouseUp().connect([id](app::MouseEvent& event) {
        TwSetCurrentWindow(id);
        TwModifiersHeld(modifiersOf(event));
        event.setHandled(TwMouseButton(TW_MOUSE_RELEASED, buttonFor(event)) != 0);
    });
    win->getSignalMouseWheel().connect([id](app::MouseEvent& event) {
        TwSetCurrentWindow(id);
        wheelPosition += event.getWheelIncrement();
        event.setHandled(TwMouseWheel(static_cast<int>(wheelPosition)) != 0);
    });
    const auto motion = [id, weakWindow](app::MouseEvent& event) {
        TwSetCurrentWindow(id);
        const app::WindowRef w = weakWindow.lock();
        if (!w || !w->isValid()) {
            return;
        }
        const float scale = w->getContentScale();
        TwModifiersHeld(modifiersOf(event));
        // Coordinates are scaled to device pixels to match TwWindowSize: at scale 2 a point at
        // (10, 20) is sent as (20, 40).
        event.setHandled(TwMouseMotion(static_cast<int>(scale * event.getX()),
                                       static_cast<int>(scale * event.getY())) != 0);
    };
    win->getSignalMouseMove().connect(motion);
    win->getSignalMouseDrag().connect(motion);
    win->getSignalKeyDown().connect([id](app::KeyEvent& event) {
        TwSetCurrentWindow(id);
        // Typed text beyond ASCII: a character, not a key.
        if (event.getCode() == app::KeyEvent::KEY_UNKNOWN && event.getCharUtf32() >= 0x80) {
            event.setHandled(TwCharTyped(event.getCharUtf32()) != 0);
            return;
        }
        const auto found = keyMap().find(event.getCode());
        // A code in keyMap() is sent as the code itself; otherwise the character goes through
        // signed char, so a byte above 127 arrives negative.
        const int key = found != keyMap().end()
                            ? found->second
                            : static_cast<int>(static_cast<signed char>(event.getChar()));
        event.setHandled(TwKeyPressed(key, modifiersOf(event)) != 0);
    });
    // Keeps the library's window size in device pixels as the window changes, with the same
    // scaling as the constructor.
    win->getSignalResize().connect([id, weakWindow]() {
        TwSetCurrentWindow(id);
        const app::WindowRef w = weakWindow.lock();
        if (!w || !w->isValid()) {
            return;
        }
        const float scale = w->getContentScale();
        TwWindowSize(static_cast<int>(scale * w->getWidth()),
                     static_cast<int>(scale * w->getHeight()));
    });
}

// Unlike the callback overloads, nothing here is copied or held by the panel: only the target's
// address is passed on.
void CallbackMenu::addVar(const std::string& name, int type, void* target,
                          const std::string& options, bool readOnly) {
    TwSetCurrentWindow(twWindowId_);
    if (readOnly) {
        TwAddVarRO(bar_.get(), name.c_str(), static_cast<TwType>(type), target, options.c_str());
    } else {
        TwAddVarRW(bar_.get(), name.c_str(), static_cast<TwType>(type), target, options.c_str());
    }
}

void CallbackMenu::addParam(const std::string& name, bool* target, const std::string& options,
                            bool readOnly) {
    addVar(name, TW_TYPE_BOOLCPP, target, options, readOnly);
}

void CallbackMenu::addParam(const std::string& name, float* target, const std::string& options,
                            bool readOnly) {
    addVar(name, TW_TYPE_FLOAT, target, options, readOnly);
}

void CallbackMenu::addParam(const std::string& name, Color* target, const std::string& options,
                            bool readOnly) {
    addVar(name, TW_TYPE_COLOR3F, target, options, readOnly);
}

void CallbackMenu::addParam(const std::string& name, std::string* target,
                            const std::string& options, bool readOnly) {
    addVar(name, TW_TYPE_STDSTRING, target, options, readOnly);
}

void CallbackMenu::addParam(const std::string& name, const std::vector<std::string>& names,
                            int32_t* target, const std::string& options) {
    TwSetCurrentWindow(twWindowId_);
    // Values are positions in names, so target holds 0 for the first name, 1 for the second; the
    // labels point into names' own strings.
    std::vector<TwEnumVal> values(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        values[i].Value = static_cast<int>(i);
        values[i].Label = names[i].c_str();
    }
    // The type is named after the row plus EnumType, so two rows with one name define the same
    // type name.
    const TwType type = TwDefineEnum((name + "EnumType").c_str(), values.data(),
                                     static_cast<unsigned>(values.size()));
    TwAddVarRW(bar_.get(), name.c_str(), type, target, options.c_str());
}

template <typename T>
void CallbackMenu::addParam(const std::string& name, std::function<void(T)> setter,
                            std::function<T()> getter, const std::string& options) {
    // Kept in storedAccessors_ so the raw pointer given to the library stays valid until the
    // destructor clears it; the shared_ptr keeps the record's address fixed as the vector grows.
    auto record = std::make_shared<Accessors<T>>(std::move(setter), std::move(getter));
    storedAccessors_.push_back(record);
    addCallbackVar(name, typeIdOf<T>(), &setTrampoline<T>, &getTrampoline<T>, record.get(),
                   options);
}

// Explicit instantiations for exactly the types typeIdOf knows; other files can use only these.
template void CallbackMenu::addParam<bool>(const std::string&, std::function<void(bool)>,
                                           std::function<bool()>, const std::string&);
template void CallbackMenu::addParam<float>(const std::string&, std::function<void(float)>,
                                            std::function<float()>, const std::string&);
template void CallbackMenu::addParam<int32_t>(const std::string&, std::function<void(int32_t)>,
                                              std::function<int32_t()>, const std::string&);
template void CallbackMenu::addParam<Vec3f>(const std::string&, std::function<void(Vec3f)>,
                                            std::function<Vec3f()>, const std::string&);

void CallbackMenu::addCallbackVar(const std::string& name, int type,
                                  void (*setter)(const void*, void*), void (*getter)(void*, void*),
                                  void* record, const std::string& options) {
    TwSetCurrentWindow(twWindowId_);
    TwAddVarCB(bar_.get(), name.c_str(), static_cast<TwType>(type), setter, getter, record,
               options.c_str());
}

void CallbackMenu::addSeparator(const std::string& name, const std::string& options) {
    TwSetCurrentWindow(twWindowId_);
    TwAddSeparator(bar_.get(), name.c_str(), options.c_str());
}

void CallbackMenu::addButton(const std::string& name, const std::function<void()>& callback,
                             const std::string& options) {
    TwSetCurrentWindow(twWindowId_);
    // A heap copy kept in buttonCallbacks_, so the caller's function may go away while the button
    // still calls through copy.get().
    auto copy = std::make_shared<std::function<void()>>(callback);
    buttonCallbacks_.push_back(copy);
    TwAddButton(bar_.get(), name.c_str(), buttonTrampoline, copy.get(), options.c_str());
}

void CallbackMenu::addColorStrip(const std::string& name,
                                 const std::function<Color(float)>& colorAt,
                                 const std::string& options) {
    TwSetCurrentWindow(twWindowId_);
    // Held for the panel's lifetime like button callbacks; the trampoline reaches it through
    // copy.get().
    auto copy = std::make_shared<std::function<Color(float)>>(colorAt);
    stripCallbacks_.push_back(copy);
    TwAddColorStrip(bar_.get(), name.c_str(), stripTrampoline, copy.get(), options.c_str());
}

void CallbackMenu::fitToWindow() {
    TwSetCurrentWindow(twWindowId_);
    // Bar options go through TwDefine, addressed by the title in backquotes as in the constructor.
    TwDefine(("`" + title_ + "` fitlabels=true fitheight=true").c_str());
}

void CallbackMenu::setOptions(const std::string& name, const std::string& options) {
    TwSetCurrentWindow(twWindowId_);
    // A row is addressed as `title`/`name` followed by its options.
    TwDefine(("`" + title_ + "`/`" + name + "` " + options).c_str());
}

void CallbackMenu::setWarning(const std::string& name, const std::string& text) {
    // The text in double quotes: the warnings hold none.
    setOptions(name, "warning=\"" + text + "\"");
}

std::vector<CallbackMenu::HeldValue> CallbackMenu::takeHeldValues() {
    std::vector<HeldValue> held;
    // Like isCollapsed, getBounds, drawnRows and hoverText, this passes the bar itself and selects
    // no context first.
    for (const TwHeldValue& h : TwTakeHeldValues(bar_.get())) {
        held.push_back({h.name, h.asked, h.held, h.typed});
    }
    return held;
}

bool CallbackMenu::isCollapsed() const {
    return TwGetBarPlace(bar_.get()).iconified != 0;
}

void CallbackMenu::setCollapsed(bool collapsed) {
    TwSetCurrentWindow(twWindowId_);
    TwDefine(("`" + title_ + "` iconified=" + (collapsed ? "true" : "false")).c_str());
}

Rectf CallbackMenu::getBounds() const {
    const app::WindowRef w = window_.lock();
    // With the window gone the scale falls back to 1, so the bounds come back in device pixels
    // unchanged.
    const float scale = w && w->isValid() ? w->getContentScale() : 1.0f;
    const TwBarPlace place = TwGetBarPlace(bar_.get());
    // Device pixels back to window points: a bar at x 200 and width 300 at scale 2 gives left 100,
    // right 250.
    return Rectf(place.x / scale, place.y / scale, (place.x + place.width) / scale,
                 (place.y + place.height) / scale);
}

void CallbackMenu::removeParam(const std::string& name) {
    TwSetCurrentWindow(twWindowId_);
    TwRemoveVar(bar_.get(), name.c_str());
}

std::vector<CallbackMenu::Row> CallbackMenu::drawnRows() const {
    const app::WindowRef w = window_.lock();
    const float scale = w && w->isValid() ? w->getContentScale() : 1.0f;
    std::vector<Row> rows;
    for (const TwDrawnRow& row : TwGetDrawnRows(bar_.get())) {
        // Row rectangles and the value column are scaled back the same way as getBounds.
        rows.push_back({row.name,
                        Rectf(row.x / scale, row.y / scale, (row.x + row.width) / scale,
                              (row.y + row.height) / scale),
                        row.valueX / scale, row.valueWidth / scale});
    }
    return rows;
}

std::string CallbackMenu::hoverText() const {
    return TwGetHoverText(bar_.get());
}

bool CallbackMenu::isInteracting() const {
    // These take no bar, so the answer comes from the selected context; selecting this panel's id
    // first makes it this panel's.
    TwSetCurrentWindow(twWindowId_);
    return TwIsInteracting() != 0;
}

bool CallbackMenu::isPopupOpen() const {
    TwSetCurrentWindow(twWindowId_);
    return TwIsPopupOpen() != 0;
}

void CallbackMenu::draw() {
    TwSetCurrentWindow(twWindowId_);
    // TwDraw takes no bar, so the context selected here decides what is drawn.
    TwDraw();
}

}  // namespace reef::params
