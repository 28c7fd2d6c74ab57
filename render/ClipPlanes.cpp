#include "render/ClipPlanes.h"

#include <algorithm>
#include <cmath>

namespace thalorin::render {

namespace {

// The far plane stands this share of its distance past the farthest corner,
// so that float rounding in the matrices never cuts the model.
constexpr double kFarMargin = 0.01;
// Farther, the projection's 2 far near / (near - far) would leave the float
// range; the model is lost to float rounding long before.
constexpr double kMaxFarClip = 1e18;

reef::Vec3f corner(const Box& box, int i) {
    return reef::Vec3f(i & 1 ? box.hi.x : box.lo.x, i & 2 ? box.hi.y : box.lo.y,
                       i & 4 ? box.hi.z : box.lo.z);
}

}  // namespace

ClipPlanes clipPlanesFor(const Box& model, const reef::Vec3f& eye,
                         const reef::Vec3f& viewDirection) {
    const double dx = viewDirection.x, dy = viewDirection.y, dz = viewDirection.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (model.empty() || !(length > 0) || !std::isfinite(length)) {
        return kLeastClipPlanes;
    }
    double farthest = -HUGE_VAL;
    for (int i = 0; i < 8; ++i) {
        const reef::Vec3f c = corner(model, i);
        const double depth =
            ((double(c.x) - eye.x) * dx + (double(c.y) - eye.y) * dy + (double(c.z) - eye.z) * dz) /
            length;
        farthest = std::max(farthest, depth);
    }
    if (!std::isfinite(farthest)) {
        return kLeastClipPlanes;
    }
    const double farClip =
        std::clamp(farthest * (1 + kFarMargin), double(kLeastClipPlanes.farClip), kMaxFarClip);
    const double nearClip = std::max(double(kLeastClipPlanes.nearClip), farClip / kMaxDepthRatio);
    return {float(nearClip), float(farClip)};
}

reef::CameraPersp withClipPlanesFor(const Box& model, reef::CameraPersp camera) {
    const ClipPlanes planes = clipPlanesFor(model, camera.getEyePoint(), camera.getViewDirection());
    camera.setPerspective(camera.getFov(), camera.getAspectRatio(), planes.nearClip,
                          planes.farClip);
    return camera;
}

bool outOfView(const Box& box, const reef::CameraPersp& camera) {
    if (box.empty()) {
        return false;
    }
    const reef::Matrix44f clip = camera.getProjectionMatrix() * camera.getModelViewMatrix();
    // For each side of the view (x < -w, x > w, y < -w, y > w, z < -w, z > w
    // in clip space), whether every corner is past it.
    bool pastAll[6] = {true, true, true, true, true, true};
    for (int i = 0; i < 8; ++i) {
        const reef::Vec3f p = corner(box, i);
        const double point[4] = {p.x, p.y, p.z, 1.0};
        double c[4] = {0, 0, 0, 0};
        for (int row = 0; row < 4; ++row) {
            for (int k = 0; k < 4; ++k) {
                c[row] += double(clip.at(row, k)) * point[k];
            }
        }
        for (int axis = 0; axis < 3; ++axis) {
            pastAll[2 * axis] = pastAll[2 * axis] && c[axis] < -c[3];
            pastAll[2 * axis + 1] = pastAll[2 * axis + 1] && c[axis] > c[3];
        }
    }
    return std::any_of(std::begin(pastAll), std::end(pastAll), [](bool past) { return past; });
}

Box shownModelBox(const model::AnemoneModel& model, const ModelViewOptions& view) {
    Box box;
    if (view.viewModel) {
        box.add(model.bodyMesh().positions());
    }
    if (view.viewTentacles) {
        box.add(model.tentacleMesh().positions());
    }
    return box;
}

}  // namespace thalorin::render
