/*
 * Collects the options a window is opened with, set by chained calls that each return the format
 * itself, together with the options of its full-screen state. Options left unset keep the defaults
 * below: a visible, resizable, bordered 640x480 window with an empty title and no position of its
 * own.
 */
#pragma once
// The options of one window, and of its full-screen state.

#include <memory>
#include <string>

#include "framework/app/Display.h"
#include "framework/math/Vector.h"

namespace reef::app {

// Declared here rather than included, with the same alias the back-end header gives, so this
// header does not depend on it.
class WindowBackEnd;
using WindowBackEndRef = std::shared_ptr<WindowBackEnd>;

struct FullScreenOptions {
    DisplayRef display;     // none: the display the window is on
    bool kioskMode = true;  // no effect in this framework
    bool secondaryDisplayBlanking = false;
    bool exclusive = false;  // no effect in this framework
};

class WindowFormat {
public:
    WindowFormat& setBackEnd(WindowBackEndRef backEnd) {
        backEnd_ = std::move(backEnd);
        return *this;
    }
    // Replaces the whole set of full-screen options; calling it without options resets them to
    // their defaults.
    WindowFormat& setFullScreen(bool fullScreen, const FullScreenOptions& options = {}) {
        fullScreen_ = fullScreen;
        fullScreenOptions_ = options;
        return *this;
    }
    WindowFormat& setDisplay(DisplayRef display) {
        display_ = std::move(display);
        return *this;
    }
    WindowFormat& setSize(Vec2i size) {
        size_ = size;
        return *this;
    }
    WindowFormat& setPos(Vec2i pos) {
        pos_ = pos;
        // The flag, not the value, decides: without it the window centres itself on its display
        // whatever pos_ holds.
        posSpecified_ = true;
        return *this;
    }
    WindowFormat& setResizable(bool resizable) {
        resizable_ = resizable;
        return *this;
    }
    WindowFormat& setBorderless(bool borderless) {
        // A full-screen window is opened borderless whatever this says; this value decides the
        // frame restored on leaving full screen.
        borderless_ = borderless;
        return *this;
    }
    WindowFormat& setAlwaysOnTop(bool onTop) {
        alwaysOnTop_ = onTop;
        return *this;
    }
    WindowFormat& setTitle(const std::string& title) {
        title_ = title;
        return *this;
    }

    // A window that is never shown still draws, for work done off-screen.
    WindowFormat& setVisible(bool visible) {
        visible_ = visible;
        return *this;
    }

    const WindowBackEndRef& getBackEnd() const { return backEnd_; }
    bool isVisible() const { return visible_; }
    bool isFullScreen() const { return fullScreen_; }
    const FullScreenOptions& getFullScreenOptions() const { return fullScreenOptions_; }
    const DisplayRef& getDisplay() const { return display_; }
    Vec2i getSize() const { return size_; }
    Vec2i getPos() const { return pos_; }
    bool isPosSpecified() const { return posSpecified_; }
    bool isResizable() const { return resizable_; }
    bool isBorderless() const { return borderless_; }
    bool isAlwaysOnTop() const { return alwaysOnTop_; }
    const std::string& getTitle() const { return title_; }

private:
    WindowBackEndRef backEnd_;
    bool fullScreen_ = false;
    FullScreenOptions fullScreenOptions_;
    DisplayRef display_;  // none: the main display
    Vec2i size_{640, 480};
    // Ignored unless posSpecified_ is set.
    Vec2i pos_{0, 0};
    bool posSpecified_ = false;
    bool resizable_ = true;
    bool borderless_ = false;
    bool alwaysOnTop_ = false;
    bool visible_ = true;
    std::string title_;
};

}  // namespace reef::app
