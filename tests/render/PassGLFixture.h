#pragma once
// What the pass tests draw with, without the application: a 64 x 64 target
// set drawing into an output of its own, bound as the renderer binds its
// targets at the start of a frame (output, viewport, window matrices;
// culling, depth test and depth writes off); a small model in its buffers
// with a camera on it; and a snapshot of the GL state a pass must leave as
// it found it.

#include <epoxy/gl.h>

#include <array>
#include <string>

#include "framework/Camera.h"
#include "framework/DataSource.h"
#include "framework/gl/Fbo.h"
#include "model/AnemoneModel.h"
#include "render/FrameInputs.h"
#include "render/ModelBuffers.h"
#include "render/RenderTargets.h"
#include "tests/support/GlTestEnvironment.h"

namespace thalorin::test {

constexpr int kPassSize = 64;

// The application's loadAsset over the source tree's asset directory.
reef::DataSourceRef loadSourceAsset(const std::string& relativePath);
// The source tree's asset directory, with its trailing slash.
std::string sourceAssetDirectory();

// Each of RGB within `tolerance` of `expected`.
void expectColor(const std::array<int, 4>& actual, const std::array<int, 3>& expected,
                 int tolerance);

// The GL state the passes scope (render/PassState.h).
struct GlStateSnapshot {
    static GlStateSnapshot take();
    bool operator==(const GlStateSnapshot& other) const { return describe() == other.describe(); }
    // One line a field, for a failure message.
    std::string describe() const;

    bool cullFace = false, depthTest = false, blend = false, scissorTest = false;
    bool depthWrite = false;
    std::array<bool, 4> colorWrite{};
    std::array<int, 4> blendFunction{}, viewport{}, scissorBox{};
    int framebuffer = 0, program = 0, activeTexture = 0, matrixMode = 0;
    int projectionDepth = 0, modelViewDepth = 0;
    std::array<int, 3> textures{};  // 2-D bindings of units 0 to 2
    bool heightArray = false;
};

class PassGLTest : public GlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // RGBA of the output at (x, y), rows from the bottom.
    std::array<int, 4> pixel(int x, int y) const;
    // The output cleared to `color`, its depth to 1.
    void clearOutput(const reef::ColorA& color) const;
    render::FrameInputs frame() {
        return render::FrameInputs{model, look.gradient, renderOptions, camera, lights};
    }
    // The model rebuilt from `look` and sent to the buffers, after a test changed it.
    void rebuildModel();

    // A body of few segments and one tentacle, standing at the origin.
    model::AnemoneModel model;
    model::AnemoneSettings look;
    // What the frame says, for the passes that read FrameInputs.
    render::RenderOptions renderOptions;
    render::ModelBuffers buffers;
    // On the body's middle from its front, filling most of the output.
    reef::CameraPersp camera;
    render::LightRig lights;
    reef::gl::Fbo output;
    render::RenderTargets targets;

private:
    reef::Area savedViewport_;
    GLuint foundTexture_ = 0;
};

}  // namespace thalorin::test
