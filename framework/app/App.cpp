/*
 * Implements the window-independent half of the application: the process-wide instance pointer,
 * the elapsed-time clock and frame counter that feed the frame-rate sampler, window-size queries
 * that an override can replace, the lazily found asset directory and the console stream. AppBasic
 * drives it by calling runSetup() and then runUpdate() once per frame, and window questions go to
 * the derived class through getWindow().
 */
#include "framework/app/App.h"

#include <iostream>

#include "framework/app/AssetSearch.h"
#include "framework/app/FramePacer.h"
#include "framework/app/Window.h"
#include "framework/platform/DebugStream.h"
#include "framework/platform/Platform.h"

namespace reef::app {

App* App::instance_ = nullptr;

App::App()
    : startTime_(platform::clockSeconds()), frameRate_(std::make_unique<FrameRateSampler>()) {}

// Clears the shared pointer only when it names this object, so destroying some other App leaves
// the registered instance in place.
App::~App() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void App::enablePowerManagement(bool enable) {
    powerManagement_ = enable;
    // The flag is inverted for the platform: power management on lets the screen saver run, and
    // off inhibits it.
    platform::setScreenSaverInhibited(!enable);
}

void App::setWindowPos(Vec2i pos) {
    if (WindowRef window = getWindow()) {
        window->setPos(pos);
    }
}

std::string App::getAppPath() const {
    const boost::filesystem::path exe(platform::executablePath());
    std::string dir = exe.parent_path().string();
    // An executable path with no directory part gives an empty parent, which becomes "/".
    if (dir.empty() || dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

void App::runUpdate() {
    // Update listeners run before update(), and the count is raised after it, so the sampler sees
    // frame 1 at the end of the first update.
    signalUpdate_();
    update();
    ++frameCount_;
    frameRate_->sample(getElapsedSeconds(), frameCount_);
}

double App::getElapsedSeconds() const {
    return elapsedSource_ ? elapsedSource_() : platform::clockSeconds() - startTime_;
}

float App::getAverageFps() const {
    return frameRate_->getAverageFps();
}

int App::getWindowWidth() const {
    return getWindowSize().x;
}
int App::getWindowHeight() const {
    return getWindowSize().y;
}
Vec2i App::getWindowSize() const {
    return sizeOverride_ ? *sizeOverride_ : getWindow()->getSize();
}
float App::getWindowAspectRatio() const {
    if (sizeOverride_) {
        return static_cast<float>(sizeOverride_->x) / static_cast<float>(sizeOverride_->y);
    }
    return getWindow()->getAspectRatio();
}

boost::filesystem::path App::getAssetPath(const std::string& relativePath) {
    // The search runs on the first call only. A failed search is not retried, and resolveAsset
    // then gets an empty base directory.
    if (!assetSearchDone_) {
        const boost::filesystem::path exe(platform::executablePath());
        const boost::filesystem::path found = findAssetDirectory(exe.parent_path());
        if (!found.empty()) {
            assetDirectories_.push_back(found);
        }
        assetSearchDone_ = true;
    }
    return resolveAsset(
        assetDirectories_.empty() ? boost::filesystem::path() : assetDirectories_.front(),
        relativePath);
}

DataSourceRef App::loadAsset(const std::string& relativePath) {
    const boost::filesystem::path path = getAssetPath(relativePath);
    if (path.empty()) {
        throw AssetLoadExc(relativePath);
    }
    return std::make_shared<DataSourcePath>(path.string());
}

std::ostream& App::console() {
    if (consoleIsStdout_) {
        return std::cout;
    }
    if (!console_) {
        console_ = std::make_unique<platform::dostream>();
    }
    return *console_;
}

}  // namespace reef::app
