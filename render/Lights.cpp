/*
 * Places the three lights from one time value and scales each colour by its strength, while
 * LightClock turns the frame clock into a light time that pauses while the lights do not orbit.
 */
#include "render/Lights.h"

#include <cmath>

namespace thalorin::render {

namespace {

// Single-precision arguments, trigonometry in double, results stored as float.
float sinf64(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}
float cosf64(float x) {
    return static_cast<float>(std::cos(static_cast<double>(x)));
}

}  // namespace

LightRig lightRigAt(double time, const LightOptions& options) {
    const float t = static_cast<float>(time);
    LightRig rig;
    rig.positions[0] = reef::Vec3f(100, 50, 0);
    // Light 0 stays fixed; light 1 circles on an ellipse with an x radius of 170 and a z radius of
    // 150, while its height drifts between 0 and 100.
    rig.positions[1] = reef::Vec3f(170 * sinf64(t), 50 * cosf64(-0.1f * t) + 50, 150 * cosf64(t));
    // Moves on the vertical plane x = z.
    rig.positions[2] = reef::Vec3f(160 * sinf64(-t), 75 * cosf64(-0.2f * t) + 75, 160 * sinf64(-t));
    for (size_t i = 0; i < rig.colors.size(); ++i) {
        const reef::Color& c = options.colors[i];
        const float strength = options.strengths[i];
        rig.colors[i] = reef::Vec3f(c.r * strength, c.g * strength, c.b * strength);
    }
    return rig;
}

double LightClock::advance(double frameTime, bool orbit) {
    if (!orbit) {
        standing_ = true;
        return now_;
    }
    // Example: the clock stands at now_ 10 and resumes at frame time 14, so lag_ becomes 4 and the
    // light time continues from 10, reaching 10.5 at frame time 14.5.
    if (standing_) {
        lag_ = frameTime - now_;
        standing_ = false;
    }
    now_ = frameTime - lag_;
    return now_;
}

}  // namespace thalorin::render
