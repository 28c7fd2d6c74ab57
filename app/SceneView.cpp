/*
 * Keeps the user's camera in the drag control and changes it only by copying it, editing the copy
 * and setting it back. The start pose is held apart, so Home can return to it. Each lens gets the
 * window's aspect, keeps its field of view and takes the fixed clip planes. Presets read and write
 * eye, centre and field of view. modelOutOfView_ carries one flag between frames, so a departure
 * is reported once.
 */
#include "app/SceneView.h"

#include "render/ClipPlanes.h"
#include "render/ModelFraming.h"

namespace thalorin::app {

using reef::Vec3f;

namespace {
constexpr float kFieldOfView = 60.0f;
// The camera control's lens; each frame's planes follow the scene
// (render/ClipPlanes.h) and are never nearer.
constexpr thalorin::render::ClipPlanes kPlanes = thalorin::render::kLeastClipPlanes;
}  // namespace

void SceneView::start(int width, int height) {
    // The field of view and the planes apply only here; later lenses keep whatever field of view
    // the camera has.
    startCamera_ =
        reef::CameraPersp(width, height, kFieldOfView, kPlanes.nearClip, kPlanes.farClip);
    startCamera_.setEyePoint(Vec3f(0, 100, 600));
    startCamera_.setCenterOfInterestPoint(Vec3f(0, 100, 0));
    control_.setCurrentCam(startCamera_);
}

void SceneView::fitToWindow(float aspectRatio) {
    useWithWindowLens(control_.camera(), aspectRatio);
}

void SceneView::goHome(float aspectRatio) {
    useWithWindowLens(startCamera_, aspectRatio);
}

// Taken by value, so goHome's edits never reach startCamera_.
void SceneView::useWithWindowLens(reef::CameraPersp camera, float aspectRatio) {
    // The lens keeps its field of view, which a preset may have set.
    camera.setPerspective(camera.getFov(), aspectRatio, kPlanes.nearClip, kPlanes.farClip);
    control_.setCurrentCam(camera);
}

thalorin::io::PresetCamera SceneView::presetView() const {
    const reef::CameraPersp& camera = control_.camera();
    return thalorin::io::PresetCamera{camera.getEyePoint(), camera.getCenterOfInterestPoint(),
                                      camera.getFov()};
}

void SceneView::showPresetView(const thalorin::io::PresetCamera& view) {
    reef::CameraPersp camera = control_.camera();
    camera.setEyePoint(view.eye);
    camera.setCenterOfInterestPoint(view.center);
    // Only the field of view comes from the preset; aspect and planes stay the current lens's.
    camera.setPerspective(view.fov, camera.getAspectRatio(), camera.getNearClip(),
                          camera.getFarClip());
    control_.setCurrentCam(camera);
}

void SceneView::frame(const thalorin::render::Box& model, const reef::Rectf& free, int width,
                      int height) {
    // This copy gets the picture's aspect only for the framing sum; the live camera takes just its
    // eye and centre of interest.
    reef::CameraPersp lens = control_.camera();
    lens.setPerspective(lens.getFov(), float(width) / float(height), lens.getNearClip(),
                        lens.getFarClip());
    const reef::CameraPersp framed =
        thalorin::render::framedCamera(model, lens, free, width, height);
    reef::CameraPersp camera = control_.camera();
    camera.setEyePoint(framed.getEyePoint());
    camera.setCenterOfInterest(framed.getCenterOfInterest());
    control_.setCurrentCam(camera);
}

reef::CameraPersp SceneView::framing(const thalorin::render::Box& shownModel) const {
    return thalorin::render::withClipPlanesFor(shownModel, control_.camera());
}

// Out, out, in, out over four frames gives true, false, false, true.
bool SceneView::modelLeftView(const thalorin::render::Box& shownModel,
                              const reef::CameraPersp& camera) {
    const bool outOfView = thalorin::render::outOfView(shownModel, camera);
    const bool left = outOfView && !modelOutOfView_;
    modelOutOfView_ = outOfView;
    return left;
}

}  // namespace thalorin::app
