// The renderer's resources, its target sets and the frame: the list of pass
// calls, each pass a class of its own (see render/Renderer.h).

#include "render/Renderer.h"

#include <epoxy/gl.h>

#include "framework/gl/State.h"
#include "render/ModelDebugView.h"
#include "render/NoiseTexture.h"
#include "render/PassState.h"

namespace thalorin::render {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

std::vector<std::string> Renderer::load(const AssetLoader& loadAsset,
                                        const AssetPathResolver& resolveAsset) {
    // Set once for the context: fixed-function lighting then scales normals that a uniformly
    // scaled modelview matrix transformed back to unit length.
    glEnable(GL_RESCALE_NORMAL);
    bloomPass_.load(loadAsset);
    modelShadingPass_.load(loadAsset);
    occlusionPass_.load(loadAsset);
    subsurfacePass_.load(loadAsset);
    // The lines of both folders' skipped images are gathered into one list, the normal maps'
    // first.
    std::vector<std::string> skipped =
        loadTextureDirectory(resolveAsset, "normalMaps/", normalMaps_, normalMapNames_, GL_REPEAT);
    std::vector<std::string> noiseNames;  // the passes take the noise textures by position
    for (std::string& line :
         loadTextureDirectory(resolveAsset, "noise/", noiseTextures_, noiseNames, GL_REPEAT)) {
        skipped.push_back(std::move(line));
    }
    // With no normal maps the current one is an empty texture; index 0 matches the front, so a
    // selection of 0 then keeps it.
    currentNormalMap_ = normalMaps_.empty() ? reef::gl::Texture() : normalMaps_.front();
    lastNormalMapIndex_ = 0;

    noiseTexture_ = makeNoiseTexture();
    noiseTexture_.setWrapS(GL_REPEAT);
    noiseTexture_.setWrapT(GL_REPEAT);
    // On the texture still bound, which is the noise texture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_R_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    return skipped;
}

// A fresh set has no lastPrePassArea, so the first pre-pass after a resize clears all its targets.
void Renderer::resize(int width, int height) {
    windowTargets_ = RenderTargets(width, height);
}

void Renderer::bindTargets(const RenderTargets& targets) const {
    targets.bindOutput();
    reef::gl::setViewport(targets.bounds());
    reef::gl::loadWindowMatrices(reef::Vec2i(targets.width(), targets.height()));
    glDisable(GL_CULL_FACE);
    reef::gl::setDepthTest(false);
    reef::gl::setDepthWrite(false);
}

// Only a new, in-range selection swaps the map. With 3 maps, selection 2 makes map 2 current, and
// a later selection of 7 or -1 keeps map 2. Comparing with the last index skips the texture copy
// on frames where the selection did not change.
void Renderer::selectNormalMap(const ModelShadingOptions& shading) {
    const int selection = shading.normalMapSelection;
    if (selection != lastNormalMapIndex_ && selection >= 0 &&
        selection < static_cast<int>(normalMaps_.size())) {
        lastNormalMapIndex_ = selection;
        currentNormalMap_ = normalMaps_[static_cast<size_t>(selection)];
    }
}

// The tentacles' indices are chosen for this target set's height, so a still gets them for its own
// size; when indicesFor gives none, no coarser list is set this frame.
void Renderer::uploadModel(const FrameInputs& frame, const RenderTargets& targets) {
    modelBuffers_.upload(frame.model, frame.options.view);
    if (frame.options.detail.tentacleDetail == ModelDetailOptions::kAdaptive) {
        if (const std::vector<uint32_t>* indices =
                tentacleDetail_.indicesFor(frame.model, frame.camera, targets.height())) {
            modelBuffers_.drawTentaclesThrough(*indices, tentacleDetail_.listRevision());
        }
    }
}

void Renderer::renderAmbientOcclusion(const FrameInputs& frame, RenderTargets& targets) {
    // With no noise images the pass gets an empty texture.
    occlusionPass_.render(frame.options.occlusion, frame, targets, modelBuffers_,
                          noiseTextures_.empty() ? reef::gl::Texture() : noiseTextures_.front());
}

void Renderer::drawModel(const FrameInputs& frame, const RenderTargets& targets) {
    // Subsurface shading wins over ModelShadingPass whenever the pass says it shades with these
    // options.
    if (subsurfacePass_.shadesWith(frame.options.subsurface)) {
        subsurfacePass_.draw(frame.options.subsurface, frame, targets, modelBuffers_);
    } else {
        modelShadingPass_.draw(frame.options.shading, targets, modelBuffers_, noiseTexture_,
                               currentNormalMap_);
    }
}

void Renderer::drawBloom(const FrameInputs& frame, const RenderTargets& targets) {
    // Without the bloom's program or targets the model is still drawn, only without its glow.
    if (!bloomPass_.glowsInto(targets)) {
        drawModel(frame, targets);
        return;
    }
    bloomPass_.draw(
        targets, [&] { drawModel(frame, targets); }, [&] { modelBuffers_.drawShown(); });
}

// The model is uploaded first, because the occlusion pre-pass draws from modelBuffers_. The
// targets are bound before any pass draws. The pre-pass runs only when subsurface shading is on.
void Renderer::prepare(const FrameInputs& frame, RenderTargets& targets) {
    uploadModel(frame, targets);
    selectNormalMap(frame.options.shading);
    bindTargets(targets);
    gradientPass_.render(frame.gradient, targets);
    if (frame.options.subsurface.useSss) {
        renderAmbientOcclusion(frame, targets);
    }
}

void Renderer::draw(const FrameInputs& frame, RenderTargets& targets) {
    bindTargets(targets);
    // The clear's depth writes are off again when the frame ends.
    PassState frameState;
    if (frame.transparentBackground) {
        frameState.clear(reef::ColorA(0, 0, 0, 0), true);
    } else {
        // The backdrop covers every pixel with opaque colour: a colour clear
        // before it would be work thrown away.
        frameState.clearDepth();
        // The backdrop is drawn before the scene state, so it draws with depth test and culling
        // off, as bindTargets left them.
        backgroundPass_.drawBackdrop(frame.options.background, targets, noiseTexture_);
    }
    {
        // The inner scope ends the scene state before the debug images, which draw over the whole
        // frame in the state bindTargets left.
        PassState scene;
        scene.scene(frame.camera);
        // The light is placed before anything lit is drawn, so the markers, model, floor and ball
        // all see it.
        backgroundPass_.placeLight(frame.lights);
        if (frame.options.background.showLightMarkers) {
            backgroundPass_.drawLightMarkers(frame.lights);
        }
        if (frame.options.bloom.viewBloom) {
            drawBloom(frame, targets);
        } else {
            drawModel(frame, targets);
        }
        // Called whether or not the floor is shown, before the debug meshes and the ball.
        backgroundPass_.useFloorMaterial();
        if (frame.options.background.showFloor) {
            backgroundPass_.drawFloor();
        }
        drawModelDebug(frame.model, frame.options.view, modelBuffers_);
        if (frame.options.background.showBall) {
            backgroundPass_.drawBall(frame.model.ballPosition());
        }
        if (frame.options.capsules.viewCapsules) {
            capsulesPass_.draw(frame.model);
        }
    }
    debugImagesPass_.draw(frame.options.debugImages, targets);
}

}  // namespace thalorin::render
