#pragma once
// Seeded random looks: every value a look may change, with the curated range
// it is drawn from, in one table (lookRanges), and a generator of our own so
// that a seed gives the same look on every machine, compiler and standard
// library. A variation (a small seeded step from the current values) reads
// the same table.

#include <cstdint>
#include <string>
#include <vector>

#include "parameters/LookSettings.h"

namespace thalorin::parameters {

// Seeds are the panel's whole numbers from 0 up.
constexpr int32_t kMaxLookSeed = INT32_MAX;

// The groups the panel's "vary ..." switches name.
enum class LookGroup { Shape, Tentacles, Colours, Shading };

// A value a look draws: a panel entry's label, or for the colours group a
// figure of the gradient and the subsurface tint drawn from it (see
// RandomLook.cpp). Whole-number rows draw counts and switches (0 or 1).
struct LookRange {
    const char* label;
    double min;
    double max;
    bool whole;
    LookGroup group;
};

// Every row, shape first, then tentacles, colours and shading.
const std::vector<LookRange>& lookRanges();

// Which groups a look may change; the others keep their values.
struct VariedGroups {
    bool shape = true;
    bool tentacles = true;
    bool colours = true;
    bool shading = true;

    bool varies(LookGroup group) const;
};

// xoshiro256** seeded through splitmix64, with distributions written out:
// the standard ones differ between libraries.
class LookRandom {
public:
    // One stream per seed and name: a row draws the same values whatever
    // rows come before it.
    LookRandom(uint64_t seed, const std::string& stream);
    explicit LookRandom(uint64_t seed);

    uint64_t next();
    // Uniform in [0, 1), from the top 24 bits: every value is an exact float.
    float unit();
    // Uniform in [0, n), by rejection; n > 0.
    uint64_t below(uint64_t n);

private:
    uint64_t state_[4];
};

// The look of `seed`: `base` with every value of the varied groups drawn from
// its range and held to its panel entry's limits (LookTable.h). Values of no
// row keep what `base` holds.
LookSettings randomLook(const LookSettings& base, int32_t seed, const VariedGroups& vary);

// How far a variation moves a value at most, as a share of its row's range.
constexpr double kMinVariationStrength = 0.05;
constexpr double kMaxVariationStrength = 1.0;
// Enough for the cells of the grid to differ at a glance.
constexpr double kDefaultVariationStrength = 0.3;

// Variation `index` of `seed` around `base`: each value of the varied groups
// moved by up to `strength` (held within kMin..kMaxVariationStrength) of its
// row's range and held within the row and the entry's limits (a value
// outside its row starts from the row's nearest end). Counts move by whole
// numbers, at least 1 either way; a switch flips in about `strength` of the
// variations. The colours rows step the gradient as it is: its stop count as
// a count (by one towards 3..6 when outside), every stop's hue, saturation
// and brightness (the brightness most at the sole), and the tint's hue and
// saturation.
LookSettings variation(const LookSettings& base, int32_t seed, uint32_t index,
                       const VariedGroups& vary, double strength = kDefaultVariationStrength);

}  // namespace thalorin::parameters
