// The application's wiring, in the order a run meets it: launch settings,
// setup, update, draw, resize and input.

#include "app/ThalorinApp.h"

#include "app/RenderJob.h"
#include "app/TestReport.h"
#include "render/ClipPlanes.h"
#include "render/GlRequirements.h"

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
    if (renderJob) {
        settings->disableFrameRate();
        settings->getDefaultWindowFormat().setVisible(false);
    } else {
        // A session ended by a signal keeps its work as Escape does; a job's
        // files are unfinished then, and go.
        settings->setQuitOnTerminationSignals();
    }
}

void ThalorinApp::setRenderJob(std::shared_ptr<RenderJob> job) {
    renderJob = std::move(job);
    setElapsedSecondsSource([job = renderJob] { return job->now(); });
}

void ThalorinApp::setup() {
    if (const std::string missing = thalorin::render::missingGlFeatures(); !missing.empty()) {
        throw reef::Exception("this OpenGL driver lacks what the program needs: " + missing);
    }
    testReport = TestReport::fromEnvironment(*this, {model, view.control(), renderer, overlays,
                                                     setupFault, skippedImages, params, panel});
    if (renderJob) {
        getWindow()->getSignalPostDraw().connect([this] {
            if (!renderJob->afterFrame(*this)) {
                quit();
            }
        });
    }
    view.start(getWindowWidth(), getWindowHeight());

    // Before the assets: a fault in them is shown with it.
    overlays.start();

    try {
        loadResources();
    } catch (const std::exception& e) {
        setupFault = e.what();
        console() << "Could not load and compile resource:" << e.what() << std::endl;
        if (!renderJob) {
            // The picture no longer changes: a few frames a second keep it drawn after an
            // expose, and input is still handled as it comes.
            setFrameRate(kSetupFaultFrameRate);
        }
        return;
    }
    for (const std::string& line : skippedImages) {
        console() << "Skipped image " << line << std::endl;
    }
    overlays.setSkippedImages(skippedImages);

    params = reef::params::CallbackMenu::create("Thalorin", reef::Vec2i(200, 650),
                                                ColorA(0.3f, 0.3f, 0.3f, 0.4f));
    params->fitToWindow();
    PanelGroups::Hooks hooks;
    hooks.averageFps = [this] { return getAverageFps(); };
    hooks.screenshot = [this] { return renderStill(getWindowWidth(), getWindowHeight()); };
    hooks.clock = [this] { return getElapsedSeconds(); };
    hooks.windowSize = [this] { return getWindowSize(); };
    panel.make({*params, model, settings, renderer, view, console()}, std::move(hooks),
               getAssetPath("presets/").string(), startLook);
    // Before the state report's last record, so that it holds the files.
    getSignalShutdown().connect(boost::signals2::at_front,
                                [this] { panel.recorder()->finishAll(); });
}

void ThalorinApp::loadResources() {
    const auto load = [this](const std::string& path) { return loadAsset(path); };
    const auto resolve = [this](const std::string& path) { return getAssetPath(path).string(); };
    skippedImages = renderer.load(load, resolve);
}

void ThalorinApp::update() {
    if (!setupFault.empty()) {
        return;  // nothing was made to move
    }
    advanceSimulation();
    if (panel.gallery() && panel.gallery()->isOpen()) {
        // The grid covers the scene: its thumbnails take the frame's work.
        panel.gallery()->update(getWindowSize(), params.get(), view.control().getCamera());
        return;
    }
    frameModelBox = thalorin::render::shownModelBox(model, renderer.options().view);
    const thalorin::render::FrameInputs frame = frameInputs(frameModelBox);
    if (view.modelLeftView(frameModelBox, frame.camera) && panel.output()) {
        // A render job has no keys to take.
        panel.output()->notify(
            std::string("Nothing of the model is in view: the camera looks away from it") +
            (renderJob ? "" : " (Home: the start view)"));
    }
    renderer.prepare(frame, renderer.windowTargets());
}

void ThalorinApp::advanceSimulation() {
    overlays.noteRebuilds(model, getElapsedSeconds(), console());
    panel.noteFrame(params.get());
    frameTime = getElapsedSeconds();
    if (settings.animation) {
        model.update(static_cast<float>(frameTime));
    }
}

void ThalorinApp::draw() {
    if (!setupFault.empty()) {
        overlays.drawSetupFault(getWindowSize(), setupFault);
        return;
    }
    if (panel.gallery() && panel.gallery()->isOpen()) {
        panel.gallery()->draw(renderer.windowTargets());
    } else {
        renderer.draw(frameInputs(frameModelBox), renderer.windowTargets());
        // The scene alone: the panel and the overlays come after.
        if (panel.recorder()) {
            panel.recorder()->captureFrame(model, settings.anemone.gradient, frameTime,
                                           getWindowWidth(), getWindowHeight());
        }
    }
    if (params) {
        params->draw();
    }
    overlays.setRecordingMark(panel.recorder() ? panel.recorder()->elapsedText() : std::string());
    overlays.draw(getWindowSize(),
                  panel.output() ? panel.output()->notice() : std::vector<std::string>(),
                  getElapsedSeconds());
}

thalorin::render::FrameInputs ThalorinApp::frameInputs() {
    return frameInputs(thalorin::render::shownModelBox(model, renderer.options().view));
}

thalorin::render::FrameInputs ThalorinApp::frameInputs(const thalorin::render::Box& shownModel) {
    return {model, settings.anemone.gradient, view.framing(shownModel),
            thalorin::render::lightRigAt(frameTime)};
}

thalorin::render::StillImage ThalorinApp::renderStill(int width, int height) {
    return renderer.renderStill(frameInputs(), width, height);
}

void ThalorinApp::resize() {
    const int w = getWindowWidth();
    const int h = getWindowHeight();
    if (w <= 0 || h <= 0) {
        return;  // a minimised window: keep the lens and targets until it has a size again
    }
    view.fitToWindow(getWindowAspectRatio());
    renderer.resize(w, h);
}

void ThalorinApp::shutdown() {
    // Stills and sequences are no session of the user's.
    if (panel.presetsAndUndo() && !renderJob) {
        panel.presetsAndUndo()->saveLastSession();
    }
}

void ThalorinApp::keyDown(KeyEvent event) {
    overlays.noteInput();
    if (panel.presetsAndUndo() && panel.presetsAndUndo()->keyDown(event)) {
        return;
    }
    if (panel.gallery() && panel.gallery()->keyDown(event)) {
        return;
    }
    switch (event.getCode()) {
        case KeyEvent::KEY_ESCAPE:
            quit();
            break;
        case KeyEvent::KEY_SPACE:
            model.throwBall();
            break;
        case 'f':
            getWindow()->setFullScreen(!getWindow()->isFullScreen());
            break;
        case 'u':
            model.update(0.0f);
            break;
        case 'r':
            toggleRecording();
            break;
        case KeyEvent::KEY_HOME:
            view.goHome(getWindowAspectRatio());
            break;
        case 'h':
        case KeyEvent::KEY_F1:
            overlays.toggleHelp();
            break;
        default:
            break;
    }
}

void ThalorinApp::fileDrop(reef::app::FileDropEvent event) {
    if (panel.presetsAndUndo() && !event.getFiles().empty()) {
        panel.presetsAndUndo()->load(event.getFiles().front());
    }
}

void ThalorinApp::mouseDown(MouseEvent event) {
    overlays.noteInput();
    if (panel.gallery() && panel.gallery()->mouseDown(event)) {
        return;
    }
    view.control().mouseDown(event.getPos());
}

void ThalorinApp::mouseDrag(MouseEvent event) {
    if (panel.gallery() && panel.gallery()->isOpen()) {
        return;
    }
    view.control().mouseDrag(event.getPos(), event.isLeftDown(), event.isMiddleDown(),
                             event.isRightDown());
}

// Turns over the panel are the panel's: they never get here.
void ThalorinApp::mouseWheel(MouseEvent event) {
    if (panel.gallery() && panel.gallery()->isOpen()) {
        return;
    }
    view.control().mouseWheel(event.getWheelIncrement());
}

}  // namespace thalorin::app
