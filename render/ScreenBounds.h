#pragma once
// Where a box can show in an image: the pixels a camera can cover with
// anything inside the box, so that full-image passes can skip the rest.

#include <vector>

#include "framework/Camera.h"
#include "framework/math/Area.h"
#include "framework/math/Vector.h"

namespace thalorin::render {

// Smallest and largest corner of the points; {hi < lo} when there are none.
struct Box {
    reef::Vec3f lo{1, 1, 1};
    reef::Vec3f hi{0, 0, 0};
    bool empty() const { return hi.x < lo.x; }
    void add(const std::vector<reef::Vec3f>& points);
};

// The pixels of a width x height image, rows counted up from the bottom as
// GL counts them, that the camera can cover with points of the box: its
// projection with a pixel to spare, clipped to the image. The whole image
// when part of the box lies at or behind the eye; an empty area for an empty
// box or one outside the image.
reef::Area projectedBounds(const Box& box, const reef::CameraPersp& camera, int width,
                           int height);

}  // namespace thalorin::render
