// The application's wiring, in the order a run meets it: launch settings,
// setup, update, draw, resize and input.

#include "app/ThalorinApp.h"

#include "app/RenderJob.h"
#include "app/TestReport.h"
#include "render/ClipPlanes.h"
#include "render/GlRequirements.h"
#include "render/ModelFraming.h"

namespace thalorin::app {

using reef::ColorA;
using reef::app::KeyEvent;
using reef::app::MouseEvent;

namespace {
constexpr float kSetupFaultFrameRate = 10.0f;
}  // namespace

ThalorinApp::ThalorinApp() = default;
ThalorinApp::~ThalorinApp() = default;

void ThalorinApp::prepareSettings(Settings* settings) {
    settings->setWindowSize(875, 700);
    settings->setFrameRate(60.0f);
    settings->setBorderless(true);
    // Borderless, so no caption shows it: it names the window to the desktop.
    settings->getDefaultWindowFormat().setTitle("Thalorin");
    if (renderJob_) {
        settings->disableFrameRate();
        settings->getDefaultWindowFormat().setVisible(false);
    } else {
        // A session ended by a signal keeps its work as Escape does; a job's
        // files are unfinished then, and go.
        settings->setQuitOnTerminationSignals();
    }
}

void ThalorinApp::setRenderJob(std::shared_ptr<RenderJob> job) {
    renderJob_ = std::move(job);
    setElapsedSecondsSource([job = renderJob_] { return job->now(); });
}

void ThalorinApp::setup() {
    if (const std::string missing = thalorin::render::missingGlFeatures(); !missing.empty()) {
        throw reef::Exception("this OpenGL driver lacks what the program needs: " + missing);
    }
    testReport_ =
        TestReport::fromEnvironment(*this, {model_, view_.control(), renderer_, overlays_,
                                            setupFault_, skippedImages_, params_, panel_});
    if (renderJob_) {
        getWindow()->getSignalPostDraw().connect([this] {
            if (!renderJob_->afterFrame(*this)) {
                quit();
            }
        });
    }
    view_.start(getWindowWidth(), getWindowHeight());

    // Before the assets: a fault in them is shown with it.
    overlays_.start();

    try {
        loadResources();
    } catch (const std::exception& e) {
        setupFault_ = e.what();
        console() << "Could not load and compile resource:" << e.what() << std::endl;
        if (!renderJob_) {
            // The picture no longer changes: a few frames a second keep it drawn after an
            // expose, and input is still handled as it comes.
            setFrameRate(kSetupFaultFrameRate);
        }
        return;
    }
    for (const std::string& line : skippedImages_) {
        console() << "Skipped image " << line << std::endl;
    }
    overlays_.setSkippedImages(skippedImages_);

    params_ = reef::params::CallbackMenu::create("Thalorin", reef::Vec2i(200, 650),
                                                 ColorA(0.3f, 0.3f, 0.3f, 0.4f));
    params_->fitToWindow();
    PanelGroups::Hooks hooks;
    hooks.averageFps = [this] { return getAverageFps(); };
    hooks.screenshot = [this] { return renderStill(getWindowWidth(), getWindowHeight()); };
    hooks.clock = [this] { return getElapsedSeconds(); };
    hooks.windowSize = [this] { return getWindowSize(); };
    hooks.frameModel = [this] { frameModel(); };
    panel_.make({*params_, model_, look_, renderer_, view_, console(), !renderJob_},
                std::move(hooks), getAssetPath("presets/").string(), startLook_);
    // Before the state report's last record, so that it holds the files.
    getSignalShutdown().connect(boost::signals2::at_front,
                                [this] { panel_.recorder()->finishAll(); });
}

void ThalorinApp::loadResources() {
    const auto load = [this](const std::string& path) { return loadAsset(path); };
    const auto resolve = [this](const std::string& path) { return getAssetPath(path).string(); };
    skippedImages_ = renderer_.load(load, resolve);
}

void ThalorinApp::update() {
    if (!setupFault_.empty()) {
        return;  // nothing was made to move
    }
    advanceSimulation();
    if (panel_.gallery() && panel_.gallery()->isOpen()) {
        // The grid covers the scene: its thumbnails take the frame's work.
        panel_.gallery()->update(getWindowSize(), params_.get(), view_.control().camera());
        return;
    }
    frameModelBox_ = thalorin::render::shownModelBox(model_, look_.render.view);
    const thalorin::render::FrameInputs frame = frameInputs(frameModelBox_);
    if (view_.modelLeftView(frameModelBox_, frame.camera) && panel_.output()) {
        // A render job has no keys to take.
        panel_.output()->notify(
            std::string("Nothing of the model is in view: the camera looks away from it") +
            (renderJob_ ? "" : " (Home: the start view)"));
    }
    renderer_.prepare(frame, renderer_.windowTargets());
}

void ThalorinApp::advanceSimulation() {
    overlays_.noteRebuilds(model_, getElapsedSeconds(), console());
    panel_.noteFrame(params_.get());
    frameTime_ = getElapsedSeconds();
    shownLights_.reset();
    lightClock_.advance(frameTime_, look_.render.lights.orbit);
    if (look_.animation) {
        model_.setCurrent(look_.anemone.current);
        model_.update(static_cast<float>(frameTime_));
    }
}

void ThalorinApp::showPose(const thalorin::model::ModelPose& pose,
                           const thalorin::render::LightRig& lights) {
    model_.showPose(pose);
    shownLights_ = lights;
}

void ThalorinApp::restartSimulation() {
    model_.restart(look_.anemone);
    shownLights_.reset();
    lightClock_ = thalorin::render::LightClock();
}

thalorin::render::LightRig ThalorinApp::lightsAt(double time) const {
    // Orbiting, the lights' time runs with the frame clock, behind it by the
    // time they stood; standing, it stays where it is.
    const double lightTime =
        look_.render.lights.orbit ? time - (frameTime_ - lightClock_.now()) : lightClock_.now();
    return thalorin::render::lightRigAt(lightTime, look_.render.lights);
}

void ThalorinApp::draw() {
    if (!setupFault_.empty()) {
        overlays_.drawSetupFault(getWindowSize(), setupFault_);
        return;
    }
    if (panel_.gallery() && panel_.gallery()->isOpen()) {
        panel_.gallery()->draw(renderer_.windowTargets());
    } else {
        renderer_.draw(frameInputs(frameModelBox_), renderer_.windowTargets());
        // The scene alone: the panel and the overlays come after.
        if (panel_.recorder()) {
            panel_.recorder()->captureFrame(model_, look_.anemone.gradient, frameTime_,
                                            getWindowWidth(), getWindowHeight());
        }
    }
    if (params_) {
        params_->draw();
    }
    overlays_.setRecordingMark(panel_.recorder() ? panel_.recorder()->elapsedText()
                                                 : std::string());
    overlays_.draw(getWindowSize(),
                   panel_.output() ? panel_.output()->notice() : std::vector<std::string>(),
                   getElapsedSeconds());
}

thalorin::render::FrameInputs ThalorinApp::frameInputs() {
    return frameInputs(thalorin::render::shownModelBox(model_, look_.render.view));
}

thalorin::render::FrameInputs ThalorinApp::frameInputs(const thalorin::render::Box& shownModel) {
    return {model_, look_.anemone.gradient, look_.render, view_.framing(shownModel),
            shownLights_ ? *shownLights_
                         : thalorin::render::lightRigAt(lightClock_.now(), look_.render.lights)};
}

thalorin::render::StillImage ThalorinApp::renderStill(int width, int height) {
    if (frameFirstStill_) {
        frameFirstStill_ = false;
        // A still has no panel: the whole picture is free.
        view_.frame(thalorin::render::shownModelBox(model_, look_.render.view),
                    reef::Rectf(0, 0, float(width), float(height)), width, height);
    }
    return renderer_.renderStill(frameInputs(), width, height);
}

void ThalorinApp::frameModel() {
    std::optional<reef::Rectf> panel;
    if (params_ && !params_->isCollapsed()) {
        panel = params_->getBounds();
    }
    const int width = getWindowWidth();
    const int height = getWindowHeight();
    view_.frame(thalorin::render::shownModelBox(model_, look_.render.view),
                thalorin::render::freeRectangle(width, height, panel), width, height);
}

void ThalorinApp::togglePanel() {
    if (params_) {
        params_->setCollapsed(!params_->isCollapsed());
    }
}

void ThalorinApp::resize() {
    const int w = getWindowWidth();
    const int h = getWindowHeight();
    if (w <= 0 || h <= 0) {
        return;  // a minimised window: keep the lens and targets until it has a size again
    }
    view_.fitToWindow(getWindowAspectRatio());
    renderer_.resize(w, h);
}

void ThalorinApp::shutdown() {
    // Stills and sequences are no session of the user's.
    if (panel_.presetsAndUndo() && !renderJob_) {
        panel_.presetsAndUndo()->saveLastSession();
    }
}

void ThalorinApp::keyDown(KeyEvent event) {
    overlays_.noteInput();
    if (panel_.presetsAndUndo() && panel_.presetsAndUndo()->keyDown(event)) {
        return;
    }
    if (panel_.gallery() && panel_.gallery()->keyDown(event)) {
        return;
    }
    switch (event.getCode()) {
        case KeyEvent::KEY_ESCAPE:
            quit();
            break;
        case KeyEvent::KEY_SPACE:
            model_.throwBall();
            break;
        case 'f':
            getWindow()->setFullScreen(!getWindow()->isFullScreen());
            break;
        case 'u':
            model_.update(0.0f);
            break;
        case 'r':
            toggleRecording();
            break;
        case KeyEvent::KEY_HOME:
            view_.goHome(getWindowAspectRatio());
            break;
        case 'c':
            // The grid covers the scene, as for Home.
            if (!(panel_.gallery() && panel_.gallery()->isOpen())) {
                frameModel();
            }
            break;
        case 'p':
            togglePanel();
            break;
        case 'h':
        case KeyEvent::KEY_F1:
            overlays_.toggleHelp();
            break;
        default:
            break;
    }
}

void ThalorinApp::fileDrop(reef::app::FileDropEvent event) {
    if (panel_.presetsAndUndo() && !event.getFiles().empty()) {
        panel_.presetsAndUndo()->load(event.getFiles().front());
    }
}

void ThalorinApp::mouseDown(MouseEvent event) {
    overlays_.noteInput();
    if (panel_.gallery() && panel_.gallery()->mouseDown(event)) {
        return;
    }
    view_.control().mouseDown(event.getPos());
}

void ThalorinApp::mouseDrag(MouseEvent event) {
    if (panel_.gallery() && panel_.gallery()->isOpen()) {
        return;
    }
    view_.control().mouseDrag(event.getPos(), event.isLeftDown(), event.isMiddleDown(),
                              event.isRightDown());
}

// Turns over the panel are the panel's: they never get here.
void ThalorinApp::mouseWheel(MouseEvent event) {
    if (panel_.gallery() && panel_.gallery()->isOpen()) {
        return;
    }
    view_.control().mouseWheel(event.getWheelIncrement());
}

}  // namespace thalorin::app
