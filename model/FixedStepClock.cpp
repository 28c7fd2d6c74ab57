#include "model/FixedStepClock.h"

#include <cmath>

#include "model/AnemoneModel.h"

namespace thalorin::model {

// An update at the time of the last one only rebuilds the tentacles: no time
// passes in the world, and the forces it applies are dropped unused.
void FixedStepClock::advanceTo(double time, const std::function<void(double)>& afterStep) {
    const long target = static_cast<long>(std::floor(time * 60.0 + 1e-6));
    if (target <= tick_) {
        return;
    }
    for (long k = tick_ + 1; k <= target; ++k) {
        model_.update(static_cast<float>(k / 60.0));
        if (afterStep) {
            afterStep(static_cast<double>(k) * kStep);
        }
    }
    model_.update(static_cast<float>(target / 60.0));
    tick_ = target;
}

std::vector<double> sequenceTimes(double start, size_t count, double fps) {
    std::vector<double> times;
    times.reserve(count);
    for (size_t k = 0; k < count; ++k) {
        times.push_back(start + static_cast<double>(k) / fps);
    }
    return times;
}

}  // namespace thalorin::model
