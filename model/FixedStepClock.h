#pragma once
// The world stepped as the running program steps it, 1/60 s at a time from 0,
// for work done without a window: an export at a time, or a run of samples.

#include <cstddef>
#include <functional>
#include <vector>

namespace thalorin::model {

class AnemoneModel;

class FixedStepClock {
public:
    static constexpr double kStep = 1.0 / 60.0;

    // The model must be freshly built (at time 0) and outlive the clock.
    explicit FixedStepClock(AnemoneModel& model) : model_(model) {}

    // Steps on to the last tick at or before `time`, then builds the tentacles
    // from where their links are. The model then holds what a fresh model
    // stepped to `time` holds. A time before the current tick steps nothing.
    // `afterStep`, when given, is told each tick's time as it is reached.
    void advanceTo(double time, const std::function<void(double)>& afterStep = {});
    // The tick the model stands at.
    double now() const { return static_cast<double>(tick_) * kStep; }

private:
    AnemoneModel& model_;
    long tick_ = 0;
};

// The times of `count` frames 1 / fps apart from `start`, as a sequence of
// stills or the samples of an animation take them.
std::vector<double> sequenceTimes(double start, size_t count, double fps);

}  // namespace thalorin::model
