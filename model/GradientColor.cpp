#include "model/GradientColor.h"

#include <algorithm>
#include <cmath>

namespace thalorin::model {

namespace {

// A stop's channel as the strip's vertex colour takes it: clamped to 0..1
// before it is interpolated (NaN reads as 0).
double vertexChannel(float channel) {
    return !(channel > 0.0f) ? 0.0 : channel >= 1.0f ? 1.0 : double(channel);
}

reef::Color mix(const reef::Color& c0, const reef::Color& c1, double t) {
    const auto channel = [t](float a, float b) {
        const double from = vertexChannel(a);
        return float(from + (vertexChannel(b) - from) * t);
    };
    return {channel(c0.r, c1.r), channel(c0.g, c1.g), channel(c0.b, c1.b)};
}

}  // namespace

reef::Color gradientColorAt(const std::vector<reef::Color>& colors,
                            const std::vector<float>& starts, float height) {
    const double u = std::isnan(height) ? 0.0 : std::clamp(double(height), 0.0, 1.0);
    const size_t stops = std::min(colors.size(), starts.size());
    // The last pair that covers u wins: look from the back.
    for (size_t i = stops; i >= 2; --i) {
        const double s0 = starts[i - 2];
        const double s1 = starts[i - 1];
        if (!std::isfinite(s0) || !std::isfinite(s1) || s0 == s1 || u < std::min(s0, s1) ||
            u > std::max(s0, s1)) {
            continue;
        }
        return mix(colors[i - 2], colors[i - 1], (u - s0) / (s1 - s0));
    }
    return {0, 0, 0};
}

}  // namespace thalorin::model
