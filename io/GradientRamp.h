#pragma once
// The colour gradient as the shaders see it: the stops drawn as quads into a
// ramp `width` texels wide and one high (8 bits a channel, black where no pair
// of stops reaches), read with linear filtering and the edges clamped.

#include <vector>

#include "framework/math/Color.h"

namespace thalorin::io {

class GradientRamp {
public:
    // Stop i is colors[i] at position starts[i]; pairs (i, i + 1) are drawn in
    // list order, a later pair over an earlier one. Fewer than two stops, or a
    // width below 1, give a black ramp one texel wide.
    GradientRamp(const std::vector<reef::Color>& colors, const std::vector<float>& starts,
                 int width);

    // The colour at `height`, clamped to 0..1 first (NaN reads as 0).
    reef::Color at(float height) const;

    const std::vector<reef::Color>& texels() const { return texels_; }

private:
    std::vector<reef::Color> texels_;
};

}  // namespace thalorin::io
