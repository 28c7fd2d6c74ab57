#pragma once
// Rendering from the command line: the real frame under a fixed clock that
// steps 1/60 s at a time, with stills written at chosen times: one picture at
// `time`, or `frames` pictures `1 / fps` apart from `time` on, named by a
// pattern with a frame counter, or as the frames of a clip (.mp4, .webm,
// .gif). Only the frames of the stills are drawn; the model steps through the
// others with the same times. The window stays hidden.
// A sequence made a seamless loop (model/LoopPlan.h) takes two runs of the
// simulation: the first steps past the end and keeps the poses of the tail
// to blend; the second, from a new start, draws the frames, the first ones
// posed with the blend.

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/ProgressLine.h"
#include "app/Scene.h"
#include "io/VideoEncoder.h"
#include "model/LoopPlan.h"
#include "model/ModelPose.h"

namespace thalorin::app {

struct RenderRequest {
    // A PNG file, or a pattern with a counter when frames > 0; or a clip of
    // `frames` frames, by its extension (io::videoFormatForPath).
    std::string path;
    int width = 875;
    int height = 700;
    double time = 0;
    int frames = 0;  // 0: one still, named by `path` as it is
    double fps = 30;
    // Seconds of the start blended with those after the end, up to
    // frames / fps; 0: no loop.
    double loop = 0;
};

// Why `pattern` cannot name a sequence, or empty: it needs exactly one
// counter, "%d" or "%0Nd" with N from 1 to 9; "%%" stands for "%".
std::string framePatternError(const std::string& pattern);
// The name of frame `number` (the pattern must be sound).
std::string framePath(const std::string& pattern, int number);

class RenderJob {
public:
    // Progress lines go to `progress`; on a terminal one line is rewritten.
    RenderJob(RenderRequest request, std::ostream& progress, bool progressIsTerminal);
    // An unfinished clip's file is removed.
    ~RenderJob();

    // The time the current frame is drawn at.
    double now() const { return now_; }
    // After each drawn frame: writes the still that is due at this time and
    // moves the clock on to the next still, stepping the model through the
    // frames between (with progress when that takes over a second). Returns
    // false when the job is over (done or failed).
    bool afterFrame(Scene& scene);
    // 0 when every still was written; 2 when a still could not be rendered
    // or written; 1 when the program could not set up.
    int exitCode() const { return exitCode_; }

private:
    bool capture(Scene& scene);
    bool openClip();
    bool addToClip(const thalorin::render::StillImage& still);
    bool finishClip();
    void sayFailure(const std::string& failure);
    bool captureDue() const;
    // Moves the clock to its next tick, or to `due` when it comes first.
    void advanceClock(double due);
    // The first run of a loop: the tail's poses, and the simulation back at its start.
    void recordLoopTail(Scene& scene);
    // A still of the loop's start shows the blend of the tail into the simulation.
    void showLoopBlend(Scene& scene);
    // Moves the model through the frames before the next still without drawing them.
    void stepToNextCapture(Scene& scene);
    void showProgress(int written);
    std::string stillPath(int index) const;

    RenderRequest request_;
    std::ostream& progress_;
    bool terminal_;
    std::optional<thalorin::io::VideoFormat> clipFormat_;
    std::unique_ptr<thalorin::io::VideoEncoder> clip_;
    bool saidTransparency_ = false;
    std::vector<double> captureTimes_;
    // The loop's times, the tail's poses, and the simulation's pose at the
    // next still while it is one of the blended.
    thalorin::model::LoopPlan loop_;
    std::vector<thalorin::model::ModelPose> tail_;
    thalorin::model::ModelPose nextPose_;
    size_t nextCapture_ = 0;
    double now_ = 0;
    long tick_ = 0;
    int exitCode_ = 0;
    // The frames' progress, from the job's start: set up once the first frame is drawn.
    std::optional<ProgressLine> frameProgress_;
};

}  // namespace thalorin::app
