#pragma once
// The three moving lights of the scene at time t (seconds), and the lights'
// own clock, which stands while they do not orbit.

#include <array>

#include "framework/math/Vector.h"
#include "render/RenderOptions.h"

namespace thalorin::render {

struct LightRig {
    std::array<reef::Vec3f, 3> positions{};
    // What the shaders get: each light's colour times its strength.
    std::array<reef::Vec3f, 3> colors{};
};

LightRig lightRigAt(double t, const LightOptions& options = {});

// Runs with the frame clock while the lights orbit and stands while they do
// not, so that they move on from where they stopped. While it never stood, its
// time is the frame clock's, bit for bit.
class LightClock {
public:
    // The lights' time for a frame at `frameTime`.
    double advance(double frameTime, bool orbit);
    double now() const { return now_; }

private:
    // How far the lights' time lags behind the frame clock's: the time they stood.
    double lag_ = 0;
    double now_ = 0;
    bool standing_ = false;
};

}  // namespace thalorin::render
