#pragma once
// The times a seamless loop is made from. A sequence of `count` times 1 / fps
// apart from `start` plays for `duration` seconds; the simulation runs
// `blend` seconds past its end, and those seconds blend into the first ones:
// the pose at a time t of the first `blend` seconds moves from the one
// `duration` later (weight 0 at the start) towards the simulation's own at t
// (weight (t - start) / blend). The time after the last then shows the first.

#include <cstddef>
#include <vector>

namespace thalorin::model {

struct LoopPlan {
    // Every time to simulate, increasing: the sequence's `kept`, then the
    // tail's past its end (a tail time on the sequence's last is that one).
    std::vector<double> times;
    size_t kept = 0;
    // Per blended time, the first ones of the sequence: the index in `times`
    // of the time `duration` later, and the simulation's weight.
    std::vector<size_t> tail;
    std::vector<float> weights;
};

// The plan for a loop; `blend` 0 makes no tail, the sequence alone. `blend`
// at most `duration` (asserted).
LoopPlan loopPlan(double start, size_t count, double fps, double duration, double blend);

}  // namespace thalorin::model
