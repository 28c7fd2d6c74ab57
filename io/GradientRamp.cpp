#include "io/GradientRamp.h"

#include <algorithm>
#include <cmath>

namespace thalorin::io {

namespace {

// What an 8-bit colour target stores for a channel.
float quantised(double channel) {
    if (!(channel > 0)) {
        return 0;  // NaN too
    }
    if (channel >= 1) {
        return 1;
    }
    return float(std::round(channel * 255)) / 255.0f;
}

// The first texel whose centre lies at or right of `edge`, within 0..width.
int firstCentreFrom(double edge, int width) {
    return int(std::clamp(std::ceil(edge - 0.5), 0.0, double(width)));
}

}  // namespace

GradientRamp::GradientRamp(const std::vector<reef::Color>& colors, const std::vector<float>& starts,
                           int width) {
    const size_t stops = std::min(colors.size(), starts.size());
    if (stops < 2 || width < 1) {
        texels_.assign(1, reef::Color());
        return;
    }
    std::vector<double> drawn(size_t(width) * 3, 0.0);
    for (size_t i = 0; i + 1 < stops; ++i) {
        // The quad's edges are floats, as the vertices the app draws.
        const float x0 = float(width) * starts[i];
        const float x1 = float(width) * starts[i + 1];
        if (!std::isfinite(x0) || !std::isfinite(x1) || x0 == x1) {
            continue;
        }
        const reef::Color& c0 = colors[i];
        const reef::Color& c1 = colors[i + 1];
        // A texel is covered when its centre lies in [left edge, right edge).
        const int first = firstCentreFrom(std::min(x0, x1), width);
        const int end = firstCentreFrom(std::max(x0, x1), width);
        for (int x = first; x < end; ++x) {
            const double t = (x + 0.5 - double(x0)) / (double(x1) - double(x0));
            double* texel = &drawn[size_t(x) * 3];
            texel[0] = c0.r + (double(c1.r) - c0.r) * t;
            texel[1] = c0.g + (double(c1.g) - c0.g) * t;
            texel[2] = c0.b + (double(c1.b) - c0.b) * t;
        }
    }
    texels_.resize(size_t(width));
    for (size_t x = 0; x < texels_.size(); ++x) {
        texels_[x] = {quantised(drawn[x * 3]), quantised(drawn[x * 3 + 1]),
                      quantised(drawn[x * 3 + 2])};
    }
}

reef::Color GradientRamp::at(float height) const {
    const float u = std::isnan(height) ? 0.0f : std::clamp(height, 0.0f, 1.0f);
    // Linear filtering between the two nearest texel centres, clamped to the edges.
    const float position = u * float(texels_.size()) - 0.5f;
    const float below = std::floor(position);
    const float fraction = position - below;
    const int last = int(texels_.size()) - 1;
    const reef::Color& a = texels_[size_t(std::clamp(int(below), 0, last))];
    const reef::Color& b = texels_[size_t(std::clamp(int(below) + 1, 0, last))];
    return {a.r + (b.r - a.r) * fraction, a.g + (b.g - a.g) * fraction,
            a.b + (b.b - a.b) * fraction};
}

}  // namespace thalorin::io
