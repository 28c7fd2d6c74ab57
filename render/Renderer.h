#pragma once
// The frame. The renderer owns every shader program, texture, material and
// render target and its options (render/RenderOptions.h), and draws with
// them. A frame is two calls on a target set (render/RenderTargets.h):
// prepare() before drawing (the normal map in use, the gradient strip, the
// ambient-occlusion pre-pass when subsurface shading is on), then draw().
// The window's target set follows the window (resize); a still, and any
// other picture of another size, draws through a set of its own, so the
// window's is never swapped out.
//
// The passes, a file each, in the order the frame calls them:
//   render/GradientPass.cpp      the gradient strip the model is coloured from
//   render/OcclusionPass.cpp     the normal-depth and ambient-occlusion pre-pass
//   render/BackgroundPass.cpp    backdrop, light and its markers, floor, ball
//   render/SubsurfacePass.cpp    the model with subsurface shading
//   render/ModelShadingPass.cpp  the model lit by Phong or bump-gradient
//   render/BloomPass.cpp         the model's glow
//   render/CapsulesPass.cpp      the tentacles' physics capsules
//   render/DebugImagesPass.cpp   the pre-pass images over the frame
//   render/Stills.cpp            stills of any size the driver renders

#include <string>
#include <vector>

#include "framework/Camera.h"
#include "framework/gl/GlslProg.h"
#include "framework/gl/Material.h"
#include "framework/gl/Texture.h"
#include "framework/math/Area.h"
#include "framework/math/Color.h"
#include "framework/math/Vector.h"
#include "model/AnemoneModel.h"
#include "render/Lights.h"
#include "render/ModelBuffers.h"
#include "render/ProgramLoader.h"
#include "render/RenderOptions.h"
#include "render/RenderTargets.h"
#include "render/TentacleDetail.h"
#include "render/StillImage.h"
#include "render/TextureDirectory.h"

namespace thalorin {

// What one frame is drawn from. The application makes it for the window
// (ThalorinApp::frameInputs); a still takes the window's with a lens of its
// own aspect.
struct FrameInputs {
    // Not const: the normals view refreshes the model's face normals.
    AnemoneModel& model;
    // The pose, with a lens of the targets' aspect.
    reef::CameraPersp camera;
    LightRig lights;
    // The backdrop left out: cleared to transparent black, so that the
    // output holds the scene premultiplied by its coverage.
    bool transparentBackground = false;
};

class Renderer {
public:
    // A program left empty skips the stage that uses it.
    struct Programs {
        reef::gl::GlslProg phong, bumpGrad, normalDepth, ssao, sss, blur;
    };

    // Makes no GL object: load() and resize() do, with a current context.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the programs, loads the normal maps and noise images and makes
    // the noise texture. Throws what loadProgram throws for a missing or
    // broken shader, and what loadTextureDirectory throws for a missing
    // folder; returns the images left out, "normalMaps/x.png: why", one each.
    std::vector<std::string> load(const AssetLoader& loadAsset,
                                  const AssetPathResolver& resolveAsset);

    RenderOptions& options() { return options_; }
    const RenderOptions& options() const { return options_; }

    // The window's target set, made for its size at every resize; no targets
    // before the first.
    void resize(int width, int height);
    RenderTargets& windowTargets() { return windowTargets_; }
    const RenderTargets& windowTargets() const { return windowTargets_; }

    // [SECTION] The frame
    // Each binds the targets' output with their viewport and window matrices.
    // prepare() sends the model's meshes (uploadModel); the passes of the frame
    // draw them from there.
    void prepare(const FrameInputs& frame, RenderTargets& targets);
    // Leaves the window matrices, the viewport and the output in force, and
    // culling, depth test and depth writes off.
    void draw(const FrameInputs& frame, RenderTargets& targets);

    // [SECTION] Stills (render/Stills.cpp)
    // The frame drawn off-screen at width x height with the camera's pose and a
    // lens of that aspect; the window's targets are not touched. Throws
    // StillExc when checkStillSize does or the driver cannot render it.
    StillImage renderStill(const FrameInputs& frame, int width, int height);
    // Throws the StillExc renderStill would throw before drawing: a size
    // outside 1x1..maxStillSize(), or targets that would not fit in the
    // memory a still may take (render/StillBudget.h); the line names the
    // largest still of that shape that would.
    void checkStillSize(int width, int height) const;
    // Largest still the driver renders.
    static reef::Vec2i maxStillSize();

    // [SECTION] The passes, each under the state draw() gives it
    // The model's meshes into the buffers every pass draws from, once a frame,
    // with the tentacles' coarser indices for the frame's view when
    // ModelDetailOptions say adaptive.
    void uploadModel(const FrameInputs& frame, const RenderTargets& targets);
    // GradientPass.cpp: the model's colour stops into the targets' strip.
    void renderGradient(const AnemoneModel& model, RenderTargets& targets);
    // OcclusionPass.cpp: normals and depth, then occlusion, where the model
    // can be now or was in the targets' last pre-pass.
    void renderAmbientOcclusion(const FrameInputs& frame, RenderTargets& targets);
    // The pixels of the normal-depth target the model can cover (rows counted
    // from the bottom); the whole target when the pre-pass targets differ in size.
    reef::Area modelPrePassArea(const FrameInputs& frame, const RenderTargets& targets) const;
    // BackgroundPass.cpp: the backdrop under the window matrices; light 0 as
    // the shaders read it, its markers, the floor and the ball under the camera.
    void drawBackground(const RenderTargets& targets);
    void placeLight(const LightRig& lights);
    void drawLightMarkers(const LightRig& lights);
    void drawFloor();
    void drawBall(const AnemoneModel& model);
    // SubsurfacePass.cpp: the model, with subsurface shading when it is on.
    void drawModel(const FrameInputs& frame, const RenderTargets& targets);
    // ModelShadingPass.cpp: the model lit by bump-gradient or Phong.
    void drawModelLit(const AnemoneModel& model, const RenderTargets& targets);
    // The model's parts it shows, from the buffers, with their heights as
    // "in_height" when `withHeights` (the caller enables the array).
    void drawModelMeshes(const AnemoneModel& model, bool withHeights) const;
    // BloomPass.cpp: the model with its glow, in place of drawModel.
    void drawBloom(const FrameInputs& frame, const RenderTargets& targets);
    // CapsulesPass.cpp
    void drawCapsules(const AnemoneModel& model);
    // DebugImagesPass.cpp: the pre-pass images over the whole frame.
    void drawDebugImages(const RenderTargets& targets);

    // [SECTION] Resources, for tests and tools
    Programs& programs() { return programs_; }
    const reef::gl::Texture& noiseTexture() const { return noiseTexture_; }
    // The images of "noise/"; the occlusion kernel turns by the first.
    const std::vector<reef::gl::Texture>& noiseTextures() const { return noiseTextures_; }
    const std::vector<reef::gl::Texture>& normalMaps() const { return normalMaps_; }
    // The names "normal map" chooses among, in the order of normalMaps().
    const std::vector<std::string>& normalMapNames() const { return normalMapNames_; }
    const ModelBuffers& modelBuffers() const { return modelBuffers_; }
    const TentacleDetail& tentacleDetail() const { return tentacleDetail_; }

private:
    void bindTargets(const RenderTargets& targets) const;
    void selectNormalMap();

    RenderOptions options_;
    Programs programs_;
    // Where "in_height" is bound in every program; -1 without the Phong program.
    int heightAttribLocation_ = -1;
    reef::gl::Texture noiseTexture_;
    std::vector<reef::gl::Texture> noiseTextures_;
    std::vector<reef::gl::Texture> normalMaps_;
    std::vector<std::string> normalMapNames_;
    // The normal map of the last valid selection.
    reef::gl::Texture currentNormalMap_;
    int lastNormalMapIndex_ = 0;
    reef::gl::Material modelMaterial_{reef::ColorA(0, 0.05f, 0.05f, 1),
                                      reef::ColorA(0.4f, 0.5f, 0.5f, 1), reef::ColorA(0, 0, 0, 1),
                                      0.0f};
    reef::gl::Material floorMaterial_{reef::ColorA(0.2125f, 0.1275f, 0.054f, 1),
                                      reef::ColorA(0.714f, 0.4284f, 0.18144f, 1),
                                      reef::ColorA(0.3935f, 0.2719f, 0.1667f, 1), 25.6f};
    RenderTargets windowTargets_;
    ModelBuffers modelBuffers_;
    TentacleDetail tentacleDetail_;
};

}  // namespace thalorin
