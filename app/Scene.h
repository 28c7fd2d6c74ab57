#pragma once
// What a render job (app/RenderJob.h) draws from: the program's frame, which
// the application provides.

#include "model/ModelPose.h"
#include "render/Lights.h"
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
    // The model's pose as the next update finds it (AnemoneModel::pose).
    virtual thalorin::model::ModelPose modelPose() const = 0;
    // The next still shows `pose` lit by `lights`, in place of what the
    // last update left; the update after it goes on from there as if it had
    // not been shown.
    virtual void showPose(const thalorin::model::ModelPose& pose,
                          const thalorin::render::LightRig& lights) = 0;
    // The model rebuilt from its settings in a new simulation, the clock at
    // 0: as after the first frame's update, whatever was stepped since gone.
    virtual void restartSimulation() = 0;
    // The lights a frame at `time` shows, with the look's light settings,
    // the clock left where it is.
    virtual thalorin::render::LightRig lightsAt(double time) const = 0;
};

}  // namespace thalorin::app
