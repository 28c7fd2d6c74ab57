#pragma once
// The scene round the model, in fixed-function colour without a program: the
// backdrop (a vertical gradient quad over the whole target, and the noise
// texture in its corner when BackgroundOptions::viewTexture) under the window
// matrices; light 0 for the shaders, the lights' markers, the floor and the
// ball under the scene camera. The frame draws the model between the markers
// and the floor, so these are calls of their own.
//
// Switches no GL state of its own: each draw leaves the current colour
// changed, useFloorMaterial the material, and placeLight light 0.

#include "framework/gl/Material.h"
#include "framework/gl/Texture.h"
#include "framework/math/Vector.h"
#include "render/Lights.h"
#include "render/RenderOptions.h"
#include "render/RenderTargets.h"

namespace thalorin::render {

class BackgroundPass {
public:
    // `noise` empty: no texture in the corner.
    void drawBackdrop(const BackgroundOptions& options, const RenderTargets& targets,
                      const reef::gl::Texture& noise) const;
    // Light 0 placed under the model-view in force, so GL keeps it in eye
    // coordinates. Lighting stays off: the shaders read this state.
    void placeLight(const LightRig& lights) const;
    void drawLightMarkers(const LightRig& lights) const;
    // The floor's material, which what the frame draws after the floor (the
    // ball, the capsules, the debug lines) is lit with too, floor or not.
    void useFloorMaterial() const;
    void drawFloor() const;
    // The ball, centred on `position`.
    void drawBall(const reef::Vec3f& position) const;

private:
    reef::gl::Material floorMaterial_{reef::ColorA(0.2125f, 0.1275f, 0.054f, 1),
                                      reef::ColorA(0.714f, 0.4284f, 0.18144f, 1),
                                      reef::ColorA(0.3935f, 0.2719f, 0.1667f, 1), 25.6f};
};

}  // namespace thalorin::render
