/*
 * Drives a rendering from the command line, one call to `afterFrame` per drawn frame. The first
 * call checks the still size, opens a clip when the path names one, and records a loop's tail.
 * Each call after that writes the still that is due, moves the clock toward the next capture time
 * and steps the model through the frames that are not drawn. The clock is a tick count on the
 * fixed step plus `now_`, which can stop between ticks at a capture time without advancing
 * `tick_`.
 */
#include "app/RenderJob.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

#include "io/AtomicFile.h"
#include "io/PngFile.h"
#include "io/VideoEncoder.h"
#include "model/FixedStepClock.h"
#include "render/Lights.h"

namespace thalorin::app {

namespace {

// Times closer than this are the same frame.
constexpr double kSameTime = 1e-9;

// The counter's place in a pattern: where it starts and ends, and its width.
struct Counter {
    size_t begin = 0;
    size_t end = 0;
    int width = 0;
};

// Finds the one counter; the error is empty when the pattern is sound.
std::string findCounter(const std::string& pattern, Counter& counter) {
    int counters = 0;
    // Scans for `%` signs, skipping `%%`, and records where the counter starts and ends and its
    // width.
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        int width = 0;
        // After "%0" a digit from 1 to 9 must follow, so "%0d" and "%00d" are refused.
        if (j < pattern.size() && pattern[j] == '0') {
            ++j;
            if (j < pattern.size() && pattern[j] >= '1' && pattern[j] <= '9') {
                width = pattern[j] - '0';
                ++j;
            } else {
                return "a counter is %d or %0Nd with N from 1 to 9";
            }
        }
        if (j >= pattern.size() || pattern[j] != 'd') {
            return "a counter is %d or %0Nd with N from 1 to 9; write %% for a percent sign";
        }
        // For "shot_%04d.png" this gives begin 5, end 9 and width 4.
        counter = Counter{i, j + 1, width};
        ++counters;
        // The loop's `++i` then moves past the `d`.
        i = j;
    }
    if (counters == 0) {
        return "the name has no frame counter, such as %04d";
    }
    if (counters > 1) {
        return "the name has more than one frame counter";
    }
    return {};
}

std::string unescapePercents(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // Of each "%%" pair, one `%` is kept and the second is skipped.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
        }
    }
    return out;
}

}  // namespace

std::string framePatternError(const std::string& pattern) {
    Counter counter;
    return findCounter(pattern, counter);
}

std::string framePath(const std::string& pattern, int number) {
    Counter counter;
    // The error is ignored, so the pattern must already have passed `framePatternError`.
    findCounter(pattern, counter);
    char digits[32];
    // Width 0 gives no padding, and a wider number is not cut: "shot_%04d.png" and 7 give
    // "shot_0007.png".
    std::snprintf(digits, sizeof(digits), "%0*d", counter.width, number);
    return unescapePercents(pattern.substr(0, counter.begin)) + digits +
           unescapePercents(pattern.substr(counter.end));
}

RenderJob::RenderJob(RenderRequest request, std::ostream& progress, bool progressIsTerminal)
    : request_(std::move(request)),
      progress_(progress),
      terminal_(progressIsTerminal),
      clipFormat_(thalorin::io::videoFormatForPath(request_.path)) {
    // A single still counts as a sequence of one.
    const int count = request_.frames > 0 ? request_.frames : 1;
    captureTimes_ =
        thalorin::model::sequenceTimes(request_.time, static_cast<size_t>(count), request_.fps);
    loop_ = thalorin::model::loopPlan(request_.time, static_cast<size_t>(count), request_.fps,
                                      count / request_.fps, request_.loop);
}

RenderJob::~RenderJob() = default;

std::string RenderJob::stillPath(int index) const {
    // Still indices start at 0 and counters at 1.
    return request_.frames > 0 ? framePath(request_.path, index + 1) : request_.path;
}

bool RenderJob::afterFrame(Scene& scene) {
    if (!scene.isSetUp()) {
        progress_ << "thalorin: the renderer could not set up (see the messages above)"
                  << std::endl;
        exitCode_ = 1;
        return false;
    }
    // `frameProgress_` stays unset until this block has run once, so the setup happens only on the
    // first frame.
    if (!frameProgress_) {
        // Before the clock runs up to the first still: a size that cannot be drawn ends the job
        // now.
        try {
            scene.checkStillSize(request_.width, request_.height);
        } catch (const thalorin::render::StillExc& e) {
            progress_ << "thalorin: " << e.what() << std::endl;
            exitCode_ = 2;
            return false;
        }
        if (clipFormat_ && !openClip()) {
            exitCode_ = 2;
            return false;
        }
        if (!loop_.weights.empty()) {
            recordLoopTail(scene);
        }
        // A quiet time of 0, so the first frame's progress is shown at once.
        frameProgress_.emplace(progress_, terminal_, 0.0);
    }
    if (captureDue()) {
        if (!capture(scene)) {
            // Dropping the encoder before it has finished leaves its file to be removed by the
            // encoder.
            clip_.reset();
            exitCode_ = 2;
            return false;
        }
        ++nextCapture_;
        if (request_.frames > 0) {
            showProgress(static_cast<int>(nextCapture_));
        }
        // After the last capture the clip is finished and the job ends, even when finishing fails.
        if (nextCapture_ == captureTimes_.size()) {
            if (clip_ && !finishClip()) {
                exitCode_ = 2;
            }
            return false;
        }
    }
    // Moves toward the next capture; if the clock only reaches the next tick, the frames in
    // between are stepped here without being drawn.
    advanceClock(captureTimes_[nextCapture_]);
    if (!captureDue()) {
        stepToNextCapture(scene);
    }
    if (nextCapture_ < loop_.weights.size()) {
        // Keeps the simulated pose for a still that will be blended, before `showLoopBlend`
        // replaces what the scene shows.
        nextPose_ = scene.modelPose();
    }
    return true;
}

bool RenderJob::captureDue() const {
    return std::fabs(now_ - captureTimes_[nextCapture_]) < kSameTime;
}

void RenderJob::advanceClock(double due) {
    // The clock never passes a tick: with a step of 1/60 s from tick 0, a due time of 0.01 sets
    // `now_` to 0.01 and keeps tick 0, while 0.05 moves to tick 1 at about 0.0167.
    const double nextTick = (tick_ + 1) * thalorin::model::FixedStepClock::kStep;
    if (due < nextTick - kSameTime) {
        now_ = due;
    } else {
        ++tick_;
        now_ = std::fabs(due - nextTick) < kSameTime ? due : nextTick;
    }
}

// The frames between two stills are not drawn: the model moves through the
// same times as if they were, so the still is the one every frame drawn
// would have led to.
void RenderJob::stepToNextCapture(Scene& scene) {
    const double from = now_;
    const double to = captureTimes_[nextCapture_];
    ProgressLine stepping(progress_, terminal_, 1.0);
    // One simulation step per clock move, until the clock sits on the capture time.
    while (!captureDue()) {
        scene.advanceSimulation();
        advanceClock(to);
        if (stepping.due()) {
            // The share is the part of the way from `from` to `to`; `to` differs from `from`
            // because the capture was not yet due.
            stepping.show(steppingText(to, (now_ - from) / (to - from)));
        }
    }
    stepping.finish(steppingText(to, 1.0));
}

// The same clock as the frames' (one update at each of its times), through
// the sequence and its tail; the pose at a tail time is the one the update
// at that time starts from, which is what its frame would show.
void RenderJob::recordLoopTail(Scene& scene) {
    const std::vector<double>& times = loop_.times;
    ProgressLine stepping(progress_, terminal_, 1.0);
    // The tail is recorded from a fresh start, and the simulation is restarted again afterward, so
    // both runs step through the same times.
    scene.restartSimulation();
    // The first frame's update, at 0, is the restart's.
    size_t next = std::fabs(times.front()) < kSameTime ? 1 : 0;
    while (next < times.size()) {
        advanceClock(times[next]);
        // The pose is taken before this time's update, and only for times from `kept` on, so
        // `tail_[0]` belongs to loop time `kept`.
        if (std::fabs(now_ - times[next]) < kSameTime) {
            if (next >= loop_.kept) {
                tail_.push_back(scene.modelPose());
            }
            if (++next == times.size()) {
                break;
            }
        }
        scene.advanceSimulation();
        if (stepping.due()) {
            stepping.show(steppingText(times.back(), now_ / times.back()));
        }
    }
    stepping.finish(steppingText(times.back(), 1.0));
    scene.restartSimulation();
    now_ = 0;
    tick_ = 0;
    // The first still at time 0 is captured before `afterFrame` sets `nextPose_` again, so the
    // restarted pose is kept here.
    if (captureDue() && nextCapture_ < loop_.weights.size()) {
        nextPose_ = scene.modelPose();
    }
}

void RenderJob::showLoopBlend(Scene& scene) {
    const float w = loop_.weights[nextCapture_];
    const double tailTime = loop_.times[loop_.tail[nextCapture_]];
    // A clip's tail starts a frame after its last frame: never on it.
    assert(loop_.tail[nextCapture_] >= loop_.kept && "a tail time past the frames");
    // Tail poses are stored from index `kept` on, so the index is shifted down by `kept`.
    const thalorin::model::ModelPose& tail = tail_[loop_.tail[nextCapture_] - loop_.kept];
    // The lights move with the clock: they blend as the pose does.
    thalorin::render::LightRig lights = scene.lightsAt(tailTime);
    const thalorin::render::LightRig own = scene.lightsAt(now_);
    for (size_t i = 0; i < lights.positions.size(); ++i) {
        // Linear blend from the tail's lights toward this time's: w 0 gives the tail's, w 1 this
        // time's. The pose is blended with the same weight.
        lights.positions[i] = lights.positions[i] + (own.positions[i] - lights.positions[i]) * w;
    }
    scene.showPose(thalorin::model::blendPoses(tail, nextPose_, w), lights);
}

bool RenderJob::capture(Scene& scene) {
    const std::string path = stillPath(static_cast<int>(nextCapture_));
    if (nextCapture_ < loop_.weights.size()) {
        showLoopBlend(scene);
    }
    std::string failure;
    try {
        const thalorin::render::StillImage still =
            scene.renderStill(request_.width, request_.height);
        // With a clip open the still goes into the clip; otherwise it is written as a PNG under
        // the still's name.
        if (clip_) {
            return addToClip(still);
        }
        thalorin::io::writePngFile(path, still.width, still.height, still.pixels, still.channels);
        return true;
    } catch (const thalorin::render::StillExc& e) {
        failure = e.what();
    } catch (const thalorin::io::FileWriteExc& e) {
        failure = std::string("cannot write ") + e.what();
    }
    sayFailure(failure);
    return false;
}

void RenderJob::sayFailure(const std::string& failure) {
    // The progress line on a terminal is left without its newline.
    if (terminal_ && request_.frames > 0) {
        // Ends an open progress line first, so the failure starts on a line of its own.
        progress_ << '\n';
    }
    progress_ << "thalorin: " << failure << std::endl;
}

bool RenderJob::openClip() {
    try {
        clip_ = std::make_unique<thalorin::io::VideoEncoder>(
            request_.path, *clipFormat_, request_.width, request_.height, request_.fps);
    } catch (const thalorin::io::VideoExc& e) {
        progress_ << "thalorin: " << e.what() << std::endl;
        return false;
    } catch (const thalorin::io::FileWriteExc& e) {
        progress_ << "thalorin: cannot write " << e.what() << std::endl;
        return false;
    }
    // The encoder may change the size; this check only compares each side with the request and
    // names the side that differs.
    const bool wider = clip_->encodedWidth() != request_.width;
    const bool taller = clip_->encodedHeight() != request_.height;
    if (wider || taller) {
        progress_ << "thalorin: " << request_.path << " is " << clip_->encodedWidth() << "x"
                  << clip_->encodedHeight() << ": " << thalorin::io::videoCodecName(*clipFormat_)
                  << " needs even sides, so the last "
                  << (wider ? (taller ? "column and row are" : "column is") : "row is")
                  << " drawn twice" << std::endl;
    }
    return true;
}

bool RenderJob::addToClip(const thalorin::render::StillImage& still) {
    // A four-channel still is reported once per job, with a newline first when a progress line is
    // open.
    if (still.channels == 4 && !saidTransparency_) {
        saidTransparency_ = true;
        if (terminal_ && nextCapture_ > 0) {
            progress_ << '\n';
        }
        progress_ << "thalorin: a clip keeps no transparency: " << request_.path
                  << " shows the background as black" << std::endl;
    }
    try {
        // Each frame at its own time: the encoder also serves frames that come unevenly.
        clip_->addFrame(still.pixels.data(), still.channels, now_ - request_.time);
        return true;
    } catch (const thalorin::io::VideoExc& e) {
        sayFailure(e.what());
    } catch (const thalorin::io::FileWriteExc& e) {
        sayFailure(std::string("cannot write ") + e.what());
    }
    return false;
}

bool RenderJob::finishClip() {
    std::string failure;
    try {
        clip_->finish();
        // The encoder is released on success and on failure alike, so `clip_` is empty after this
        // call either way.
        clip_.reset();
        return true;
    } catch (const thalorin::io::VideoExc& e) {
        failure = e.what();
    } catch (const thalorin::io::FileWriteExc& e) {
        failure = std::string("cannot write ") + e.what();
    }
    clip_.reset();
    progress_ << "thalorin: " << failure << std::endl;
    return false;
}

void RenderJob::showProgress(int written) {
    const auto line = [&] {
        return countText("frame", size_t(written), size_t(request_.frames),
                         frameProgress_->elapsed());
    };
    // The last frame always shows its line through `finish`; earlier frames show one only when it
    // is due.
    if (written == request_.frames) {
        frameProgress_->finish(line());
    } else if (frameProgress_->due()) {
        frameProgress_->show(line());
    }
}

}  // namespace thalorin::app
