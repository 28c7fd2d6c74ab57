#pragma once
// Framing the model: the camera moved, looking the same way through the same
// lens, so that a box fills the part of the image a panel leaves free,
// centred in it. The lens is taken as unshifted (CameraPersp's default).

#include <optional>

#include "framework/Camera.h"
#include "framework/math/Area.h"
#include "render/ScreenBounds.h"

namespace thalorin::render {

// The share of the free rectangle's width and height left empty on each side.
constexpr float kFramingMargin = 0.05f;

// The part of a width x height image (pixels, y down from the top) that
// `panel` leaves free: the largest of the rectangles left of, right of, above
// and below it; the whole image without a panel or with one outside it.
reef::Rectf freeRectangle(int width, int height, const std::optional<reef::Rectf>& panel);

// `camera` with its eye moved along its own axes, so that every corner of
// `bounds` projects inside `free` (pixels of a width x height image, y down)
// less kFramingMargin, the bounds' projection centred in it, and its centre of
// interest as far ahead as the bounds' centre. The eye stays at least the near
// clip from the bounds. An empty box or free rectangle leaves the camera as it
// is.
reef::CameraPersp framedCamera(const Box& bounds, const reef::CameraPersp& camera,
                               const reef::Rectf& free, int width, int height);

}  // namespace thalorin::render
