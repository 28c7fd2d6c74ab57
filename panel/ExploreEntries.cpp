#include "panel/ExploreEntries.h"

#include <algorithm>
#include <random>
#include <string>

namespace thalorin {

void ExploreEntries::addPanelEntries() {
    const std::string group = "group=Explore";
    parameters_.addTrailingEntries({
        {"seed", WholeNumber{[this] { return seed_; }, [this](int32_t s) { applySeed(s); }},
         group + " min=0 max=" + std::to_string(kMaxLookSeed) + " step=1", false},
        {"Random look", Action{[this] { randomLook(); }}, group, false},
        {"vary shape", &varied_.shape, group, false},
        {"vary tentacles", &varied_.tentacles, group, false},
        {"vary colours", &varied_.colours, group, false},
        {"vary shading", &varied_.shading, group, false},
    });
}

void ExploreEntries::randomLook() {
    // Only the choice of seed is left to chance; the look follows from it.
    std::random_device entropy;
    LookRandom random((uint64_t(entropy()) << 32) ^ entropy());
    applySeed(static_cast<int32_t>(random.below(uint64_t(kMaxLookSeed) + 1)));
}

void ExploreEntries::applySeed(int32_t seed) {
    seed_ = std::clamp(seed, 0, kMaxLookSeed);
    parameters_.apply(
        thalorin::randomLook(parameters_.state(), parameters_.entries(), seed_, varied_));
}

}  // namespace thalorin
