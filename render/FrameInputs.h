#pragma once
// What one frame is drawn from. The application makes it for the window
// (ThalorinApp::frameInputs); a still takes the window's with a lens of its
// own aspect.

#include "framework/Camera.h"
#include "model/AnemoneModel.h"
#include "model/AnemoneSettings.h"
#include "render/Lights.h"
#include "render/RenderOptions.h"

namespace thalorin::render {

struct FrameInputs {
    const model::AnemoneModel& model;
    // The colours of the model's heights.
    const model::GradientSettings& gradient;
    // What every pass draws and how.
    const RenderOptions& options;
    // The pose, with a lens of the targets' aspect.
    reef::CameraPersp camera;
    LightRig lights;
    // The backdrop left out: cleared to transparent black, so that the
    // output holds the scene premultiplied by its coverage.
    bool transparentBackground = false;
};

}  // namespace thalorin::render
