#pragma once
// Orbits, pans and dollies the scene camera around its centre of interest
// from mouse drags, and dollies by wheel notches. Each press starts from the
// camera where it stands; a change of buttons mid-drag, a wheel turn or a new
// camera continues from the current pose without a jump.

#include "framework/Camera.h"
#include "framework/math/Vector.h"

namespace thalorin::app {

class CameraDragControl {
public:
    enum Action { None = 0, Zoom = 1, Pan = 2, Tumble = 3 };

    void mouseDown(const reef::Vec2i& position);
    void mouseDrag(const reef::Vec2i& position, bool left, bool middle, bool right);
    // Positive notches (away from the user) dolly in: each notch as far as
    // kDragPixelsPerNotch of a right drag, within the same limits.
    void mouseWheel(float notches);

    const reef::CameraPersp& camera() const { return currentCamera_; }
    void setCurrentCam(const reef::CameraPersp& camera) {
        currentCamera_ = camera;
        lastAction_ = None;
    }

    static constexpr float kDragPixelsPerNotch = 50.0f;

private:
    // The centre of interest e^k times as far, held to the camera's dolly limits
    // or, from past them, to where it stands.
    void dolly(const reef::CameraPersp& from, float k);

    reef::Vec2i initialMousePos_;
    reef::CameraPersp currentCamera_;
    reef::CameraPersp initialCamera_;
    int lastAction_ = None;
};

}  // namespace thalorin::app
