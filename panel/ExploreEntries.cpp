/*
 * Builds the panel's Explore group and turns seeds into looks. A seed, typed into "seed" or drawn
 * by "Random look", goes through applySeed. applySeed clamps the seed, resets the count of adopted
 * variations, rewrites the "origin" text and hands the seed's look to the parameter set in a
 * single apply. adoptedVariation only raises that count and rewrites "origin". The three gallery
 * entries are added only when both hooks are set, so setGalleryHooks has to run before
 * addPanelEntries.
 */
#include "panel/ExploreEntries.h"

#include <algorithm>
#include <random>
#include <string>

#include "tweakbar/NumberText.h"

namespace thalorin::panel {

void ExploreEntries::addPanelEntries() {
    const std::string group = "group=Explore";
    // These go in as trailing entries, so they stay below the gradient stops however many stops
    // are added later.
    parameters_.addTrailingEntries({
        {"seed",
         parameters::WholeNumber{[this] { return seed_; }, [this](int32_t s) { applySeed(s); }},
         group + " min=0 max=" + std::to_string(parameters::kMaxLookSeed) + " step=1",
         "The look drawn from this number: the same seed gives the same values everywhere.", false},
        {"origin", parameters::Text{&origin_}, group + " readonly=true",
         "Where the look came from: a seed, and how many variations of the grid were adopted "
         "since.",
         false},
        {"Random look", parameters::Action{[this] { randomLook(); }}, group,
         "Draws a new seed and applies its look to the groups chosen below; one undo step.", false},
        {"vary shape", &varied_.shape, group,
         "Lets a random look change the body: radii, height, waist, dome, sole waves and bend.",
         false},
        {"vary tentacles", &varied_.tentacles, group,
         "Lets a random look change the tentacles: how many, their lines, radius and length.",
         false},
        {"vary colours", &varied_.colours, group,
         "Lets a random look draw a new gradient, dark at the sole and light at the tips.", false},
        {"vary shading", &varied_.shading, group,
         "Lets a random look change the texture, the occlusion's darkness and the translucency.",
         false},
    });
    // Both hooks must be set. If either is empty, none of the three gallery entries is added, and
    // that includes "variation strength".
    if (gallery_.toggle && gallery_.renew) {
        parameters_.addTrailingEntries({
            {"variation strength", &variationStrength_,
             group + " min=" + tweakbar::shortestNumber(parameters::kMinVariationStrength) +
                 " max=" + tweakbar::shortestNumber(parameters::kMaxVariationStrength) +
                 " step=0.05",
             "How far the grid's variations move each value, as a share of its usual range.",
             false},
            {"Variations", parameters::Action{[this] { gallery_.toggle(); }}, group,
             "Opens or closes a grid of eight small steps around the current look (key v); a "
             "click on one adopts it.",
             false},
            {"New variations", parameters::Action{[this] { gallery_.renew(); }}, group,
             "Makes eight new steps around the same look in the grid of variations.", false},
        });
    }
}

void ExploreEntries::randomLook() {
    // Only the choice of seed is left to chance; the look follows from it.
    std::random_device entropy;
    // Two 32-bit draws are combined into one 64-bit value to seed the generator. Only the seed
    // comes from entropy; every value of the look then follows from it.
    parameters::LookRandom random((uint64_t(entropy()) << 32) ^ entropy());
    // The bound is one past kMaxLookSeed, so the drawn number stays within 0 to kMaxLookSeed and
    // fits the int32_t cast; applySeed clamps it again either way.
    applySeed(static_cast<int32_t>(random.below(uint64_t(parameters::kMaxLookSeed) + 1)));
}

void ExploreEntries::applySeed(int32_t seed) {
    // A typed value outside the range is held to it, e.g. -5 becomes 0 and shows as "seed 0".
    seed_ = std::clamp(seed, 0, parameters::kMaxLookSeed);
    seedApplied_ = true;
    // A new seed starts a fresh history, so "origin" reads just "seed N" until a variation is
    // adopted.
    variationsAdopted_ = 0;
    describeOrigin();
    // The look is built from the current one, with only the groups switched on in varied_ changed,
    // and all of it is applied in one call.
    parameters_.apply(parameters::randomLook(parameters_.look(), seed_, varied_));
}

void ExploreEntries::adoptedVariation() {
    ++variationsAdopted_;
    describeOrigin();
}

void ExploreEntries::describeOrigin() {
    std::string varied;
    // Examples: 0 adopted gives an empty text, 1 gives "varied once", 3 gives "varied 3 times".
    if (variationsAdopted_ == 1) {
        varied = "varied once";
    } else if (variationsAdopted_ > 1) {
        varied = "varied " + std::to_string(variationsAdopted_) + " times";
    }
    // Before any seed has been applied, "origin" shows only the variation text, which may be
    // empty.
    if (!seedApplied_) {
        origin_ = varied;
        return;
    }
    origin_ = "seed " + std::to_string(seed_) + (varied.empty() ? "" : ", " + varied);
}

}  // namespace thalorin::panel
