// The application's wiring, in the order a run meets it: launch settings,
// setup, update, draw, resize and input.

#include "app/ThalorinApp.h"

#include "app/OutputActions.h"
#include "app/PresetsAndUndo.h"
#include "app/RenderJob.h"
#include "app/SessionRecorder.h"
#include "app/TestReport.h"
#include "app/VariationGallery.h"
#include "io/MeshExport.h"
#include "io/OutputFolder.h"
#include "io/PresetFile.h"
#include "panel/ParameterSet.h"
#include "parameters/SimulationEntries.h"
#include "parameters/ViewEntries.h"
#include "render/ClipPlanes.h"
#include "render/GlRequirements.h"

using reef::ColorA;
using reef::Vec3f;
using reef::app::KeyEvent;
using reef::app::MouseEvent;

namespace {
constexpr float kSetupFaultFrameRate = 10.0f;
constexpr float kFieldOfView = 60.0f;
// The camera control's lens; each frame's planes follow the scene
// (render/ClipPlanes.h) and are never nearer.
constexpr thalorin::ClipPlanes kPlanes = thalorin::kLeastClipPlanes;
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
    if (const std::string missing = thalorin::missingGlFeatures(); !missing.empty()) {
        throw reef::Exception("this OpenGL driver lacks what the program needs: " + missing);
    }
    testReport = TestReport::fromEnvironment(*this);
    if (renderJob) {
        getWindow()->getSignalPostDraw().connect([this] {
            if (!renderJob->afterFrame(*this)) {
                quit();
            }
        });
    }
    const int w = getWindowWidth();
    const int h = getWindowHeight();
    startCamera = reef::CameraPersp(w, h, kFieldOfView, kPlanes.nearClip, kPlanes.farClip);
    startCamera.setEyePoint(Vec3f(0, 100, 600));
    startCamera.setCenterOfInterestPoint(Vec3f(0, 100, 0));
    cameraControl.setCurrentCam(startCamera);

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

    setupParams();
    model.rebuild(settings.anemone);
    // Made before the start look, which it may draw; its group goes last.
    explore = std::make_unique<thalorin::ExploreEntries>(*parameterSet);
    gallery = std::make_unique<VariationGallery>(*parameterSet, *explore, renderer);
    explore->setGalleryHooks({[this] { gallery->toggle(); }, [this] { gallery->renew(); }});
    setupPresetsAndUndo();
    setupOutput();
    // Below "Output"; before the defaults and the start preset, so that both hold it.
    parameterSet->addTrailingEntries(thalorin::viewEntries(renderer.options()));
    explore->addPanelEntries();
    startSession();
}

void ThalorinApp::setupParams() {
    params = reef::params::CallbackMenu::create("Thalorin", reef::Vec2i(200, 650),
                                                ColorA(0.3f, 0.3f, 0.3f, 0.4f));
    params->fitToWindow();
    thalorin::PanelActions actions;
    actions.averageFps = [this] { return getAverageFps(); };
    actions.addColor = [this] { addColor(); };
    actions.removeColor = [this] { removeColor(); };
    parameterSet = std::make_unique<thalorin::ParameterSet>(
        *params, model, settings.anemone,
        thalorin::parameterTable(model, settings, renderer.options(), renderer.normalMapNames(),
                                 actions));
    // Before the presets take their defaults, so that those hold it too.
    parameterSet->addTrailingEntries(
        thalorin::simulationEntries(model, settings.anemone, renderer.options()));
}

void ThalorinApp::setupPresetsAndUndo() {
    thalorin::io::PresetLibrary library(getAssetPath("presets/").string(),
                                        thalorin::io::PresetLibrary::userFolderFromEnvironment());
    presetsAndUndo = std::make_unique<PresetsAndUndo>(*parameterSet, std::move(library), console());
    presetsAndUndo->addPanelEntries();
    PresetsAndUndo::ViewHooks view;
    view.current = [this] {
        const reef::CameraPersp& camera = cameraControl.getCamera();
        return thalorin::io::PresetCamera{camera.getEyePoint(), camera.getCenterOfInterestPoint(),
                                          camera.getFov()};
    };
    view.show = [this](const thalorin::io::PresetCamera& view) {
        reef::CameraPersp camera = cameraControl.getCamera();
        camera.setEyePoint(view.eye);
        camera.setCenterOfInterestPoint(view.center);
        camera.setPerspective(view.fov, camera.getAspectRatio(), camera.getNearClip(),
                              camera.getFarClip());
        cameraControl.setCurrentCam(camera);
    };
    presetsAndUndo->setViewHooks(std::move(view));
}

void ThalorinApp::startSession() {
    presetsAndUndo->takeDefaults();
    if (startPresetPath == "-") {
        presetsAndUndo->loadText("standard input", startPresetText);
    } else if (!startPresetPath.empty()) {
        presetsAndUndo->load(startPresetPath);
    }
    if (startSeed) {
        explore->applySeed(*startSeed);
    }
    if (!startSettings.empty()) {
        thalorin::ParameterState state = parameterSet->state();
        for (const std::string& setting : startSettings) {
            if (const std::string why =
                    thalorin::io::storeSetting(setting, parameterSet->entries(), state);
                !why.empty()) {
                console() << "--set " << why << std::endl;
            }
        }
        parameterSet->apply(state);
    }
    if (!startPresetPath.empty() || startSeed || !startSettings.empty()) {
        presetsAndUndo->restartHistory();
    }
    // After the start preset, whose outcome goes to the message stream only.
    presetsAndUndo->setNotifier([this](const std::string& line) { output->notify(line); });
}

void ThalorinApp::setupOutput() {
    SessionRecorder::Hooks recording;
    recording.folder = [this] { return output->folderFor("start recording"); };
    recording.notify = [this](const std::string& line) { output->notify(line); };
    recorder = std::make_unique<SessionRecorder>(std::move(recording));
    // Before the state report's last record, so that it holds the files.
    getSignalShutdown().connect(boost::signals2::at_front, [this] { recorder->finishAll(); });

    OutputActions::Hooks hooks;
    hooks.meshes = [this] {
        return thalorin::io::exportedMeshes(model, settings.anemone.gradient);
    };
    hooks.screenshot = [this] { return renderStill(getWindowWidth(), getWindowHeight()); };
    hooks.clock = [this] { return getElapsedSeconds(); };
    hooks.record = [this] { toggleRecording(); };
    hooks.recordingLine = recorder->panelLine();
    output = std::make_unique<OutputActions>(*parameterSet, std::move(hooks), console(),
                                             thalorin::io::defaultOutputFolder());
    output->addPanelEntries();
}

void ThalorinApp::toggleRecording() {
    if (recorder) {
        recorder->toggle(model, getWindowWidth(), getWindowHeight());
    }
}

void ThalorinApp::addColor() {
    if (!parameterSet->addColor()) {
        output->notify("\"Add color\": a gradient holds at most " +
                       std::to_string(thalorin::kMaxGradientStops) + " colors");
    }
}

void ThalorinApp::removeColor() {
    parameterSet->removeColor();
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
    if (gallery && gallery->isOpen()) {
        // The grid covers the scene: its thumbnails take the frame's work.
        gallery->update(getWindowSize(), params.get(), cameraControl.getCamera());
        return;
    }
    const thalorin::FrameInputs frame = frameInputs();
    noteModelOutOfView(frame);
    renderer.prepare(frame, renderer.windowTargets());
}

void ThalorinApp::noteModelOutOfView(const thalorin::FrameInputs& frame) {
    const bool outOfView =
        thalorin::outOfView(thalorin::shownModelBox(model, renderer.options().view), frame.camera);
    if (outOfView && !modelOutOfView && output) {
        // A render job has no keys to take.
        output->notify(
            std::string("Nothing of the model is in view: the camera looks away from it") +
            (renderJob ? "" : " (Home: the start view)"));
    }
    modelOutOfView = outOfView;
}

void ThalorinApp::advanceSimulation() {
    overlays.noteRebuilds(model, getElapsedSeconds(), console());
    if (output) {
        output->runPending();
    }
    if (recorder) {
        recorder->poll();
    }
    if (presetsAndUndo) {
        presetsAndUndo->noteFrame(params && params->isInteracting());
    }
    // The panel's own notices; tests take the panel away for a frame.
    if (parameterSet && output && params) {
        for (const std::string& line : parameterSet->noteFrame(params->isInteracting())) {
            output->notify(line);
        }
    }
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
    if (gallery && gallery->isOpen()) {
        gallery->draw(renderer.windowTargets());
    } else {
        renderer.draw(frameInputs(), renderer.windowTargets());
        // The scene alone: the panel and the overlays come after.
        if (recorder) {
            recorder->captureFrame(model, settings.anemone.gradient, frameTime, getWindowWidth(),
                                   getWindowHeight());
        }
    }
    if (params) {
        params->draw();
    }
    overlays.setRecordingMark(recorder ? recorder->elapsedText() : std::string());
    overlays.draw(getWindowSize(), output ? output->notice() : std::vector<std::string>(),
                  getElapsedSeconds());
}

thalorin::FrameInputs ThalorinApp::frameInputs() {
    return {model, settings.anemone.gradient,
            thalorin::withClipPlanesFor(thalorin::shownModelBox(model, renderer.options().view),
                                        cameraControl.getCamera()),
            thalorin::lightRigAt(frameTime)};
}

thalorin::StillImage ThalorinApp::renderStill(int width, int height) {
    return renderer.renderStill(frameInputs(), width, height);
}

void ThalorinApp::resize() {
    const int w = getWindowWidth();
    const int h = getWindowHeight();
    if (w <= 0 || h <= 0) {
        return;  // a minimised window: keep the lens and targets until it has a size again
    }
    useCameraWithWindowLens(cameraControl.getCamera());
    renderer.resize(w, h);
}

void ThalorinApp::useCameraWithWindowLens(reef::CameraPersp camera) {
    // The lens keeps its field of view, which a preset may have set.
    camera.setPerspective(camera.getFov(), getWindowAspectRatio(), kPlanes.nearClip,
                          kPlanes.farClip);
    cameraControl.setCurrentCam(camera);
}

void ThalorinApp::shutdown() {
    // Stills and sequences are no session of the user's.
    if (presetsAndUndo && !renderJob) {
        presetsAndUndo->saveLastSession();
    }
}

void ThalorinApp::keyDown(KeyEvent event) {
    overlays.noteInput();
    if (presetsAndUndo && presetsAndUndo->keyDown(event)) {
        return;
    }
    if (gallery && gallery->keyDown(event)) {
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
            useCameraWithWindowLens(startCamera);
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
    if (presetsAndUndo && !event.getFiles().empty()) {
        presetsAndUndo->load(event.getFiles().front());
    }
}

void ThalorinApp::mouseDown(MouseEvent event) {
    overlays.noteInput();
    if (gallery && gallery->mouseDown(event)) {
        return;
    }
    cameraControl.mouseDown(event.getPos());
}

void ThalorinApp::mouseDrag(MouseEvent event) {
    if (gallery && gallery->isOpen()) {
        return;
    }
    cameraControl.mouseDrag(event.getPos(), event.isLeftDown(), event.isMiddleDown(),
                            event.isRightDown());
}

// Turns over the panel are the panel's: they never get here.
void ThalorinApp::mouseWheel(MouseEvent event) {
    if (gallery && gallery->isOpen()) {
        return;
    }
    cameraControl.mouseWheel(event.getWheelIncrement());
}
