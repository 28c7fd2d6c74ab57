/*
 * Runs the Thalorin application under test control. run launches one instance through
 * AppBasic::executeLaunch with a ThalorinHarness that counts frames and calls the optional
 * beforeUpdate, afterUpdate and afterDraw hooks with the frame number. The harness quits once the
 * requested frame count is reached. Results go into an Outcome owned by run and held by reference
 * in the harness: whether setup finished, the GL errors drained at each frame's end, and the
 * driver messages that arrived during the run. The environment points pictures at a fixed folder
 * and configuration at a folder made once per process. Platform input messages are dropped.
 */
#include "tests/support/ThalorinHarness.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <utility>
#include <variant>

#include "framework/app/GlWindowBackEnd.h"
#include "framework/gl/State.h"
#include "panel/ParameterSet.h"

namespace {

// The callback outlives any one run (the context may report while it is torn
// down), so the messages go to a list of the process and each run takes the
// ones that arrived during it.
std::vector<std::string>& driverMessages() {
    // A function-local static, so it exists before the callback is installed and lives until the
    // process exits.
    static std::vector<std::string> messages;
    return messages;
}

void GLAPIENTRY recordDriverMessage(GLenum, GLenum type, GLuint, GLenum severity, GLsizei,
                                    const GLchar* message, const void*) {
    // Only high-severity messages and error-type messages are kept; a null message is recorded as
    // an empty entry.
    if (severity == GL_DEBUG_SEVERITY_HIGH || type == GL_DEBUG_TYPE_ERROR) {
        driverMessages().emplace_back(message ? message : "");
    }
}

// A configuration folder of this process, made on first use.
class ConfigHome {
public:
    ConfigHome() {
        // mkdtemp replaces the XXXXXX in place; if it fails, path_ stays empty and the destructor
        // removes nothing.
        char pattern[] = "/tmp/thalorin-test-config-XXXXXX";
        if (mkdtemp(pattern)) {
            path_ = pattern;
        }
    }
    ~ConfigHome() {
        std::error_code ignored;
        if (!path_.empty()) {
            std::filesystem::remove_all(path_, ignored);
        }
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const std::string& configHome() {
    // Made on the first call and destroyed at process exit, so every run in the process shares one
    // configuration folder.
    static const ConfigHome home;
    return home.path();
}

}  // namespace

std::string ThalorinHarness::userPresetFolder() {
    return configHome() + "/thalorin/presets";
}

std::string ThalorinHarness::Outcome::firstProblem() const {
    // Problems are checked in this order: exit code, setup, GL errors, then driver messages; an
    // empty string means there were none.
    if (exitCode != 0) {
        return "the application exited with " + std::to_string(exitCode) +
               " (its message is on standard error)";
    }
    if (!setUp) {
        return "setup did not finish: are the assets there?";
    }
    if (!glErrors.empty()) {
        return glErrors.front();
    }
    if (!driverMessages.empty()) {
        return "driver message: " + driverMessages.front();
    }
    return {};
}

ThalorinHarness::Outcome ThalorinHarness::run(Options options) {
    // The same "folder" on every machine (it shows in the reference views),
    // and never the user's own pictures.
    setenv("XDG_PICTURES_DIR", kTestPicturesDir, 1);
    setenv("XDG_CONFIG_HOME", configHome().c_str(), 1);
    // Unless keepLastSession is set, the saved last session is removed, so a run does not start
    // from the state a previous run left.
    if (!options.keepLastSession) {
        std::remove((userPresetFolder() + "/last session.json").c_str());
    }
    Outcome outcome;
    // Only the messages added after this index belong to this run.
    const size_t messagesBefore = driverMessages().size();
    // antiAliasing is read before options is moved into the harness, because the order in which
    // the call's arguments are evaluated is unspecified.
    const int antiAliasing = options.antiAliasing;
    outcome.exitCode = reef::app::AppBasic::executeLaunch(
        std::make_unique<ThalorinHarness>(std::move(options), outcome),
        std::make_shared<reef::app::GlWindowBackEnd>(antiAliasing), "ThalorinApp", 0, nullptr);
    outcome.driverMessages.assign(driverMessages().begin() + messagesBefore,
                                  driverMessages().end());
    return outcome;
}

ThalorinHarness::Outcome ThalorinHarness::runAt(int frame, Script script) {
    return runAt(frame, std::move(script), Options());
}

ThalorinHarness::Outcome ThalorinHarness::runAt(int frame, Script script, Options options) {
    // The script runs once, after the update of the chosen frame, and then quit is requested; the
    // frames before it run untouched.
    options.afterUpdate = [frame, script = std::move(script)](ThalorinHarness& app, int f) {
        if (f == frame) {
            script(app);
            app.quit();
        }
    };
    return run(std::move(options));
}

ThalorinHarness::ThalorinHarness(Options options, Outcome& outcome)
    : options_(std::move(options)), outcome_(outcome) {
    if (options_.fixedClock) {
        // With a fixed clock, elapsed time advances by 1/60 s per finished frame, so frame 30
        // reads 0.5 s whatever the wall time; prepareSettings turns off the frame-rate limit to
        // match.
        setElapsedSecondsSource([this] { return frame_ / 60.0; });
    }
}

void ThalorinHarness::prepareSettings(Settings* settings) {
    thalorin::app::ThalorinApp::prepareSettings(settings);
    if (options_.fixedClock) {
        settings->disableFrameRate();
    }
}

void ThalorinHarness::setup() {
    // Before the application's setup, so that its shader builds report too.
    if (options_.recordGl && epoxy_has_gl_extension("GL_KHR_debug")) {
        glEnable(GL_DEBUG_OUTPUT);
        glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
        glDebugMessageCallback(recordDriverMessage, nullptr);
    }
    thalorin::app::ThalorinApp::setup();
    // Setup counts as finished only if the panel handle is set after the application's setup.
    outcome_.setUp = static_cast<bool>(params());
    if (!outcome_.setUp) {
        quit();
        return;
    }
    // The window's signal, not a draw() override: steps may call draw()
    // themselves without ending a frame.
    getWindow()->getSignalPostDraw().connect([this] { endFrame(); });
}

void ThalorinHarness::update() {
    if (options_.beforeUpdate) {
        options_.beforeUpdate(*this, frame_);
        // A beforeUpdate hook that requests quit skips both the application's update and
        // afterUpdate for that frame.
        if (isQuitRequested()) {
            return;
        }
    }
    thalorin::app::ThalorinApp::update();
    if (options_.afterUpdate) {
        options_.afterUpdate(*this, frame_);
    }
}

void ThalorinHarness::endFrame() {
    if (options_.recordGl) {
        // glGetError is drained until it returns GL_NO_ERROR, and each error is recorded with the
        // frame in which it surfaced.
        for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
            char text[64];
            std::snprintf(text, sizeof(text), "frame %d: GL error 0x%04x", frame_, error);
            outcome_.glErrors.emplace_back(text);
        }
    }
    if (options_.afterDraw) {
        options_.afterDraw(*this, frame_);
    }
    // frame_ counts finished frames, so a count of 3 quits after frames 0, 1 and 2; a count of 0
    // or less never matches, and then only another quit ends the run.
    if (++frame_ == options_.frames) {
        quit();
    }
}

void ThalorinHarness::receivePlatformMessage(const reef::platform::Message& message) {
    using Kind = reef::platform::Message::Kind;
    // Key, mouse, wheel, focus, activation, file-drop and text-input messages are dropped here;
    // every other kind goes to handleMessage.
    switch (message.kind) {
        case Kind::KeyDown:
        case Kind::KeyUp:
        case Kind::MouseDown:
        case Kind::MouseUp:
        case Kind::MouseMove:
        case Kind::Wheel:
        case Kind::FocusLost:
        case Kind::Activated:
        case Kind::FilesDropped:
        case Kind::TextInput:
            return;
        default:
            handleMessage(message);
    }
}

reef::platform::Message ThalorinHarness::messageFor(reef::platform::Message::Kind kind) const {
    reef::platform::Message m;
    m.kind = kind;
    // The message is stamped with this window's native id.
    m.windowId = getWindow()->getNativeId();
    return m;
}

void ThalorinHarness::resizeWindow(int width, int height) {
    reef::platform::Message m = messageFor(reef::platform::Message::Kind::Resized);
    m.size = {width, height};
    send(m);
}

void ThalorinHarness::pressKey(int keyCode, uint32_t character) {
    reef::platform::Message m = messageFor(reef::platform::Message::Kind::KeyDown);
    m.keyCode = keyCode;
    m.character = character;
    send(m);
}

Frame ThalorinHarness::readFrame() const {
    Frame frame;
    frame.width = getWindowWidth();
    frame.height = getWindowHeight();
    // GL rows come bottom first, and the loop flips them so frame.rgba is top row first: with
    // height 3, GL row 2 becomes row 0.
    const std::vector<uint8_t> bottomUp = reef::gl::readPixels(0, frame.width, frame.height, 4);
    frame.rgba.resize(bottomUp.size());
    const size_t row = size_t(frame.width) * 4;
    for (int y = 0; y < frame.height; ++y) {
        std::copy_n(&bottomUp[size_t(frame.height - 1 - y) * row], row,
                    &frame.rgba[size_t(y) * row]);
    }
    return frame;
}

std::vector<std::string> filesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // A missing or unreadable folder gives an empty list rather than an exception; the names are
    // full paths, sorted.
    if (!std::filesystem::is_directory(folder, error)) {
        return names;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        names.push_back(entry.path().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string& folderField(ThalorinHarness& app) {
    for (const thalorin::parameters::ParameterEntry* entry : app.parameterSet()->entries()) {
        if (entry->label == "folder") {
            // Returns the text bound to the entry labelled folder; std::get throws if that binding
            // is not Text.
            return *std::get<thalorin::parameters::Text>(entry->binding).text;
        }
    }
    throw std::logic_error("no \"folder\" entry");
}
