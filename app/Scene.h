#pragma once
// What a render job (app/RenderJob.h) draws from: the program's frame, which
// the application provides.

#include "render/StillImage.h"

namespace thalorin::app {

class Scene {
public:
    virtual ~Scene() = default;

    // Setup made the scene; false when it stopped early.
    virtual bool isSetUp() const = 0;
    // Throws the StillExc renderStill would throw before drawing.
    virtual void checkStillSize(int width, int height) const = 0;
    // The frame as the window shows it, drawn off-screen at width x height.
    // Throws StillExc when it cannot be drawn.
    virtual thalorin::render::StillImage renderStill(int width, int height) = 0;
    // The work of an update without the frame: the model moves on to the
    // clock's time.
    virtual void advanceSimulation() = 0;
};

}  // namespace thalorin::app
