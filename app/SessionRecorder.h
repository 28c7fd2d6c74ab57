#pragma once
// Recording a live session: the frames as the window draws them (the scene,
// without the panel and overlays) as an MP4 file at a constant 30 frames a
// second (a frame repeated or left out to keep the rate), and what the
// tentacles did as an animated glb file ("sway", a sample at each frame's
// simulated time), both under one new timestamped name in the output folder.
//
// The main thread reads each frame back and hands it over; a worker thread
// of the recording encodes it and keeps the sample, through a queue of a few
// frames that blocks the main thread when full (io/QueuedVideoEncoder.h), so
// that no frame is lost and memory stays bounded. The video streams into its file, the samples into
// a spool file beside it, from which the glb is streamed at the end: memory holds the meshes, two
// samples and the glb's JSON, however long it runs.
//
// A recording ends when asked, at kMaxSeconds, when its glb would pass
// kMaxAnimationBytes, when the model is rebuilt (the file holds one shape),
// when the window's size changes (the video holds one size), or when encoding
// fails. The files are written on the worker; the next recording may start
// meanwhile.

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace thalorin::model {
class AnemoneModel;
struct GradientSettings;
}  // namespace thalorin::model

namespace thalorin::app {

class SessionRecorder {
public:
    // Longest recording: five minutes.
    static constexpr double kMaxSeconds = 300.0;
    // Largest glb. A sample is 28 bytes a joint (12 for a tip), 22 joints a
    // tentacle at the defaults' segments: the defaults' 52 tentacles take
    // 30 KB a frame, 107 MB a minute at 60 frames a second (five minutes
    // fit); "lush-crown"'s 119 take 70 KB a frame, 245 MB a minute, and stop
    // after about 2.5 minutes.
    static constexpr double kMaxAnimationBytes = 640.0 * 1024 * 1024;
    // Frames read back and not yet encoded, at most: 1.8 MB each at the
    // window's start size.
    static constexpr size_t kQueuedFrames = 3;

    struct Hooks {
        // The folder to write in, made on demand; empty after a notice of why
        // there is none.
        std::function<std::string()> folder;
        // Shows a line as the notice and writes it to the message stream.
        std::function<void(const std::string&)> notify;
    };
    // Tests shorten the limits.
    struct Limits {
        double seconds = kMaxSeconds;
        double animationBytes = kMaxAnimationBytes;
    };

    explicit SessionRecorder(Hooks hooks);
    SessionRecorder(Hooks hooks, Limits limits);
    // Ends the recording and waits for every file being written.
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Starts a recording of `model` as it is built now, of frames of width x
    // height, or ends the one running and writes its files.
    void toggle(const thalorin::model::AnemoneModel& model, int width, int height);
    bool isRecording() const { return current_ != nullptr; }

    // One frame drawn from `model` after its update to `time` (seconds of the
    // simulation, the frame's own): `rgb` holds width x height pixels, rows
    // bottom first as glReadPixels gives them. The first frame is at 0 s in
    // the video; each other frame at the video's tick nearest its time after
    // the first. Ends the recording instead when a limit or a change says
    // so. Main thread only.
    void addFrame(const thalorin::model::AnemoneModel& model,
                  const thalorin::model::GradientSettings& gradient, double time, int width,
                  int height, std::vector<uint8_t> rgb);
    // addFrame() with the pixels of the framebuffer bound for reading, from
    // its lower-left corner; does nothing while not recording.
    void captureFrame(const thalorin::model::AnemoneModel& model,
                      const thalorin::model::GradientSettings& gradient, double time, int width,
                      int height);

    // Once a frame: notices of recordings whose files are written, and the
    // end of one whose encoding failed.
    void poll();
    // Ends the recording and waits until every file is written, with its notice.
    void finishAll();

    // What the state report and the panel show: the current recording's, or
    // the last one's once it has ended.
    struct Status {
        bool active = false;
        int frames = 0;                         // in the video so far
        double seconds = 0;                     // from the first frame to the last
        std::vector<std::string> filesWritten;  // in this session, oldest first
    };
    Status status() const;
    // The most a glb of `frames` frames of `model` takes, as the limit counts it.
    static double animationBytes(const thalorin::model::AnemoneModel& model, size_t frames);
    // "REC 0:12" while recording; empty otherwise.
    std::string elapsedText() const;
    // The line the panel shows beside "Record", bound by address.
    std::string* panelLine() { return &panelLine_; }

    struct Job;

private:
    enum class End { Asked, Limit, AnimationLimit, Rebuilt, Resized, Failed, Quit };
    void start(const thalorin::model::AnemoneModel& model, int width, int height);
    void stop(End why);

    Hooks hooks_;
    Limits limits_;
    std::unique_ptr<Job> current_;
    // Recordings whose files the worker is still writing.
    std::vector<std::unique_ptr<Job>> finishing_;
    std::vector<std::string> filesWritten_;
    int lastFrames_ = 0;
    double lastSeconds_ = 0;
    std::string panelLine_;
};

}  // namespace thalorin::app
