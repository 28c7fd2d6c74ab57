#pragma once
// The lens's clip planes follow the scene: the far plane reaches past the
// whole model wherever the camera stands, and the near plane moves out with
// it only as far as the depth buffer's precision needs. The model alone is
// measured: the floor, the ball and the light markers are cut at the far
// plane where they reach past it, as they always were at the start view.

#include "framework/Camera.h"
#include "framework/math/Vector.h"
#include "model/AnemoneModel.h"
#include "render/RenderOptions.h"
#include "render/ScreenBounds.h"

namespace thalorin::render {

struct ClipPlanes {
    float nearClip;
    float farClip;
};

// The least planes, the program's own at its start view: the far plane is
// never nearer, nor the near plane.
constexpr ClipPlanes kLeastClipPlanes{10.0f, 1000.0f};
// The far plane is at most this many times as far as the near one, as the
// least planes have it: a 24-bit depth buffer keeps the floor and the sole
// that rests on it apart.
constexpr float kMaxDepthRatio = 100.0f;

// The planes for an eye at `eye` looking along `viewDirection` at a model
// inside `model`: the far plane just past the box's farthest corner along the
// view, or the least one; an empty box keeps the least planes.
ClipPlanes clipPlanesFor(const Box& model, const reef::Vec3f& eye,
                         const reef::Vec3f& viewDirection);
// `camera` with the planes clipPlanesFor gives its pose; the lens's field of
// view and aspect stay.
reef::CameraPersp withClipPlanesFor(const Box& model, reef::CameraPersp camera);

// Whether nothing inside `box` can show through `camera`: all of it behind
// the eye or past one side of the view. An empty box shows nothing to miss:
// false. Conservative: a box across a corner of the view counts as shown.
bool outOfView(const Box& box, const reef::CameraPersp& camera);

// The box of the model's parts that are drawn: the body with viewModel, the
// tentacles with viewTentacles.
Box shownModelBox(const model::AnemoneModel& model, const ModelViewOptions& view);

}  // namespace thalorin::render
