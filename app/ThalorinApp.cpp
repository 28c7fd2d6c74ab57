// Lifecycle of the application: launch settings, setup, update, resize and
// input. The frame itself is drawn in ScenePass.cpp.

#include "app/ThalorinApp.h"

#include <epoxy/gl.h>

#include "app/Lights.h"
#include "app/OutputActions.h"
#include "app/PresetsAndUndo.h"
#include "app/RenderJob.h"
#include "app/TestReport.h"
#include "framework/gl/State.h"
#include "io/MeshExport.h"
#include "io/OutputFolder.h"
#include "panel/ParameterSet.h"
#include "panel/SimulationEntries.h"
#include "render/GlRequirements.h"
#include "render/NoiseTexture.h"
#include "render/ProgramLoader.h"
#include "render/TextureDirectory.h"
#include "tweakbar/TextOverlay.h"

using reef::ColorA;
using reef::Vec3f;
using reef::app::KeyEvent;
using reef::app::MouseEvent;
using reef::gl::Fbo;

namespace {
constexpr float kSetupFaultFrameRate = 10.0f;
constexpr double kHeldNoticeSeconds = 6.0;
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
    glEnable(GL_RESCALE_NORMAL);
    farPlane = 1000.0f;

    const int w = getWindowWidth();
    const int h = getWindowHeight();
    startCamera = reef::CameraPersp(w, h, 60.0f, 10.0f, farPlane);
    startCamera.setEyePoint(Vec3f(0, 100, 600));
    startCamera.setCenterOfInterestPoint(Vec3f(0, 100, 0));
    cameraControl.setCurrentCam(startCamera);

    modelMaterial = reef::gl::Material(ColorA(0, 0.05f, 0.05f, 1), ColorA(0.4f, 0.5f, 0.5f, 1),
                                       ColorA(0, 0, 0, 1), 0.0f);
    floorMaterial = reef::gl::Material(ColorA(0.2125f, 0.1275f, 0.054f, 1),
                                       ColorA(0.714f, 0.4284f, 0.18144f, 1),
                                       ColorA(0.3935f, 0.2719f, 0.1667f, 1), 25.6f);

    createRenderTargets();
    // Before the assets: a fault in them is shown with it.
    overlay = std::make_unique<tweakbar::TextOverlay>();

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

    currentNormalMap = normalMaps.empty() ? reef::gl::Texture() : normalMaps.front();
    lastNormalMapIndex = 0;
    settings.normalMapSelection = 0;

    setupParams();

    settings.animation = true;
    model.viewModel = true;
    model.rebuild();

    settings = thalorin::SceneSettings::startValues();
    setupPresetsAndUndo();
    setupOutput();

    noiseTexture = thalorin::makeNoiseTexture();
    noiseTexture.setWrapS(GL_REPEAT);
    noiseTexture.setWrapT(GL_REPEAT);

    ambientFormat.colorInternalFormat = GL_RGBA16F;
    ambientFormat.samples = 4;

    // On the texture still bound, which is the noise texture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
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
        *params, model, thalorin::parameterTable(model, settings, normalMapNames, actions));
    // Before the presets take their defaults, so that those hold it too.
    parameterSet->addTrailingEntries(thalorin::simulationEntries(model));
}

void ThalorinApp::setupPresetsAndUndo() {
    thalorin::io::PresetLibrary library(getAssetPath("presets/").string(),
                                        thalorin::io::PresetLibrary::userFolderFromEnvironment());
    presetsAndUndo = std::make_unique<PresetsAndUndo>(*parameterSet, std::move(library), console());
    presetsAndUndo->addPanelEntries();
    if (startPresetPath == "-") {
        presetsAndUndo->loadText("standard input", startPresetText);
        presetsAndUndo->restartHistory();
    } else if (!startPresetPath.empty()) {
        presetsAndUndo->load(startPresetPath);
        presetsAndUndo->restartHistory();
    }
}

void ThalorinApp::setupOutput() {
    OutputActions::Hooks hooks;
    hooks.meshes = [this] { return thalorin::io::exportedMeshes(model); };
    hooks.screenshot = [this] { return renderStill(getWindowWidth(), getWindowHeight()); };
    hooks.clock = [this] { return getElapsedSeconds(); };
    output = std::make_unique<OutputActions>(*parameterSet, std::move(hooks), console(),
                                             thalorin::io::defaultOutputFolder());
    output->addPanelEntries();
    presetsAndUndo->setNotifier([this](const std::string& line) { output->notify(line); });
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

void ThalorinApp::createRenderTargets() {
    const int w = getWindowWidth();
    const int h = getWindowHeight();
    sceneFbo = Fbo(w, h);
    blurFboA = Fbo(64, 64);
    blurFboB = Fbo(64, 64);
    normalDepthFbo = Fbo(static_cast<int>(w * 0.5), static_cast<int>(h * 0.5));
    occlusionFbo = Fbo(static_cast<int>(w * 0.5), static_cast<int>(h * 0.5));
    gradientFbo = Fbo(w, 1, gradientFormat);
    lastPrePassArea.reset();
}

void ThalorinApp::loadResources() {
    const auto load = [this](const std::string& path) { return loadAsset(path); };
    blurProg = thalorin::loadProgram(load, "blur");
    phongProg = thalorin::loadProgram(load, "phong");
    bumpGradProg = thalorin::loadProgram(load, "bumpGrad");
    normalDepthProg = thalorin::loadProgram(load, "normaldepth");
    ssaoProg = thalorin::loadProgram(load, "ssao");
    sssProg = thalorin::loadProgram(load, "sss");
    heightAttribLocation = phongProg.getAttribLocation("in_height");
    const auto resolve = [this](const std::string& path) { return getAssetPath(path).string(); };
    skippedImages = thalorin::loadTextureDirectory(resolve, "normalMaps/", normalMaps,
                                                   normalMapNames, GL_REPEAT);
    std::vector<std::string> noiseNames;  // the passes take the noise textures by position
    for (std::string& line :
         thalorin::loadTextureDirectory(resolve, "noise/", noiseTextures, noiseNames, GL_REPEAT)) {
        skippedImages.push_back(std::move(line));
    }
}

void ThalorinApp::update() {
    if (!setupFault.empty()) {
        return;  // nothing was made to move
    }
    if (model.rebuildCount() != rebuildsSeen) {
        rebuildsSeen = model.rebuildCount();
        const std::string held = model.heldValuesText();
        // A drag rebuilds every frame: one line for as long as the same values are held.
        if (!held.empty() && held != heldNotice) {
            console() << held << std::endl;
        }
        heldNotice = held;
        heldNoticeEnd = getElapsedSeconds() + kHeldNoticeSeconds;
    }
    if (output) {
        output->runPending();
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
    if (settings.normalMapSelection != lastNormalMapIndex && settings.normalMapSelection >= 0 &&
        settings.normalMapSelection < static_cast<int>(normalMaps.size())) {
        lastNormalMapIndex = settings.normalMapSelection;
        currentNormalMap = normalMaps[lastNormalMapIndex];
    }

    if (settings.animation) {
        model.update(static_cast<float>(getElapsedSeconds()));
    }

    if (gradientFbo) {
        renderGradient();
    }
    if (settings.useSss) {
        renderAmbientOcclusion();
    }
    updateLights(getElapsedSeconds());
}

void ThalorinApp::renderGradient() {
    const float w = static_cast<float>(getWindowWidth());
    const float h = static_cast<float>(getWindowHeight());
    // The viewport and the window matrices stay as they are.
    gradientFbo.bindFramebuffer();
    reef::gl::clear(ColorA(0, 0, 0, 1), true);
    const auto& colors = model.gradientColors;
    const auto& starts = model.gradientStarts;
    const size_t n = std::min(colors.size(), starts.size());
    if (n >= 2) {
        glBegin(GL_QUADS);
        for (size_t i = 0; i + 1 < n; ++i) {
            const reef::Color& c0 = colors[i];
            const reef::Color& c1 = colors[i + 1];
            glColor3f(c0.r, c0.g, c0.b);
            glVertex2f(w * starts[i], 0);
            glVertex2f(w * starts[i], h);
            glColor3f(c1.r, c1.g, c1.b);
            glVertex2f(w * starts[i + 1], h);
            glVertex2f(w * starts[i + 1], 0);
        }
        glEnd();
    }
    Fbo::unbindFramebuffer();
    gradientTexture = gradientFbo.getTexture();
}

void ThalorinApp::updateLights(double t) {
    const LightRig rig = lightRigAt(t);
    lightPositions = rig.positions;
    lightColors = rig.colors;
}

void ThalorinApp::resize() {
    const int w = getWindowWidth();
    const int h = getWindowHeight();
    if (w <= 0 || h <= 0) {
        return;  // a minimised window: keep the lens and targets until it has a size again
    }
    reef::CameraPersp camera = cameraControl.getCamera();
    camera.setPerspective(60.0f, getWindowAspectRatio(), 10.0f, 1000.0f);
    cameraControl.setCurrentCam(camera);
    recreateWindowSizedTargets();
}

void ThalorinApp::recreateWindowSizedTargets() {
    const int w = getWindowWidth();
    const int h = getWindowHeight();
    sceneFbo = Fbo(w, h);
    // The occlusion kernel compares the depths of scattered points: it reads
    // the nearest sample's surface, not a blend of two surfaces that may lie
    // far apart. Nearest texels are also much cheaper for a software
    // rasteriser. Read at texel centres, as the debug view does, both filters
    // give the same image.
    Fbo::Format normalDepthFormat = ambientFormat;
    normalDepthFormat.minFilter = GL_NEAREST;
    normalDepthFormat.magFilter = GL_NEAREST;
    normalDepthFbo = Fbo(w, h, normalDepthFormat);
    occlusionFbo = Fbo(w, h, ambientFormat);
    gradientFbo = Fbo(w, 1, gradientFormat);
    lastPrePassArea.reset();
}

void ThalorinApp::shutdown() {
    // Stills and sequences are no session of the user's.
    if (presetsAndUndo && !renderJob) {
        presetsAndUndo->saveLastSession();
    }
}

void ThalorinApp::keyDown(KeyEvent event) {
    skippedImagesNoticed = true;
    if (presetsAndUndo && presetsAndUndo->keyDown(event)) {
        return;
    }
    switch (event.getCode()) {
        case KeyEvent::KEY_ESCAPE:
            quit();
            break;
        case KeyEvent::KEY_SPACE:
            model.physicsWorld.throwBall();
            break;
        case 'f':
            getWindow()->setFullScreen(!getWindow()->isFullScreen());
            break;
        case 'u':
            model.update(0.0f);
            break;
        case KeyEvent::KEY_HOME: {
            reef::CameraPersp camera = startCamera;
            camera.setPerspective(60.0f, getWindowAspectRatio(), 10.0f, 1000.0f);
            cameraControl.setCurrentCam(camera);
            break;
        }
        case 'h':
        case KeyEvent::KEY_F1:
            helpShown = !helpShown;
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
    skippedImagesNoticed = true;
    cameraControl.mouseDown(event.getPos());
}

void ThalorinApp::mouseDrag(MouseEvent event) {
    cameraControl.mouseDrag(event.getPos(), event.isLeftDown(), event.isMiddleDown(),
                            event.isRightDown());
}

// Turns over the panel are the panel's: they never get here.
void ThalorinApp::mouseWheel(MouseEvent event) {
    cameraControl.mouseWheel(event.getWheelIncrement());
}
