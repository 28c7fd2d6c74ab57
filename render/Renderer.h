#pragma once
// The frame. The renderer owns the passes, the textures and the render
// targets, and draws with them as the frame's options say
// (render/FrameInputs.h). A frame is
// two calls on a target set (render/RenderTargets.h): prepare() before
// drawing (the normal map in use, the gradient strip, the ambient-occlusion
// pre-pass when subsurface shading is on), then draw(). The window's target
// set follows the window (resize); a still, and any other picture of another
// size, draws through a set of its own, so the window's is never swapped out.
//
// The passes, a class each, in the order the frame calls them; each owns its
// programs, reads its options and scopes the GL state it switches
// (render/PassState.h):
//   render/GradientPass.h      the gradient strip the model is coloured from
//   render/OcclusionPass.h     the normal-depth and ambient-occlusion pre-pass
//   render/BackgroundPass.h    backdrop, light and its markers, floor, ball
//   render/SubsurfacePass.h    the model with subsurface shading
//   render/ModelShadingPass.h  the model lit by Phong or bump-gradient
//   render/BloomPass.h         the model's glow
//   render/CapsulesPass.h      the tentacles' physics capsules
//   render/DebugImagesPass.h   the pre-pass images over the frame
//   render/Stills.cpp          stills of any size the driver renders

#include <string>
#include <vector>

#include "framework/gl/Texture.h"
#include "framework/math/Vector.h"
#include "render/BackgroundPass.h"
#include "render/BloomPass.h"
#include "render/CapsulesPass.h"
#include "render/DebugImagesPass.h"
#include "render/FrameInputs.h"
#include "render/GradientPass.h"
#include "render/ModelBuffers.h"
#include "render/ModelShadingPass.h"
#include "render/OcclusionPass.h"
#include "render/ProgramLoader.h"
#include "render/RenderOptions.h"
#include "render/RenderTargets.h"
#include "render/StillImage.h"
#include "render/SubsurfacePass.h"
#include "render/TentacleDetail.h"
#include "render/TextureDirectory.h"

namespace thalorin::render {

class Renderer {
public:
    // Makes no GL object: load() and resize() do, with a current context.
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Compiles the passes' programs, loads the normal maps and noise images and makes
    // the noise texture. Throws what loadProgram throws for a missing or
    // broken shader, and what loadTextureDirectory throws for a missing
    // folder; returns the images left out, "normalMaps/x.png: why", one each.
    std::vector<std::string> load(const AssetLoader& loadAsset,
                                  const AssetPathResolver& resolveAsset);

    // The window's target set, made for its size at every resize; no targets
    // before the first.
    void resize(int width, int height);
    RenderTargets& windowTargets() { return windowTargets_; }
    const RenderTargets& windowTargets() const { return windowTargets_; }

    // [SECTION] The frame
    // Each binds the targets' output with their viewport and window matrices,
    // with culling, depth test and depth writes off, and leaves them so.
    // prepare() sends the model's meshes (uploadModel); the passes of the frame
    // draw them from there.
    void prepare(const FrameInputs& frame, RenderTargets& targets);
    void draw(const FrameInputs& frame, RenderTargets& targets);

    // [SECTION] Stills (render/Stills.cpp)
    // The frame drawn off-screen at width x height with the camera's pose and a
    // lens of that aspect; the window's targets are not touched. Throws
    // StillExc when checkStillSize does or the driver cannot render it.
    StillImage renderStill(const FrameInputs& frame, int width, int height);
    // Throws the StillExc renderStill would throw before drawing with
    // `still`: a size outside 1x1..maxStillSize(), or targets that would not
    // fit in the memory a still may take (render/StillBudget.h); the line
    // names the largest still of that shape that would.
    void checkStillSize(int width, int height, const StillOptions& still) const;
    // Largest still the driver renders.
    static reef::Vec2i maxStillSize();

    // [SECTION] The passes, for tests, tools and the frame benchmark
    // Each pass is called as the frame calls it, with the frame's options and
    // the renderer's resources.
    // The model's meshes into the buffers every pass draws from, once a frame,
    // with the tentacles' coarser indices for the frame's view when
    // ModelDetailOptions say adaptive.
    void uploadModel(const FrameInputs& frame, const RenderTargets& targets);
    GradientPass& gradientPass() { return gradientPass_; }
    OcclusionPass& occlusionPass() { return occlusionPass_; }
    BackgroundPass& backgroundPass() { return backgroundPass_; }
    ModelShadingPass& modelShadingPass() { return modelShadingPass_; }
    // The pre-pass with the frame's options and the first noise image.
    void renderAmbientOcclusion(const FrameInputs& frame, RenderTargets& targets);
    // The model as the frame shades it: subsurface when SubsurfaceOptions say
    // so and its program is there, lit by ModelShadingPass otherwise.
    void drawModel(const FrameInputs& frame, const RenderTargets& targets);
    // The model with its glow, or drawModel without the bloom's program or targets.
    void drawBloom(const FrameInputs& frame, const RenderTargets& targets);

    // [SECTION] Resources, for tests and tools
    const reef::gl::Texture& noiseTexture() const { return noiseTexture_; }
    // The images of "noise/"; the occlusion kernel turns by the first.
    const std::vector<reef::gl::Texture>& noiseTextures() const { return noiseTextures_; }
    const std::vector<reef::gl::Texture>& normalMaps() const { return normalMaps_; }
    // The names "normal map" chooses among, in the order of normalMaps().
    const std::vector<std::string>& normalMapNames() const { return normalMapNames_; }
    // The normal map of the last valid selection, which bump-gradient shading reads.
    const reef::gl::Texture& currentNormalMap() const { return currentNormalMap_; }
    const ModelBuffers& modelBuffers() const { return modelBuffers_; }
    const TentacleDetail& tentacleDetail() const { return tentacleDetail_; }

private:
    // The start of prepare() and draw(): the targets' output, viewport and
    // window matrices; culling, depth test and depth writes off.
    void bindTargets(const RenderTargets& targets) const;
    void selectNormalMap(const ModelShadingOptions& shading);

    GradientPass gradientPass_;
    OcclusionPass occlusionPass_;
    BackgroundPass backgroundPass_;
    SubsurfacePass subsurfacePass_;
    ModelShadingPass modelShadingPass_;
    BloomPass bloomPass_;
    CapsulesPass capsulesPass_;
    DebugImagesPass debugImagesPass_;
    reef::gl::Texture noiseTexture_;
    std::vector<reef::gl::Texture> noiseTextures_;
    std::vector<reef::gl::Texture> normalMaps_;
    std::vector<std::string> normalMapNames_;
    // The normal map of the last valid selection.
    reef::gl::Texture currentNormalMap_;
    int lastNormalMapIndex_ = 0;
    RenderTargets windowTargets_;
    ModelBuffers modelBuffers_;
    TentacleDetail tentacleDetail_;
};

}  // namespace thalorin::render
