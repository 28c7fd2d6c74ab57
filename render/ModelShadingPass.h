#pragma once
// The model lit without subsurface shading (ModelShadingOptions): program
// "bumpGrad" with the chosen normal map (unit 2), or "phong" without it. Both
// read the noise texture (unit 0), the gradient strip (unit 1), the model's
// material and light 0; Phong the first three lights. Without the program
// chosen the model is drawn in fixed-function state.
//
// Draws under the scene camera and the state in force; leaves the program,
// the texture units and the height array as it found them, and the material
// changed.

#include "framework/gl/GlslProg.h"
#include "framework/gl/Material.h"
#include "framework/gl/Texture.h"
#include "model/AnemoneModel.h"
#include "render/ModelBuffers.h"
#include "render/ProgramLoader.h"
#include "render/RenderOptions.h"
#include "render/RenderTargets.h"

namespace thalorin::render {

class ModelShadingPass {
public:
    // Compiles both programs; throws what loadProgram throws.
    void load(const AssetLoader& loadAsset);
    // The model's shown parts from `buffers`. An empty `noise` or `normalMap`
    // is not bound.
    void draw(const ModelShadingOptions& options, const RenderTargets& targets,
              const ModelBuffers& buffers, const reef::gl::Texture& noise,
              const reef::gl::Texture& normalMap) const;

private:
    reef::gl::GlslProg phong_;
    reef::gl::GlslProg bumpGradient_;
    reef::gl::Material material_{reef::ColorA(0, 0.05f, 0.05f, 1), reef::ColorA(0.4f, 0.5f, 0.5f, 1),
                                 reef::ColorA(0, 0, 0, 1), 0.0f};
};

}  // namespace thalorin::render
