#pragma once
// The panel's "Explore" group: "seed", the "Random look" button and the
// "vary ..." switches that choose the groups a look may change. A new seed,
// drawn or typed, applies its look at once (RandomLook.h); the values change
// together, so the undo history keeps the look as one step. The group's own
// entries are no look's values: presets and undo leave them alone.
// "Variations" and "New variations" open the application's grid of
// variations (app/VariationGallery.h) through hooks it sets; "variation
// strength" says how far its cells step, and "origin" tells a look adopted
// from it apart from its seed's.

#include <cstdint>
#include <functional>
#include <string>

#include "panel/ParameterSet.h"
#include "parameters/RandomLook.h"

namespace thalorin::panel {

class ExploreEntries {
public:
    // `parameters` must outlive this object.
    explicit ExploreEntries(ParameterSet& parameters) : parameters_(parameters) {}

    // What "Variations" and "New variations" do; set before addPanelEntries.
    struct GalleryHooks {
        // Opens the grid, or closes it when open.
        std::function<void()> toggle;
        // A new ring of variations around the same look, the grid opened.
        std::function<void()> renew;
    };
    void setGalleryHooks(GalleryHooks hooks) { gallery_ = std::move(hooks); }

    // Adds the "Explore" group below every other entry of the panel; with
    // gallery hooks, the grid's two buttons after the others.
    void addPanelEntries();

    // Draws a new seed from the system's entropy and applies its look.
    void randomLook();
    // Shows `seed` (0 to kMaxLookSeed) and applies its look to the varied groups.
    void applySeed(int32_t seed);
    // The grid made the panel's look one of its variations: "origin" says so.
    void adoptedVariation();

    int32_t seed() const { return seed_; }
    // Where the look came from, as "origin" shows it: empty at the start,
    // "seed 42", or "seed 42, varied 3 times".
    const std::string& origin() const { return origin_; }
    // How far the grid's variations move the values (RandomLook.h).
    double variationStrength() const { return variationStrength_; }
    // The panel binds its switches by address.
    parameters::VariedGroups& varied() { return varied_; }
    const parameters::VariedGroups& varied() const { return varied_; }

private:
    ParameterSet& parameters_;
    void describeOrigin();

    int32_t seed_ = 0;
    bool seedApplied_ = false;
    int variationsAdopted_ = 0;
    std::string origin_;
    float variationStrength_ = static_cast<float>(parameters::kDefaultVariationStrength);
    parameters::VariedGroups varied_;
    GalleryHooks gallery_;
};

}  // namespace thalorin::panel
