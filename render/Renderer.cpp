// The renderer's resources, its target sets and the frame: the list of pass
// calls, each pass in a file of its own (see render/Renderer.h).

#include "render/Renderer.h"

#include <epoxy/gl.h>

#include "framework/gl/State.h"
#include "render/ModelDebugView.h"
#include "render/NoiseTexture.h"
#include "render/SceneState.h"

namespace thalorin {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

std::vector<std::string> Renderer::load(const AssetLoader& loadAsset,
                                        const AssetPathResolver& resolveAsset) {
    glEnable(GL_RESCALE_NORMAL);
    programs_.blur = loadProgram(loadAsset, "blur");
    programs_.phong = loadProgram(loadAsset, "phong");
    programs_.bumpGrad = loadProgram(loadAsset, "bumpGrad");
    programs_.normalDepth = loadProgram(loadAsset, "normaldepth");
    programs_.ssao = loadProgram(loadAsset, "ssao");
    programs_.sss = loadProgram(loadAsset, "sss");
    heightAttribLocation_ = programs_.phong.getAttribLocation("in_height");
    std::vector<std::string> skipped =
        loadTextureDirectory(resolveAsset, "normalMaps/", normalMaps_, normalMapNames_, GL_REPEAT);
    std::vector<std::string> noiseNames;  // the passes take the noise textures by position
    for (std::string& line :
         loadTextureDirectory(resolveAsset, "noise/", noiseTextures_, noiseNames, GL_REPEAT)) {
        skipped.push_back(std::move(line));
    }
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

void Renderer::resize(int width, int height) {
    windowTargets_ = RenderTargets(width, height);
}

void Renderer::bindTargets(const RenderTargets& targets) const {
    targets.bindOutput();
    reef::gl::setViewport(targets.bounds());
    reef::gl::loadWindowMatrices(reef::Vec2i(targets.width(), targets.height()));
}

void Renderer::selectNormalMap() {
    const int selection = options_.shading.normalMapSelection;
    if (selection != lastNormalMapIndex_ && selection >= 0 &&
        selection < static_cast<int>(normalMaps_.size())) {
        lastNormalMapIndex_ = selection;
        currentNormalMap_ = normalMaps_[static_cast<size_t>(selection)];
    }
}

void Renderer::uploadModel(const FrameInputs& frame, const RenderTargets& targets) {
    modelBuffers_.upload(frame.model);
    if (options_.detail.tentacleDetail == ModelDetailOptions::kAdaptive) {
        if (const std::vector<uint32_t>* indices =
                tentacleDetail_.indicesFor(frame.model, frame.camera, targets.height())) {
            modelBuffers_.drawTentaclesThrough(*indices, tentacleDetail_.listRevision());
        }
    }
}

void Renderer::drawModelMeshes(const AnemoneModel& model, bool withHeights) const {
    const int heights = withHeights ? heightAttribLocation_ : -1;
    if (model.viewModel) {
        modelBuffers_.draw(ModelBuffers::Part::Body, heights);
    }
    if (model.viewHair) {
        modelBuffers_.draw(ModelBuffers::Part::Tentacles, heights);
    }
}

void Renderer::prepare(const FrameInputs& frame, RenderTargets& targets) {
    uploadModel(frame, targets);
    selectNormalMap();
    bindTargets(targets);
    renderGradient(frame.model, targets);
    if (options_.subsurface.useSss) {
        renderAmbientOcclusion(frame, targets);
    }
}

void Renderer::draw(const FrameInputs& frame, RenderTargets& targets) {
    bindTargets(targets);
    if (frame.transparentBackground) {
        reef::gl::clear(reef::ColorA(0, 0, 0, 0), true);
    } else {
        // The background quad covers every pixel with opaque colour: a colour
        // clear before it would be work thrown away.
        reef::gl::clearDepth();
        drawBackground(targets);
    }
    {
        const SceneState scene(frame.camera);
        placeLight(frame.lights);
        if (options_.background.showLightMarkers) {
            drawLightMarkers(frame.lights);
        }
        if (options_.bloom.viewBloom) {
            drawBloom(frame, targets);
        } else {
            drawModel(frame, targets);
        }
        drawFloor();
        drawModelDebug(frame.model, modelBuffers_);
        if (options_.background.showBall) {
            drawBall(frame.model);
        }
        if (options_.capsules.viewCapsules) {
            drawCapsules(frame.model);
        }
    }
    drawDebugImages(targets);
}

}  // namespace thalorin
