#pragma once
// The view of the scene: the camera the user moves (CameraDragControl), the
// pose it starts in and Home brings back, and its lens: the field of view,
// which a preset may set, the window's aspect, and clip planes that follow
// the model each frame (render/ClipPlanes.h).

#include "app/CameraDragControl.h"
#include "framework/Camera.h"
#include "io/PresetFile.h"
#include "render/ScreenBounds.h"

namespace thalorin::app {

class SceneView {
public:
    // The start pose for a window of width x height, made the current view.
    void start(int width, int height);
    // The current view, or the start pose (Home), with the window's aspect.
    void fitToWindow(float aspectRatio);
    void goHome(float aspectRatio);

    // The current view as a preset keeps it, and a preset's view taken with
    // the current lens's aspect and planes.
    thalorin::io::PresetCamera presetView() const;
    void showPresetView(const thalorin::io::PresetCamera& view);

    // Moves the current view, looking the same way, so that `model` fills
    // `free` of a width x height picture (render/ModelFraming.h); the lens
    // keeps its own aspect, which a still replaces with the picture's.
    void frame(const thalorin::render::Box& model, const reef::Rectf& free, int width, int height);

    // The current view with clip planes that take in `shownModel`.
    reef::CameraPersp framing(const thalorin::render::Box& shownModel) const;
    // True when `camera` shows nothing of `shownModel` and the last frame's
    // showed some: once each time the model leaves the view.
    bool modelLeftView(const thalorin::render::Box& shownModel, const reef::CameraPersp& camera);

    const CameraDragControl& control() const { return control_; }
    CameraDragControl& control() { return control_; }

private:
    // `camera` made the view, with its own field of view and the window's aspect.
    void useWithWindowLens(reef::CameraPersp camera, float aspectRatio);

    CameraDragControl control_;
    reef::CameraPersp startCamera_;
    // The last frame showed nothing of the model.
    bool modelOutOfView_ = false;
};

}  // namespace thalorin::app
