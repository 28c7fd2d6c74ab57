/*
 * Runs an application with native windows from launch to shutdown. executeLaunch registers the
 * instance and turns an escaping exception into exit code 1. launch reads the settings, opens the
 * windows, calls setup() and runs the frame loop, which updates, draws every window and then
 * either waits on the FramePacer's schedule or just polls, passing each platform message to
 * receivePlatformMessage(). handleMessage routes a message to the window it names, and each event
 * goes first to that window's signal, then to the matching hook only when no listener marked it
 * handled. quit() only sets a flag that the loop checks before each frame.
 */
#include "framework/app/AppBasic.h"

#include <algorithm>
#include <iostream>

#include "framework/TerminationSignals.h"
#include "framework/platform/Platform.h"

namespace reef::app {

AppBasic::AppBasic() = default;

AppBasic::~AppBasic() {
    // Contexts and native windows go before the platform they belong to.
    for (const WindowRef& window : windows_) {
        window->close();
    }
}

int AppBasic::executeLaunch(std::unique_ptr<AppBasic> app, WindowBackEndRef backEnd,
                            const char* title, int argc, char* argv[]) {
    // Registered before launch, so hooks called during launch see it through App::get(). ~App
    // clears it again when app.reset() destroys the object.
    setInstance(app.get());
    app->setDefaultBackEnd(std::move(backEnd));
    int exitCode = 0;
    try {
        app->launch(title, argc, argv);
    } catch (const std::exception& e) {
        platform::debugOutput(std::string(title) + ": " + e.what() + "\n");
        exitCode = 1;
    }
    app.reset();
    return exitCode;
}

void AppBasic::launch(const char* title, int argc, char* argv[]) {
    // Arguments arrive as UTF-8 on this platform.
    for (int i = 0; i < argc; ++i) {
        args_.emplace_back(argv[i]);
    }
    settings_.setTitle(title);
    prepareSettings(&settings_);
    // prepareSettings() can stop the launch before the platform is initialised or any window is
    // opened.
    if (settings_.isShouldQuit()) {
        return;
    }
    if (settings_.isConsoleWindowEnabled()) {
        platform::openConsole();
        useStandardOutputAsConsole();
    }
    enablePowerManagement(settings_.isPowerManagementEnabled());

    platform::initialize();
    if (settings_.isQuitOnTerminationSignalsEnabled()) {
        quitOnTerminationSignals();
    }
    frameRate_ = settings_.getFrameRate();
    frameRateEnabled_ = settings_.isFrameRateEnabled();

    // The default format is used only when no window was prepared. Each prepared format opens a
    // window in order, and the last one ends up active.
    if (settings_.getWindowFormats().empty()) {
        openWindow(settings_.getDefaultWindowFormat());
    } else {
        for (const WindowFormat& format : settings_.getWindowFormats()) {
            openWindow(format);
        }
    }

    runSetup();
    // Set after setup(), so resizes arriving during setup are dropped by deliverResize, and each
    // window gets its resize here instead. The copy keeps the loop valid if a hook adds or removes
    // windows.
    setupCalled_ = true;
    for (const WindowRef& window : std::vector<WindowRef>(windows_)) {
        deliverResize(window);
    }

    // The schedule starts after setup, so time spent in setup is not part of it.
    restartSchedule();
    runFrameLoop();

    // Reached only when the loop ends without an exception. The listeners run before the
    // shutdown() hook.
    getSignalShutdown()();
    shutdown();
}

void AppBasic::openWindow(const WindowFormat& format) {
    // A back end named by the format wins over the default one, and the newest window becomes the
    // active one.
    WindowBackEndRef backEnd = format.getBackEnd() ? format.getBackEnd() : getDefaultBackEnd();
    auto window = std::make_shared<Window>(this, format, backEnd);
    windows_.push_back(window);
    activeWindow_ = window;
}

void AppBasic::runFrameLoop() {
    const auto handler = [this](const platform::Message& m) { receivePlatformMessage(m); };
    const auto stop = [this] { return shouldEndLoop(); };
    while (!shouldEndLoop()) {
        // The first window is made current before update(), so getWindow() answers with it during
        // update.
        if (!windows_.empty()) {
            makeActive(windows_.front());
        }
        runUpdate();
        for (const WindowRef& window : std::vector<WindowRef>(windows_)) {
            drawWindow(window);
        }
        const double now = getElapsedSeconds();
        const double wait = pacer_.advance(now, frameRate_);
        if (frameRateEnabled_ && wait > 0.0) {
            // The pacer's next frame time is in elapsed seconds, and adding the start time turns
            // it into a deadline on the platform clock. Messages are handled while waiting, and
            // the stop predicate lets a quit end the wait early.
            platform::waitUntil(getStartTime() + pacer_.getNextFrameTime(), handler, stop);
            ++pacing_.waits;
            pacing_.secondsWaited += getElapsedSeconds() - now;
        } else {
            // Without pacing, or when no wait is due, pending messages are handled without
            // blocking.
            platform::pollMessages(handler);
        }
    }
}

bool AppBasic::shouldEndLoop() {
    // After the first quit the signal is not checked again, so the message is printed once.
    if (!quitRequested_) {
        if (const char* signal = quitSignalName()) {
            platform::debugOutput(std::string("Quitting on ") + signal + "\n");
            quit();
        }
    }
    return quitRequested_;
}

void AppBasic::drawWindow(const WindowRef& window) {
    // A closed window is skipped. The draw listeners run before draw() and the post-draw listeners
    // after it, all between startDraw and finishDraw.
    if (!window->isValid()) {
        return;
    }
    makeActive(window);
    window->getBackEnd()->startDraw();
    window->getSignalDraw()();
    draw();
    window->getSignalPostDraw()();
    window->getBackEnd()->finishDraw();
}

void AppBasic::deliverResize(const WindowRef& window) {
    // A no-op until setup() has returned. launch then delivers the missed resize to each window.
    if (!setupCalled_ || !window->isValid()) {
        return;
    }
    makeActive(window);
    window->getBackEnd()->defaultResize(window->getSize());
    window->getSignalResize()();
    resize();
}

void AppBasic::makeActive(const WindowRef& window) {
    activeWindow_ = window;
    window->makeCurrent();
}

WindowRef AppBasic::getWindowIndex(size_t index) const {
    return index < windows_.size() ? windows_[index] : nullptr;
}

void AppBasic::setFrameRate(float fps) {
    frameRate_ = fps;
    // Setting a rate also turns pacing back on and restarts the schedule from now, while
    // disableFrameRate() leaves the schedule alone.
    frameRateEnabled_ = true;
    restartSchedule();
}

void AppBasic::restartSchedule() {
    pacing_.scheduleStart = getElapsedSeconds();
    pacer_.restart(pacing_.scheduleStart);
}

void AppBasic::disableFrameRate() {
    frameRateEnabled_ = false;
}

WindowRef AppBasic::findWindow(uint32_t nativeId) const {
    for (const WindowRef& window : windows_) {
        if (window->getNativeId() == nativeId) {
            return window;
        }
    }
    // Messages without a window (or for one just closed) go to the first window.
    return windows_.empty() ? nullptr : windows_.front();
}

void AppBasic::handleMessage(const platform::Message& m) {
    using Kind = platform::Message::Kind;
    // Handled before the window lookup, so a quit request works even with no window open.
    if (m.kind == Kind::QuitRequested) {
        quit();
        return;
    }
    const WindowRef window = findWindow(m.windowId);
    if (!window) {
        return;
    }
    switch (m.kind) {
        case Kind::Resized:
            // A resize is delivered only when noteClientSize returns true.
            if (window->noteClientSize(m.size)) {
                deliverResize(window);
            }
            break;
        case Kind::CloseRequested:
            closeWindow(window);
            break;
        case Kind::KeyDown:
        case Kind::KeyUp:
            deliverKey(m, window);
            break;
        case Kind::TextInput:
            makeActive(window);
            // Each character decoded from the text reaches the listeners and keyDown() as its own
            // key-down event.
            for (KeyEvent event : InputTranslator::translateText(m, window)) {
                emitEvent(window->getSignalKeyDown(), event);
                if (!event.isHandled()) {
                    keyDown(event);
                }
            }
            break;
        case Kind::MouseDown:
        case Kind::MouseUp:
        case Kind::MouseMove:
        case Kind::Wheel:
        case Kind::FocusLost:
            // Capture is taken on any press and released on any release. Focus loss also goes
            // through the translator, which may turn it into a release.
            if (m.kind == Kind::MouseDown) {
                platform::setMouseCapture(true);
            } else if (m.kind == Kind::MouseUp) {
                platform::setMouseCapture(false);
            }
            if (auto mouse = input_.translateMouse(m, window)) {
                deliverMouse(*mouse);
            }
            break;
        case Kind::FilesDropped: {
            makeActive(window);
            FileDropEvent event(window, m.position, m.paths);
            emitEvent(window->getSignalFileDrop(), event);
            if (!event.isHandled()) {
                fileDrop(event);
            }
            break;
        }
        case Kind::Moved:
            makeActive(window);
            window->getSignalMove()();
            break;
        default:
            break;
    }
}

void AppBasic::deliverMouse(const InputTranslator::Mouse& mouse) {
    using MouseKind = InputTranslator::MouseKind;
    MouseEvent event = mouse.event;
    const WindowRef window = event.getWindow();
    makeActive(window);
    switch (mouse.kind) {
        case MouseKind::Down:
            emitEvent(window->getSignalMouseDown(), event);
            if (!event.isHandled()) {
                mouseDown(event);
            }
            break;
        case MouseKind::Up:
            emitEvent(window->getSignalMouseUp(), event);
            if (!event.isHandled()) {
                mouseUp(event);
            }
            break;
        case MouseKind::Move:
            emitEvent(window->getSignalMouseMove(), event);
            if (!event.isHandled()) {
                mouseMove(event);
            }
            break;
        case MouseKind::Drag:
            emitEvent(window->getSignalMouseDrag(), event);
            if (!event.isHandled()) {
                mouseDrag(event);
            }
            break;
        case MouseKind::Wheel:
            emitEvent(window->getSignalMouseWheel(), event);
            if (!event.isHandled()) {
                mouseWheel(event);
            }
            break;
    }
}

void AppBasic::deliverKey(const platform::Message& m, const WindowRef& window) {
    makeActive(window);
    KeyEvent event = InputTranslator::translateKey(m, window);
    if (m.kind == platform::Message::Kind::KeyDown) {
        emitEvent(window->getSignalKeyDown(), event);
        if (!event.isHandled()) {
            keyDown(event);
        }
    } else {
        emitEvent(window->getSignalKeyUp(), event);
        if (!event.isHandled()) {
            keyUp(event);
        }
    }
}

void AppBasic::closeWindow(const WindowRef& window) {
    // The close listeners run first, even when the window is then only hidden.
    window->getSignalClose()();
    if (windows_.size() == 1 && settings_.isQuitOnLastWindowCloseEnabled()) {
        // The application's GL objects go in its destructor, which needs the
        // context: the window goes last, out of sight until then.
        window->hide();
        quit();
        return;
    }
    window->close();
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
    if (activeWindow_ == window) {
        // The first remaining window becomes active, or null when none remains.
        activeWindow_ = windows_.empty() ? nullptr : windows_.front();
    }
    if (windows_.empty() && settings_.isQuitOnLastWindowCloseEnabled()) {
        quit();
    }
}

}  // namespace reef::app
