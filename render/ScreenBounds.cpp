/*
 * Grows a box over points, then projects its eight corners through the camera to find the pixel
 * rectangle the box can cover, padded by a pixel and clipped to the image.
 */
#include "render/ScreenBounds.h"

#include <algorithm>
#include <cmath>

namespace thalorin::render {

// The first point sets both corners, since the default lo above hi bounds nothing.
void Box::add(const std::vector<reef::Vec3f>& points) {
    for (const reef::Vec3f& p : points) {
        if (empty()) {
            lo = hi = p;
            continue;
        }
        lo = reef::Vec3f(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = reef::Vec3f(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
}

reef::Area projectedBounds(const Box& box, const reef::CameraPersp& camera, int width,
                           int height) {
    const reef::Area whole(0, 0, width, height);
    if (box.empty() || width <= 0 || height <= 0) {
        return reef::Area();
    }
    const reef::Matrix44f clip = camera.getProjectionMatrix() * camera.getModelViewMatrix();
    double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
    // Bits 0, 1 and 2 of the corner pick hi or lo for x, y and z: corner 5 is (hi.x, lo.y, hi.z).
    for (int corner = 0; corner < 8; ++corner) {
        const double p[4] = {corner & 1 ? box.hi.x : box.lo.x, corner & 2 ? box.hi.y : box.lo.y,
                             corner & 4 ? box.hi.z : box.lo.z, 1.0};
        double c[4] = {0, 0, 0, 0};
        for (int row = 0; row < 4; ++row) {
            for (int k = 0; k < 4; ++k) {
                c[row] += double(clip.at(row, k)) * p[k];
            }
        }
        // At or behind the eye the perspective divide turns sides over.
        if (!(c[3] > 1e-6) || !std::isfinite(c[0]) || !std::isfinite(c[1])) {
            return whole;
        }
        // Normalised -1 maps to pixel 0 and 1 to the full size: x/w of 0.5 at width 800 gives 600.
        const double x = (c[0] / c[3] * 0.5 + 0.5) * width;
        const double y = (c[1] / c[3] * 0.5 + 0.5) * height;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
    }
    // Clamping before the cast keeps values from a far-off box within int range.
    const auto pixel = [](double v, int limit) {
        return static_cast<int>(std::clamp(v, -1.0, double(limit) + 1.0));
    };
    const int left = std::max(0, pixel(std::floor(x0) - 1, width));
    const int right = std::min(width, pixel(std::ceil(x1) + 1, width));
    const int bottom = std::max(0, pixel(std::floor(y0) - 1, height));
    const int top = std::min(height, pixel(std::ceil(y1) + 1, height));
    // A box wholly off one side clips to left >= right or bottom >= top, and so to an empty area.
    if (left >= right || bottom >= top) {
        return reef::Area();
    }
    return reef::Area(left, bottom, right, top);
}

}  // namespace thalorin::render
