/*
 * Owns one native window and keeps its size, full-screen state and back end in step with it. The
 * constructor builds the native window hidden, lets the back end set up its context, applies full
 * screen and only then shows the window. Public getters and setters throw once close() has run.
 * The message-loop methods (getNativeId, noteClientSize, makeCurrent, hide) instead do nothing or
 * return 0 or false. setFullScreen and applyFullScreen share the saved windowed position and size,
 * which leaving full screen restores.
 */
#include "framework/app/Window.h"

#include "framework/app/Exceptions.h"

namespace reef::app {

Window::Window(WindowHost* host, const WindowFormat& format, WindowBackEndRef backEnd)
    : host_(host), format_(format), backEnd_(std::move(backEnd)) {
    platform::WindowOptions options;
    options.size = format.getSize();
    options.borderless = format.isBorderless() || format.isFullScreen();
    options.resizable = format.isResizable();
    options.alwaysOnTop = format.isAlwaysOnTop();
    options.title = format.getTitle();
    // Kept hidden until the back end is set up and full screen is applied, so the window never
    // appears with its first size or frame.
    options.hidden = true;
    options.samples = backEnd_->chooseSamples();

    // With no position given, the window is centred on the chosen display: a 640x480 window on a
    // 1920x1080 display at (0, 0) goes to (640, 300).
    const Area display =
        format.getDisplay() ? format.getDisplay()->getBounds() : platform::mainDisplayArea();
    options.positionSpecified = true;
    if (format.isPosSpecified()) {
        options.position = format.getPos();
    } else {
        options.position = {display.x1 + (display.getWidth() - options.size.x) / 2,
                            display.y1 + (display.getHeight() - options.size.y) / 2};
    }
    native_ = std::make_unique<platform::NativeWindow>(options);
    backEnd_->setup(*native_);
    // The size the platform actually gave the client area becomes the recorded size, not the
    // requested one.
    size_ = native_->clientSize();
    if (format.isFullScreen()) {
        applyFullScreen(true, format.getFullScreenOptions());
    }
    if (format.isVisible()) {
        native_->show();
    }
}

Window::~Window() {
    close();
}

void Window::checkValid() const {
    if (!valid_) {
        throw InvalidWindowExc();
    }
}

int Window::getWidth() const {
    return getSize().x;
}
int Window::getHeight() const {
    return getSize().y;
}

Vec2i Window::getSize() const {
    checkValid();
    return size_;
}

float Window::getAspectRatio() const {
    const Vec2i s = getSize();
    return static_cast<float>(s.x) / static_cast<float>(s.y);
}

float Window::getContentScale() const {
    checkValid();
    return contentScale_;
}

Vec2i Window::getPos() const {
    checkValid();
    return native_->position();
}

void Window::setPos(Vec2i pos) {
    checkValid();
    native_->setPosition(pos);
}

std::string Window::getTitle() const {
    checkValid();
    return native_->title();
}

void Window::setTitle(const std::string& title) {
    checkValid();
    native_->setTitle(title);
}

bool Window::isFullScreen() const {
    checkValid();
    return fullScreen_;
}

void Window::setFullScreen(bool fullScreen, const FullScreenOptions& options) {
    checkValid();
    if (fullScreen == fullScreen_) {
        return;
    }
    applyFullScreen(fullScreen, options);
    if (host_) {
        // No resize is delivered when the window has no host.
        host_->deliverResize(shared_from_this());
    }
}

void Window::applyFullScreen(bool fullScreen, const FullScreenOptions& options) {
    if (fullScreen) {
        // Saved only on entering; setFullScreen's early return keeps a second entry from
        // overwriting them.
        windowedPos_ = native_->position();
        windowedSize_ = size_;
        const Area area = options.display ? options.display->getBounds() : native_->displayArea();
        native_->setBordered(false);
        native_->setPosition({area.x1, area.y1});
        native_->setClientSize({area.getWidth(), area.getHeight()});
        size_ = {area.getWidth(), area.getHeight()};
    } else {
        // Borderless formats stay borderless, and the size is restored before the position.
        native_->setBordered(!format_.isBorderless());
        native_->setClientSize(windowedSize_);
        native_->setPosition(windowedPos_);
        size_ = windowedSize_;
    }
    fullScreen_ = fullScreen;
    // Runs on every switch, so it also shows a window created full-screen with visibility off.
    native_->show();
}

const WindowBackEndRef& Window::getBackEnd() const {
    checkValid();
    return backEnd_;
}

uint32_t Window::getNativeId() const {
    // Returns 0 rather than throwing once the window is closed.
    return valid_ ? native_->id() : 0;
}

bool Window::noteClientSize(Vec2i size) {
    if (!valid_ || size == size_) {
        return false;
    }
    size_ = size;
    return true;
}

void Window::makeCurrent() {
    if (valid_) {
        backEnd_->makeCurrent();
    }
}

void Window::hide() {
    if (valid_) {
        native_->hide();
    }
}

void Window::close() {
    if (!valid_) {
        return;
    }
    // Cleared first so that a second close, including the destructor's call, returns at once. The
    // back end is killed while the native window it is tied to still exists.
    valid_ = false;
    backEnd_->kill();
    native_.reset();
}

}  // namespace reef::app
