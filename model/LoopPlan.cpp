#include "model/LoopPlan.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "model/FixedStepClock.h"

namespace thalorin::model {

namespace {

// Times closer than this are the same sample, as a render job's clock takes them.
constexpr double kSameTime = 1e-9;

}  // namespace

LoopPlan loopPlan(double start, size_t count, double fps, double duration, double blend) {
    assert(blend >= 0 && blend <= duration + kSameTime && "a loop blends at most its length");
    LoopPlan plan;
    plan.times = sequenceTimes(start, count, fps);
    plan.kept = count;
    if (!(blend > 0)) {
        return plan;
    }
    // Times k / fps from the start with k / fps < blend; the tolerance keeps
    // a blend of whole frames ("0.5" at 10 a second: 5) from taking one more.
    const size_t blended =
        std::min(count, static_cast<size_t>(std::ceil(blend * fps - 1e-6)));
    for (size_t k = 0; k < blended; ++k) {
        const double t = start + duration + static_cast<double>(k) / fps;
        if (std::fabs(t - plan.times.back()) >= kSameTime) {
            plan.times.push_back(t);
        }
        plan.tail.push_back(plan.times.size() - 1);
        plan.weights.push_back(static_cast<float>(static_cast<double>(k) / fps / blend));
    }
    return plan;
}

}  // namespace thalorin::model
