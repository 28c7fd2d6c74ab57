#pragma once
// Where a box's corners land in a picture, through a camera's own matrices:
// the check of a framing that shares no arithmetic with the framing itself.

#include <algorithm>
#include <cmath>

#include "framework/Camera.h"
#include "framework/math/Area.h"
#include "render/ScreenBounds.h"

namespace thalorin::test {

// The smallest rectangle round the projected corners, in pixels of a width x
// height picture with y down from the top; `behind` is set when a corner lies
// at or behind the eye.
inline reef::Rectf projectedCorners(const render::Box& box, const reef::CameraPersp& camera,
                                    int width, int height, bool* behind = nullptr) {
    const reef::Matrix44f clip = camera.getProjectionMatrix() * camera.getModelViewMatrix();
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    if (behind) {
        *behind = false;
    }
    for (int corner = 0; corner < 8; ++corner) {
        const double p[4] = {corner & 1 ? box.hi.x : box.lo.x, corner & 2 ? box.hi.y : box.lo.y,
                             corner & 4 ? box.hi.z : box.lo.z, 1.0};
        double c[4] = {0, 0, 0, 0};
        for (int row = 0; row < 4; ++row) {
            for (int k = 0; k < 4; ++k) {
                c[row] += double(clip.at(row, k)) * p[k];
            }
        }
        if (!(c[3] > 0) && behind) {
            *behind = true;
        }
        const double x = (c[0] / c[3] * 0.5 + 0.5) * width;
        const double y = (0.5 - c[1] / c[3] * 0.5) * height;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    return reef::Rectf(float(x0), float(y0), float(x1), float(y1));
}

}  // namespace thalorin::test
