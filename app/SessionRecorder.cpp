// [SECTION] A recording
// [SECTION] Writing the files
// [SECTION] Starting and ending
// [SECTION] Frames
// [SECTION] What it shows

#include "app/SessionRecorder.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "framework/gl/State.h"
#include "io/AnimatedExport.h"
#include "io/AtomicFile.h"
#include "io/OutputFolder.h"
#include "io/QueuedVideoEncoder.h"
#include "io/SwayRecorder.h"
#include "io/VideoEncoder.h"
#include "model/AnemoneModel.h"

namespace thalorin::app {

using thalorin::io::QueuedVideoEncoder;
using thalorin::io::SwayRecorder;
using thalorin::io::VideoEncoder;

namespace {

// The video's constant rate: frames come at the window's own pace, and
// editors take a variable rate badly, so each tick shows the last frame drawn
// by then (VideoPacing::EveryTick).
constexpr double kVideoFps = 30.0;
// Free names tried before giving up on a folder that others keep filling.
constexpr int kNameAttempts = 100;

std::string minutesAndSeconds(double seconds) {
    const long whole = std::lround(std::floor(std::max(0.0, seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

std::string decimal(double value, const char* format = "%.1f") {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string capitalised(std::string line) {
    if (!line.empty()) {
        line[0] = char(std::toupper(static_cast<unsigned char>(line[0])));
    }
    return line;
}

// "5 minutes", "0.1 s".
std::string durationText(double seconds) {
    if (seconds >= 60 && std::fmod(seconds, 60.0) == 0) {
        return decimal(seconds / 60, "%.0f") + (seconds == 60 ? " minute" : " minutes");
    }
    return decimal(seconds, "%g") + " s";
}

std::string counted(size_t count, const char* noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

}  // namespace

// [SECTION] A recording

struct SessionRecorder::Job {
    // The main thread's, set before the worker runs.
    std::string folder;
    std::time_t started = 0;
    int width = 0;
    int height = 0;
    uint64_t rebuilds = 0;
    // The main thread's: the frames handed over and their times.
    size_t framesQueued = 0;
    double firstTime = 0;
    double lastSeconds = 0;
    // The glb's bytes as the limit counts them: without frames, and a frame.
    double animationBytes = 0;
    double bytesPerFrame = 0;
    // Why it ended, as the notice starts ("recording stopped: ...; "), or empty.
    std::string ending;
    // Why the animation could not start; set by the main thread before the
    // queue closes.
    std::optional<std::string> failure;

    // The worker's once it runs; `sway` is set before the first frame is
    // queued.
    std::unique_ptr<VideoEncoder> video;
    std::unique_ptr<SwayRecorder> sway;

    // What the worker did, written before the queue is done.
    std::string notice;
    std::vector<std::string> files;

    // Last: its worker reads the members above, and ends before they go.
    std::unique_ptr<QueuedVideoEncoder> queue;

    void writeFiles(const QueuedVideoEncoder& encoded);
};

// [SECTION] Writing the files

// Both files share a new name; should another program take the glb's in
// the meantime, the glb gets a name of its own.
void SessionRecorder::Job::writeFiles(const QueuedVideoEncoder& encoded) {
    if (encoded.failed() || failure) {
        video.reset();  // removes the unfinished file
        notice =
            "Could not record: " + (failure ? *failure : encoded.failure()) + "; nothing saved";
        return;
    }
    if (encoded.frames() == 0) {
        video.reset();
        notice = capitalised(ending + "the recording holds no frame; nothing saved");
        return;
    }
    const std::string what = counted(size_t(encoded.frames()), "frame") + ", " +
                             decimal(encoded.seconds(), "%.2f") + " s";
    std::string mp4;
    try {
        video->complete();
        for (int attempt = 0; attempt < kNameAttempts && mp4.empty(); ++attempt) {
            const std::string stem = thalorin::io::timestampedStem(folder, {"mp4", "glb"}, started);
            if (video->commitNew(stem + ".mp4")) {
                mp4 = stem + ".mp4";
            }
        }
        if (mp4.empty()) {
            throw thalorin::io::FileWriteExc(folder + ": " + std::strerror(EEXIST));
        }
        video.reset();
        files.push_back(mp4);

        std::string glb = mp4.substr(0, mp4.size() - 4) + ".glb";
        thalorin::io::PendingFile file(glb);
        thalorin::io::writeSwayInto(file, glb, sway->recording(), thalorin::io::MeshFormat::Glb);
        sway.reset();  // its spool with it
        for (int attempt = 0; !file.commitNew(glb); ++attempt) {
            if (attempt == kNameAttempts) {
                throw thalorin::io::FileWriteExc(folder + ": " + std::strerror(EEXIST));
            }
            glb = thalorin::io::timestampedPath(folder, "glb", started);
        }
        files.push_back(glb);
        notice = ending + "saved recording " + mp4 + " and " + glb + " (" + what + ")";
    } catch (const std::exception& e) {
        notice = ending +
                 (mp4.empty() ? "could not save the recording: "
                              : "saved recording " + mp4 + "; could not save its animation: ") +
                 e.what();
    }
    notice = capitalised(notice);
}

// [SECTION] Starting and ending

SessionRecorder::SessionRecorder(Hooks hooks) : SessionRecorder(std::move(hooks), Limits()) {}

SessionRecorder::SessionRecorder(Hooks hooks, Limits limits)
    : hooks_(std::move(hooks)), limits_(limits) {}

SessionRecorder::~SessionRecorder() {
    finishAll();
}

void SessionRecorder::toggle(const thalorin::model::AnemoneModel& model, int width, int height) {
    if (current_) {
        stop(End::Asked);
    } else {
        start(model, width, height);
    }
}

void SessionRecorder::start(const thalorin::model::AnemoneModel& model, int width, int height) {
    if (width <= 0 || height <= 0) {
        hooks_.notify("Could not start recording: the window has no size (minimised?)");
        return;
    }
    const std::string folder = hooks_.folder();
    if (folder.empty()) {
        return;
    }
    auto job = std::make_unique<Job>();
    job->folder = folder;
    job->started = std::time(nullptr);
    job->width = width;
    job->height = height;
    job->rebuilds = model.rebuildCount();
    try {
        // A name for now: the files get theirs when they are complete.
        const std::string stem =
            thalorin::io::timestampedStem(folder, {"mp4", "glb"}, job->started);
        job->video = std::make_unique<VideoEncoder>(
            stem + ".mp4", thalorin::io::VideoFormat::Mp4, width, height, kVideoFps,
            thalorin::io::VideoEffort::Live, thalorin::io::VideoPacing::EveryTick);
    } catch (const std::exception& e) {
        hooks_.notify(std::string("Could not start recording: ") + e.what());
        return;
    }
    Job* running = job.get();
    job->queue = std::make_unique<QueuedVideoEncoder>(
        width, height, kQueuedFrames,
        [running](const uint8_t* rgb, double seconds) {
            const int before = running->video->frameCount();
            running->video->addFrame(rgb, 3, seconds);
            return running->video->frameCount() - before;
        },
        [running](const QueuedVideoEncoder& encoded) { running->writeFiles(encoded); });
    current_ = std::move(job);
    panelLine_ = elapsedText();
    hooks_.notify("Recording into " + folder + "; press r or \"Record\" again to stop");
}

void SessionRecorder::stop(End why) {
    if (!current_) {
        return;
    }
    switch (why) {
        case End::Limit:
            current_->ending =
                "recording stopped at its limit of " + durationText(limits_.seconds) + "; ";
            break;
        case End::AnimationLimit:
            current_->ending = "recording stopped: its animation reached the " +
                               decimal(limits_.animationBytes / (1024 * 1024), "%.3g") +
                               " MB it may take; ";
            break;
        case End::Rebuilt:
            current_->ending = "recording stopped: the shape changed; ";
            break;
        case End::Resized:
            current_->ending = "recording stopped: the window's size changed; ";
            break;
        case End::Asked:
        case End::Failed:
        case End::Quit:
            break;
    }
    current_->queue->close();
    finishing_.push_back(std::move(current_));
    panelLine_.clear();
}

void SessionRecorder::poll() {
    if (current_ && current_->queue->failed()) {
        stop(End::Failed);
    }
    if (current_) {
        panelLine_ = elapsedText();
    }
    for (auto it = finishing_.begin(); it != finishing_.end();) {
        Job& job = **it;
        if (!job.queue->done()) {
            ++it;
            continue;
        }
        job.queue->wait();
        filesWritten_.insert(filesWritten_.end(), job.files.begin(), job.files.end());
        if (it + 1 == finishing_.end() && !current_) {
            lastFrames_ = job.queue->frames();
            lastSeconds_ = job.queue->seconds();
        }
        hooks_.notify(job.notice);
        it = finishing_.erase(it);
    }
}

void SessionRecorder::finishAll() {
    stop(End::Quit);
    for (const std::unique_ptr<Job>& job : finishing_) {
        job->queue->wait();
    }
    poll();
}

// [SECTION] Frames

double SessionRecorder::animationBytes(const thalorin::model::AnemoneModel& model, size_t frames) {
    return thalorin::io::swayFileBytes(model, frames, thalorin::io::MeshFormat::Glb);
}

void SessionRecorder::addFrame(const thalorin::model::AnemoneModel& model,
                               const thalorin::model::GradientSettings& gradient, double time,
                               int width, int height, std::vector<uint8_t> rgb) {
    if (!current_) {
        return;
    }
    if (current_->queue->failed()) {
        stop(End::Failed);
        return;
    }
    Job& job = *current_;
    // A rebuild makes new tubes, new chains at rest: the bind pose no longer
    // holds (SwayRecorder::fits says so only when the counts change).
    if (model.rebuildCount() != job.rebuilds) {
        stop(End::Rebuilt);
        return;
    }
    if (width != job.width || height != job.height) {
        stop(End::Resized);
        return;
    }
    std::unique_ptr<SwayRecorder> sway;
    if (job.framesQueued == 0) {
        // The bind pose is the first sample's: the model as this frame drew it.
        try {
            sway = std::make_unique<SwayRecorder>(model, gradient, job.folder);
        } catch (const std::exception& e) {
            job.failure = e.what();
            stop(End::Failed);
            return;
        }
        job.firstTime = time;
        job.animationBytes = animationBytes(model, 0);
        job.bytesPerFrame = animationBytes(model, 1) - job.animationBytes;
    }
    const double seconds = time - job.firstTime;
    if (seconds > limits_.seconds) {
        stop(End::Limit);
        return;
    }
    if (job.animationBytes + double(job.framesQueued + 1) * job.bytesPerFrame >
        limits_.animationBytes) {
        stop(End::AnimationLimit);
        return;
    }
    if (sway) {
        job.sway = std::move(sway);
    }
    // Every frame is a sample at its own time, whether the video kept it or
    // not; a frame at the time of the one before (the animation stopped) adds
    // nothing new.
    job.queue->push(
        {std::move(rgb), seconds, [&job, time, rings = thalorin::io::tubeRingFrames(model)](bool) {
             const std::vector<double>& times = job.sway->recording().times;
             if (times.empty() || time > times.back()) {
                 job.sway->add(time, rings);
             }
         }});
    ++job.framesQueued;
    job.lastSeconds = seconds;
}

void SessionRecorder::captureFrame(const thalorin::model::AnemoneModel& model,
                                   const thalorin::model::GradientSettings& gradient, double time,
                                   int width, int height) {
    if (!current_ || width <= 0 || height <= 0) {
        return;
    }
    addFrame(model, gradient, time, width, height, reef::gl::readPixels(0, width, height, 3));
}

// [SECTION] What it shows

SessionRecorder::Status SessionRecorder::status() const {
    Status status;
    status.filesWritten = filesWritten_;
    const Job* job =
        current_ ? current_.get() : (finishing_.empty() ? nullptr : finishing_.back().get());
    status.active = current_ != nullptr;
    status.frames = job ? job->queue->frames() : lastFrames_;
    status.seconds = job ? job->queue->seconds() : lastSeconds_;
    return status;
}

std::string SessionRecorder::elapsedText() const {
    return current_ ? "REC " + minutesAndSeconds(current_->lastSeconds) : "";
}

}  // namespace thalorin::app
