#pragma once
// The real application run in-process under a script, for the GL tests and the
// benchmarks: steps before the update, after the update and after the draw of
// every frame, and input sent as the window system's messages. With the fixed
// clock every frame lasts 1/60 s and frames are not paced, so that frame N is
// the same picture on every run on the same GL driver. The GL error flags are
// collected after every frame, and where the driver offers GL_KHR_debug its
// high-severity messages too.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/ThalorinApp.h"
#include "framework/platform/Platform.h"

// The window's back buffer as RGBA rows, top row first.
struct Frame {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

class ThalorinHarness : public thalorin::app::ThalorinApp {
public:
    // The pictures folder every run sees; "Output" saves below it.
    static constexpr const char* kTestPicturesDir = "/tmp/thalorin-test-pictures";
    // The user's presets folder every run of this process sees (below an
    // XDG_CONFIG_HOME of its own, removed at exit): never the real user's.
    static std::string userPresetFolder();

    // Called with the number of the frame, counted from 0.
    using Step = std::function<void(ThalorinHarness&, int frame)>;

    struct Options {
        // Quits after the draw of this many frames; 0 leaves quitting to the steps.
        int frames = 0;
        bool fixedClock = false;
        // The renderer's antialiasing level: 0 draws without multisampling,
        // 5 is what the program asks for.
        int antiAliasing = 0;
        // GL errors and driver messages after every frame; off for timing.
        bool recordGl = true;
        // The user preset "last session" an earlier run of the process left
        // stays; without, each run starts as a first session does, with none.
        bool keepLastSession = false;
        // A step before the update that quits skips the application's update;
        // the frame is still drawn.
        Step beforeUpdate;
        Step afterUpdate;
        // After the application's draw, before the buffer swap: the frame is
        // still in the back buffer.
        Step afterDraw;
    };

    struct Outcome {
        int exitCode = 1;
        bool setUp = false;                       // resources loaded, panel made
        std::vector<std::string> glErrors;        // "frame N: GL error 0x0502"
        std::vector<std::string> driverMessages;  // high severity or error type
        // What went wrong first, in words; empty for a clean run.
        std::string firstProblem() const;
    };

    // Launches the application and returns once it quits. Without its
    // resources it quits before the first frame: no step runs.
    static Outcome run(Options options);
    using Script = std::function<void(ThalorinHarness&)>;
    // Runs `script` in the update of frame `frame`, after the application's
    // own (earlier frames were drawn and shown), then quits.
    static Outcome runAt(int frame, Script script);
    static Outcome runAt(int frame, Script script, Options options);

    ThalorinHarness(Options options, Outcome& outcome);

    void prepareSettings(Settings* settings) override;
    void setup() override;
    void update() override;

    // --- input as the window system delivers it ---
    void send(const reef::platform::Message& message) { handleMessage(message); }
    reef::platform::Message messageFor(reef::platform::Message::Kind kind) const;
    // A new client size: the lens, the window matrices and the window-sized
    // targets follow. The native window keeps its size; frames are drawn into
    // its lower-left corner.
    void resizeWindow(int width, int height);
    void pressKey(int keyCode, uint32_t character);

    // The picture drawn so far at the window's size, from the back buffer.
    Frame readFrame() const;

protected:
    // Input from the window system is left out: only the scripted input of
    // send() reaches the application. Another test's window mapped or
    // unmapped over the pointer would otherwise move the mouse mid-gesture.
    void receivePlatformMessage(const reef::platform::Message& message) override;

private:
    void endFrame();

    Options options_;
    Outcome& outcome_;
    int frame_ = 0;
};

// The files in `folder`, full paths in name order; none when it is not a folder.
std::vector<std::string> filesIn(const std::string& folder);
// The text the panel's "folder" entry edits; throws std::logic_error without one.
std::string& folderField(ThalorinHarness& app);
