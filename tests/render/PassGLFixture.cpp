/*
 * Gives the pass tests an asset loader over the source tree, a record of the GL state the passes
 * touch, and a fixture that binds the target set as a frame would. SetUp builds the small model,
 * camera, lights and targets, binds the output under window matrices, and clears it. It then binds
 * a 1 x 1 texture on units 0 to 2 and sets a blend function and scissor box, so a pass that resets
 * to GL's defaults shows in a GlStateSnapshot compared before and after it. TearDown undoes this
 * in reverse before GlTest's own tear-down. Snapshots are compared through describe(), so a field
 * left out of that text is never compared.
 */
#include "tests/render/PassGLFixture.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "framework/app/Exceptions.h"
#include "framework/gl/State.h"
#include "render/ProgramLoader.h"
#include "tests/support/GlTestUtil.h"

namespace thalorin::test {

std::string sourceAssetDirectory() {
    // THALORIN_SOURCE_DIR comes from the build; the trailing slash lets callers append a relative
    // path directly, as in "noise/".
    return std::string(THALORIN_SOURCE_DIR) + "/assets/";
}

reef::DataSourceRef loadSourceAsset(const std::string& relativePath) {
    const std::string path = sourceAssetDirectory() + relativePath;
    // The exception carries the relative path, not the full one, so a failed lookup reads as
    // "shaders/absent_frag.glsl".
    if (!std::filesystem::exists(path)) {
        throw reef::app::AssetLoadExc(relativePath);
    }
    return std::make_shared<reef::DataSourcePath>(path);
}

namespace {

bool enabled(GLenum capability) {
    return glIsEnabled(capability) == GL_TRUE;
}

int integer(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// Meant for four-value queries such as GL_VIEWPORT and GL_SCISSOR_BOX (x, y, width, height); a
// one-value name would fill only the first slot and leave the rest 0.
std::array<int, 4> integers(GLenum name) {
    GLint values[4] = {0, 0, 0, 0};
    glGetIntegerv(name, values);
    return {values[0], values[1], values[2], values[3]};
}

template <typename Array>
std::string joined(const Array& values) {
    std::ostringstream text;
    // Each value is followed by a space, the last one too; bools print as 0 or 1.
    for (const auto& value : values) {
        text << value << ' ';
    }
    return text.str();
}

}  // namespace

GlStateSnapshot GlStateSnapshot::take() {
    GlStateSnapshot s;
    s.cullFace = enabled(GL_CULL_FACE);
    s.depthTest = enabled(GL_DEPTH_TEST);
    s.blend = enabled(GL_BLEND);
    s.scissorTest = enabled(GL_SCISSOR_TEST);
    GLboolean depthWrite = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    s.depthWrite = depthWrite == GL_TRUE;
    GLboolean colorWrite[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    glGetBooleanv(GL_COLOR_WRITEMASK, colorWrite);
    for (int i = 0; i < 4; ++i) {
        s.colorWrite[i] = colorWrite[i] == GL_TRUE;
    }
    // RGB and alpha factors are read separately, so a change made with glBlendFuncSeparate shows
    // even when the RGB pair is unchanged.
    s.blendFunction = {integer(GL_BLEND_SRC_RGB), integer(GL_BLEND_DST_RGB),
                       integer(GL_BLEND_SRC_ALPHA), integer(GL_BLEND_DST_ALPHA)};
    s.viewport = integers(GL_VIEWPORT);
    s.scissorBox = integers(GL_SCISSOR_BOX);
    s.framebuffer = integer(GL_FRAMEBUFFER_BINDING_EXT);
    s.program = integer(GL_CURRENT_PROGRAM);
    s.activeTexture = integer(GL_ACTIVE_TEXTURE);
    s.matrixMode = integer(GL_MATRIX_MODE);
    s.projectionDepth = integer(GL_PROJECTION_STACK_DEPTH);
    s.modelViewDepth = integer(GL_MODELVIEW_STACK_DEPTH);
    // A unit's binding can only be read while that unit is active. The unit saved above is made
    // active again after the loop, so taking a snapshot does not change the state it records.
    for (int unit = 0; unit < 3; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        s.textures[unit] = integer(GL_TEXTURE_BINDING_2D);
    }
    glActiveTexture(static_cast<GLenum>(s.activeTexture));
    GLint heightArray = GL_FALSE;
    // Whether the vertex attribute array at the shared height location is enabled; the query
    // writes a GLint, not a GLboolean.
    glGetVertexAttribiv(render::kHeightAttribLocation, GL_VERTEX_ATTRIB_ARRAY_ENABLED,
                        &heightArray);
    s.heightArray = heightArray != GL_FALSE;
    return s;
}

std::string GlStateSnapshot::describe() const {
    std::ostringstream text;
    text << "culling " << cullFace << "\ndepth test " << depthTest << "\nblending " << blend
         << "\nscissor test " << scissorTest << "\ndepth writes " << depthWrite
         << "\ncolour writes " << joined(colorWrite) << "\nblend function "
         << joined(blendFunction) << "\nviewport " << joined(viewport) << "\nscissor box "
         << joined(scissorBox) << "\nframebuffer " << framebuffer << "\nprogram " << program
         << "\nactive texture " << activeTexture << "\nmatrix mode " << matrixMode
         << "\nmatrix stacks " << projectionDepth << ' ' << modelViewDepth << "\ntextures "
         << joined(textures) << "\nheight array " << heightArray << '\n';
    return text.str();
}

void expectColor(const std::array<int, 4>& actual, const std::array<int, 3>& expected,
                 int tolerance) {
    // Alpha is not compared. With tolerance 2, an actual 130 passes for 128 and 131 fails.
    for (int k = 0; k < 3; ++k) {
        EXPECT_LE(std::abs(actual[k] - expected[k]), tolerance)
            << "channel " << k << ": " << actual[k] << " for " << expected[k];
    }
}

void PassGLTest::SetUp() {
    GlTest::SetUp();
    // Few segments and a single tentacle line keep the model small; rebuildModel applies these
    // settings.
    look.shape.radialSegments = 8;
    look.shape.heightSegments = 4;
    look.tentacles.inLine = 1;
    look.tentacles.lines = 1;
    look.tentacles.contacts = false;
    rebuildModel();
    // 60-degree view of a kPassSize square, near plane 10, far plane 2000; the eye is 500 units in
    // front at height 100 and looks level at the body.
    camera = reef::CameraPersp(kPassSize, kPassSize, 60.0f, 10.0f, 2000.0f);
    camera.lookAt(reef::Vec3f(0, 100, 500), reef::Vec3f(0, 100, 0));
    lights = render::lightRigAt(0);

    reef::gl::Fbo::Format format;
    format.depthBufferAsTexture = false;
    output = reef::gl::Fbo(kPassSize, kPassSize, format);
    targets = render::RenderTargets(kPassSize, kPassSize, output);
    // Saved before the targets change it, for TearDown to put back.
    savedViewport_ = reef::gl::getViewport();
    targets.bindOutput();
    reef::gl::setViewport(targets.bounds());
    // Paired with popMatrices in TearDown.
    reef::gl::pushMatrices();
    reef::gl::loadWindowMatrices(reef::Vec2i(kPassSize, kPassSize));
    glDisable(GL_CULL_FACE);
    reef::gl::setDepthTest(false);
    reef::gl::setDepthWrite(false);
    // Culling, depth test and depth writes are already off here, as the renderer has them at the
    // start of a frame.
    clearOutput(reef::ColorA(0, 0, 0, 1));

    // State unlike GL's defaults, so that "as found" differs from "reset":
    // a texture on each unit the passes use, and a blend function and
    // scissor box that are not in force.
    const uint8_t texel[] = {10, 20, 30};
    // One texture bound on all three units; TearDown unbinds it from each unit before deleting it.
    glGenTextures(1, &foundTexture_);
    glBindTexture(GL_TEXTURE_2D, foundTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texel);
    for (GLenum unit = 0; unit < 3; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, foundTexture_);
    }
    glActiveTexture(GL_TEXTURE0);
    // The blend function is changed but blending stays disabled, and the scissor box likewise
    // stays unused.
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);
    glScissor(1, 2, 3, 4);
}

void PassGLTest::TearDown() {
    for (GLenum unit = 0; unit < 3; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glDeleteTextures(1, &foundTexture_);
    // These are GL's defaults, not the values in force before SetUp.
    glBlendFunc(GL_ONE, GL_ZERO);
    // The full window of the GL test environment, GL's default box for that window.
    glScissor(0, 0, reef::test::kGlTestWindowWidth, reef::test::kGlTestWindowHeight);
    reef::gl::popMatrices();
    reef::gl::Fbo::unbindFramebuffer();
    reef::gl::setViewport(savedViewport_);
    GlTest::TearDown();
}

void PassGLTest::rebuildModel() {
    // The buffers are uploaded again so that GL draws the rebuilt model, not the previous one.
    model.rebuild(look);
    buffers.upload(model, render::ModelViewOptions());
}

std::array<int, 4> PassGLTest::pixel(int x, int y) const {
    const std::array<uint8_t, 4> rgba = reef::test::readPixel(x, y);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

void PassGLTest::clearOutput(const reef::ColorA& color) const {
    GLboolean depthWrite = GL_FALSE;
    // The depth write mask is read first and set back after the clear, so the clear cannot leave
    // depth writes changed for the pass under test.
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
    reef::gl::clear(color, true);
    glDepthMask(depthWrite);
}

}  // namespace thalorin::test
