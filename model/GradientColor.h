#pragma once
// The colour gradient as the shaders see it, worked out from the stops alone,
// at any height and for any window: the on-screen strip is the same gradient
// drawn as one quad per pair of neighbouring stops over a black clear, which
// the shaders read at clamp(height, 0, 1).

#include <vector>

#include "framework/math/Color.h"

namespace thalorin::model {

// The colour at `height`, clamped to 0..1 first (NaN reads as 0). Pair
// (i, i + 1) covers the heights from starts[i] to starts[i + 1], either way
// round, both ends included, with colours[i] and colours[i + 1] (each channel
// clamped to 0..1, as a vertex colour is) interpolated linearly between them;
// a later pair covers an earlier one, as it is drawn over it. A pair with a
// start that is not finite, or of no width, covers nothing; a height no pair
// covers is black, as are fewer than two stops.
reef::Color gradientColorAt(const std::vector<reef::Color>& colors,
                            const std::vector<float>& starts, float height);

}  // namespace thalorin::model
