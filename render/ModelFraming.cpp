#include "render/ModelFraming.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace thalorin::render {

namespace {

// A corner of the box in the camera's axes: right, up and ahead.
struct AxisPoint {
    double x, y, z;
};

// The window the projections must land in, as tangents of the angle off the
// view axis: centre and half extent across and up.
struct TangentWindow {
    double centreX, halfX, centreY, halfY;
};

// The eye's offset across (or up) that centres the corners' projections at
// `centre`, the eye `depth` along the view: each projection (c - offset) / z
// falls as the offset grows, so their mid-point does too and halving finds it.
double centredOffset(const std::array<AxisPoint, 8>& corners, double depth, double centre,
                     bool across) {
    const auto midpoint = [&](double offset) {
        double lo = HUGE_VAL, hi = -HUGE_VAL;
        for (const AxisPoint& p : corners) {
            const double t = ((across ? p.x : p.y) - offset) / (p.z - depth);
            lo = std::min(lo, t);
            hi = std::max(hi, t);
        }
        return 0.5 * (lo + hi) - centre;
    };
    double reach = 1;
    for (const AxisPoint& p : corners) {
        reach = std::max({reach, std::fabs(across ? p.x : p.y), p.z - depth});
    }
    reach *= 4 * (1 + std::fabs(centre));
    double below = -reach, above = reach;
    for (int i = 0; i < 20 && midpoint(below) < 0; ++i) {
        below *= 2;
    }
    for (int i = 0; i < 20 && midpoint(above) > 0; ++i) {
        above *= 2;
    }
    for (int i = 0; i < 100; ++i) {
        const double middle = 0.5 * (below + above);
        (midpoint(middle) > 0 ? below : above) = middle;
    }
    return 0.5 * (below + above);
}

bool fits(const std::array<AxisPoint, 8>& corners, const AxisPoint& eye, const TangentWindow& w) {
    constexpr double kSlack = 1e-6;
    for (const AxisPoint& p : corners) {
        const double z = p.z - eye.z;
        const double x = (p.x - eye.x) / z;
        const double y = (p.y - eye.y) / z;
        if (!(z > 0) || std::fabs(x - w.centreX) > w.halfX * (1 + kSlack) + kSlack ||
            std::fabs(y - w.centreY) > w.halfY * (1 + kSlack) + kSlack) {
            return false;
        }
    }
    return true;
}

}  // namespace

reef::Rectf freeRectangle(int width, int height, const std::optional<reef::Rectf>& panel) {
    const float w = float(width);
    const float h = float(height);
    const reef::Rectf whole(0, 0, w, h);
    if (!panel || panel->x2 <= 0 || panel->y2 <= 0 || panel->x1 >= w || panel->y1 >= h) {
        return whole;
    }
    const reef::Rectf sides[] = {
        reef::Rectf(0, 0, std::max(0.0f, panel->x1), h),
        reef::Rectf(std::min(w, panel->x2), 0, w, h),
        reef::Rectf(0, 0, w, std::max(0.0f, panel->y1)),
        reef::Rectf(0, std::min(h, panel->y2), w, h),
    };
    const auto area = [](const reef::Rectf& r) { return r.getWidth() * r.getHeight(); };
    return *std::max_element(
        std::begin(sides), std::end(sides),
        [&](const reef::Rectf& a, const reef::Rectf& b) { return area(a) < area(b); });
}

reef::CameraPersp framedCamera(const Box& bounds, const reef::CameraPersp& camera,
                               const reef::Rectf& free, int width, int height) {
    if (bounds.empty() || width <= 0 || height <= 0 || free.getWidth() <= 0 ||
        free.getHeight() <= 0) {
        return camera;
    }
    const reef::Vec3f right = camera.getU();
    const reef::Vec3f up = camera.getV();
    const reef::Vec3f ahead = camera.getViewDirection().normalized();

    // The free rectangle less its margin in normalised device coordinates
    // (y up), then as tangents through the lens.
    const double marginX = kFramingMargin * free.getWidth();
    const double marginY = kFramingMargin * free.getHeight();
    const double left = 2 * (free.x1 + marginX) / width - 1;
    const double rightEdge = 2 * (free.x2 - marginX) / width - 1;
    const double top = 1 - 2 * (free.y1 + marginY) / height;
    const double bottom = 1 - 2 * (free.y2 - marginY) / height;
    const double tanUp = std::tan(double(camera.getFov()) * M_PI / 360.0);
    const double tanAcross = tanUp * camera.getAspectRatio();
    const TangentWindow window{0.5 * (left + rightEdge) * tanAcross,
                               0.5 * (rightEdge - left) * tanAcross, 0.5 * (top + bottom) * tanUp,
                               0.5 * (top - bottom) * tanUp};

    std::array<AxisPoint, 8> corners;
    double nearest = HUGE_VAL;
    for (int corner = 0; corner < 8; ++corner) {
        const reef::Vec3f p(corner & 1 ? bounds.hi.x : bounds.lo.x,
                            corner & 2 ? bounds.hi.y : bounds.lo.y,
                            corner & 4 ? bounds.hi.z : bounds.lo.z);
        corners[corner] = {p.dot(right), p.dot(up), p.dot(ahead)};
        nearest = std::min(nearest, corners[corner].z);
    }
    // Each side of the window is a plane through the eye; the eye as far
    // forward as the tightest pair of opposite planes lets it, where both
    // touch the box.
    double leftSide = HUGE_VAL, rightSide = HUGE_VAL, lowSide = HUGE_VAL, highSide = HUGE_VAL;
    for (const AxisPoint& p : corners) {
        leftSide = std::min(leftSide, p.x - (window.centreX - window.halfX) * p.z);
        rightSide = std::min(rightSide, (window.centreX + window.halfX) * p.z - p.x);
        lowSide = std::min(lowSide, p.y - (window.centreY - window.halfY) * p.z);
        highSide = std::min(highSide, (window.centreY + window.halfY) * p.z - p.y);
    }
    const double nearClip = std::max(double(camera.getNearClip()), 1e-3);
    double depth = std::min({(leftSide + rightSide) / (2 * window.halfX),
                             (lowSide + highSide) / (2 * window.halfY), nearest - nearClip});
    const reef::Vec3f middle = (bounds.lo + bounds.hi) * 0.5f;
    const double middleDepth = middle.dot(ahead);
    // Centring the looser axis may tip a corner out where the box is deep:
    // step back until it fits.
    AxisPoint eye{0, 0, depth};
    for (int attempt = 0; attempt < 64; ++attempt) {
        eye = {centredOffset(corners, depth, window.centreX, true),
               centredOffset(corners, depth, window.centreY, false), depth};
        if (fits(corners, eye, window)) {
            break;
        }
        depth -= 0.02 * std::max(middleDepth - depth, nearClip);
    }

    reef::CameraPersp framed = camera;
    framed.setEyePoint(right * float(eye.x) + up * float(eye.y) + ahead * float(eye.z));
    framed.setCenterOfInterest(std::max(float(middleDepth - eye.z), camera.getNearestDolly()));
    return framed;
}

}  // namespace thalorin::render
