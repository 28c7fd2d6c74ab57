// The six shader programs of the asset directory: they compile and link,
// "in_height" sits at the shared location, every uniform the passes set is
// active; the loader's resolution order and error reports; and small renders
// that check what the programs compute (gradient by height, occlusion in a
// crease, the occlusion image's upside-down orientation).
//
// Renders are 64 x 64 into an Fbo under identity matrices, so vertex
// positions are clip coordinates; the quad lies at z = -0.5, in front of the
// eye-space origin.

#include "render/ProgramLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/Exceptions.h"
#include "framework/gl/Fbo.h"
#include "framework/gl/GlslProgCompileExc.h"
#include "framework/gl/State.h"
#include "framework/gl/Texture.h"
#include "render/RenderOptions.h"
#include "render/TextureDirectory.h"
#include "tests/render/PassGLFixture.h"
#include "tests/support/GlTestEnvironment.h"
#include "tests/support/GlTestUtil.h"
#include "tests/support/TestImages.h"

namespace thalorin::test {
namespace {

using reef::gl::Fbo;
using reef::gl::GlslProg;
using reef::gl::Texture;

// One pixel of the bound framebuffer as ints, so that failures print numbers.
std::array<int, 4> pixel(int x, int y) {
    const std::array<uint8_t, 4> rgba = reef::test::readPixel(x, y);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// Built during static initialisation; sourceAssetDirectory only joins strings, so no GL context is
// needed yet.
const std::string kAssets = test::sourceAssetDirectory();
// Missing files throw AssetLoadExc with the relative path, which the tests below compare.
const render::AssetLoader loadAsset = test::loadSourceAsset;

// GL_INFO_LOG_LENGTH counts the terminating zero. The zero-filled buffer is one larger, so the log
// is terminated even when GL writes nothing; with no log, *log becomes empty.
bool linked(const GlslProg& prog, std::string* log) {
    GLint status = GL_FALSE;
    glGetProgramiv(prog.getHandle(), GL_LINK_STATUS, &status);
    GLint length = 0;
    glGetProgramiv(prog.getHandle(), GL_INFO_LOG_LENGTH, &length);
    std::vector<GLchar> buffer(static_cast<size_t>(length) + 1, '\0');
    if (length > 0) {
        glGetProgramInfoLog(prog.getHandle(), length, nullptr, buffer.data());
    }
    *log = buffer.data();
    return status == GL_TRUE;
}

class ShaderProgramsGLTest : public GlTest {};

// For each program, "height" says whether in_height must sit at kHeightAttribLocation; programs
// without it must report -1 for it.
TEST_F(ShaderProgramsGLTest, AllSixLinkWithEveryUniformThePassesSet) {
    const struct {
        const char* name;
        bool height;  // takes "in_height"
        std::vector<const char*> uniforms;
    } cases[] = {
        {"blur", false, {"tex0", "sampleOffset"}},
        {"phong", true, {"tex0", "tex1", "texAlpha", "numLights"}},
        {"bumpGrad", true, {"tex0", "tex1", "tex2", "texAlpha"}},
        {"normaldepth", false, {"farPlane"}},
        {"ssao",
         false,
         {"normalMap", "rnm", "finalStrength", "totalStrength", "strength", "offset", "falloff",
          "sampleRadius"}},
        {"sss",
         true,
         {"lightPosition", "lightColor", "cameraPosition", "depthMap", "colorTex", "power", "scale",
          "distortion", "ambient", "shininess", "viewport", "diffuse", "kC", "kL", "kQ",
          "specScale"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GlslProg prog = render::loadProgram(loadAsset, c.name);
        ASSERT_TRUE(prog);
        std::string log;
        EXPECT_TRUE(linked(prog, &log)) << log;
        EXPECT_EQ(prog.getAttribLocation("in_height"),
                  c.height ? static_cast<GLint>(render::kHeightAttribLocation) : -1);
        for (const char* uniform : c.uniforms) {
            // -1 means the name is not an active uniform; the linker drops uniforms the shader
            // never uses, so this also shows each one takes part.
            EXPECT_NE(prog.getUniformLocation(uniform), -1) << uniform;
        }
    }
}

// The recording loader logs each path it is asked for, in order, and then defers to the real
// loader.
TEST_F(ShaderProgramsGLTest, LoaderResolvesTheFragmentFileFirst) {
    std::vector<std::string> asked;
    const render::AssetLoader recording = [&](const std::string& path) {
        asked.push_back(path);
        return loadAsset(path);
    };

    render::loadProgram(recording, "phong");
    // Fragment before vertex, and the chunk that phong includes only after both stage files.
    EXPECT_EQ(asked, (std::vector<std::string>{"shaders/phong_frag.glsl", "shaders/phong_vert.glsl",
                                               "shaders/lighting.glsl"}));

    asked.clear();
    // The fragment file is asked for first and is missing, so its exception ends the load before
    // the vertex file is asked for.
    try {
        render::loadProgram(recording, "absent");
        ADD_FAILURE() << "no exception";
    } catch (const reef::app::AssetLoadExc& e) {
        EXPECT_STREQ(e.what(), "shaders/absent_frag.glsl");
    }
    EXPECT_EQ(asked, std::vector<std::string>{"shaders/absent_frag.glsl"});
}

// The two sources of program "x" and any chunks in a temporary directory,
// and a loader that finds "shaders/x_vert.glsl", "shaders/x_frag.glsl" and
// "shaders/<chunk>" there.
class ProgramSources {
public:
    ProgramSources(const std::string& vertex, const std::string& fragment,
                   const std::vector<std::pair<std::string, std::string>>& chunks = {}) {
        // Files are stored under flat names; the loader below maps "shaders/x" onto "shaders_x".
        dir_.write("shaders_x_vert.glsl", {vertex.begin(), vertex.end()});
        dir_.write("shaders_x_frag.glsl", {fragment.begin(), fragment.end()});
        for (const auto& [name, text] : chunks) {
            dir_.write("shaders_" + name, {text.begin(), text.end()});
        }
    }
    render::AssetLoader loader() const {
        // The loader refers to this object, so it works only while the ProgramSources lives.
        return [this](const std::string& path) -> reef::DataSourceRef {
            std::string flat = path;
            // Only the first '/' is replaced: "shaders/x_vert.glsl" becomes "shaders_x_vert.glsl".
            flat[flat.find('/')] = '_';
            const std::string full = dir_.path() + "/" + flat;
            if (!std::filesystem::exists(full)) {
                // Thrown with the asked path, like loadSourceAsset, so a missing chunk reads as
                // "shaders/absent.glsl".
                throw reef::app::AssetLoadExc(path);
            }
            return std::make_shared<reef::DataSourcePath>(full);
        };
    }

private:
    reef::test::TempDir dir_;
};

TEST_F(ShaderProgramsGLTest, CompileErrorNamesTheStage) {
    // ftransform is the compatibility-profile transform, so this stage needs no uniforms.
    const std::string good = "void main() { gl_Position = ftransform(); }\n";
    const std::string goodFragment = "void main() { gl_FragColor = vec4(1.0); }\n";
    const std::string broken = "void main() { this is not GLSL }\n";
    const struct {
        const char* name;
        std::string vertex, fragment;
        const char* prefix;
    } cases[] = {
        {"broken vertex", broken, goodFragment, "VERTEX: "},
        {"broken fragment", good, broken, "FRAGMENT: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramSources sources(c.vertex, c.fragment);
        try {
            render::loadProgram(sources.loader(), "x");
            ADD_FAILURE() << "no exception";
        } catch (const reef::gl::GlslProgCompileExc& e) {
            // rfind(prefix, 0) returns 0 only if what() starts with the prefix.
            EXPECT_EQ(std::string(e.what()).rfind(c.prefix, 0), 0u) << e.what();
        }
    }
}

// Stages that compile but do not link, as a shader cut short after its
// declarations does: reported in one line naming both files.
TEST_F(ShaderProgramsGLTest, LinkFailureIsReportedOnOneLine) {
    // The fragment stage declares a sampler and a varying but has no main, so it compiles yet
    // cannot link.
    const ProgramSources sources("void main() { gl_Position = ftransform(); }\n",
                                 "uniform sampler2D tex;\nvarying vec2 uv;\n");
    try {
        render::loadProgram(sources.loader(), "x");
        ADD_FAILURE() << "no exception";
    } catch (const reef::gl::GlslProgCompileExc& e) {
        // Caught before the general exception, so a compile error cannot pass for the link report.
        ADD_FAILURE() << "reported as a compile error: " << e.what();
    } catch (const reef::Exception& e) {
        const std::string what = e.what();
        // The prefix alone is 48 characters: "LINK: " is 6, each path 19, and the separators ", "
        // and ": " 2 each.
        EXPECT_EQ(what.rfind("LINK: shaders/x_vert.glsl, shaders/x_frag.glsl: ", 0), 0u) << what;
        // The driver's log must be folded into one line.
        EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        // With the 48-character prefix, a length over 50 needs at least 3 characters of driver
        // log.
        EXPECT_GT(what.size(), 50u) << "no log in " << what;
    }
}

// A stage's compile error counts the stage's own lines past a chunk, and a
// chunk's error its own lines in source string 1.
TEST_F(ShaderProgramsGLTest, CompileErrorsCountTheLinesOfTheirOwnFile) {
    const std::string vertex = "void main() { gl_Position = ftransform(); }\n";
    const std::string chunk = "// two lines\nvec4 shade() { return vec4(1.0); }\n";
    const struct {
        const char* name;
        std::string fragment, chunk;
        const char* where;  // the driver's "<source string>:<line>("
    } cases[] = {
        {"in the stage, past the chunk",
         "#version 120\n#pragma include \"c.glsl\"\n\nvoid main() { this is not GLSL }\n", chunk,
         "0:4("},
        {"in the chunk", "#version 120\n#pragma include \"c.glsl\"\nvoid main() {}\n",
         "// two lines\nvec4 shade() { this is not GLSL }\n", "1:2("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramSources sources(vertex, c.fragment, {{"c.glsl", c.chunk}});
        try {
            render::loadProgram(sources.loader(), "x");
            ADD_FAILURE() << "no exception";
        } catch (const reef::gl::GlslProgCompileExc& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
}

// Include errors name the including file and its 1-based line; e.what() must match exactly.
TEST_F(ShaderProgramsGLTest, IncludeLinesThatCannotBeMetAreReportedWithTheirPlace) {
    const std::string vertex = "void main() { gl_Position = ftransform(); }\n";
    const struct {
        const char* name;
        std::string fragment;
        std::vector<std::pair<std::string, std::string>> chunks;
        const char* message;
    } cases[] = {
        {"no quotes", "#version 120\n#pragma include lighting.glsl\nvoid main() {}\n", {},
         "shaders/x_frag.glsl:2: #pragma include needs a chunk name in quotes"},
        {"empty name", "#pragma include \"\"\nvoid main() {}\n", {},
         "shaders/x_frag.glsl:1: #pragma include needs a chunk name in quotes"},
        {"a chunk taking in another",
         "#pragma include \"a.glsl\"\nvoid main() {}\n",
         {{"a.glsl", "// a\n  #pragma include \"b.glsl\"\n"}, {"b.glsl", "// b\n"}},
         "shaders/a.glsl:2: a chunk takes in no other chunk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramSources sources(vertex, c.fragment, c.chunks);
        try {
            render::loadProgram(sources.loader(), "x");
            ADD_FAILURE() << "no exception";
        } catch (const reef::Exception& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }

    // A well-formed include of a missing chunk lets the loader's own AssetLoadExc through, with
    // the chunk's path under shaders/.
    const ProgramSources missing(vertex, "#pragma include \"absent.glsl\"\nvoid main() {}\n");
    try {
        render::loadProgram(missing.loader(), "x");
        ADD_FAILURE() << "no exception";
    } catch (const reef::app::AssetLoadExc& e) {
        EXPECT_STREQ(e.what(), "shaders/absent.glsl");
    }
}

// ---------------------------------------------------------------------------
// Renders
// ---------------------------------------------------------------------------

constexpr int kSize = 64;

// SetUp saves the viewport, binds the 64 x 64 target and pushes matrices, then loads identity in
// both stacks. TearDown unbinds the program and the textures on units 0 to 2, then undoes SetUp in
// reverse order.
class ShaderRenderGLTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        target_ = Fbo(kSize, kSize);
        // Saved before setViewport replaces it, for TearDown to restore.
        saved_ = reef::gl::getViewport();
        reef::gl::setViewport(target_.getBounds());
        target_.bindFramebuffer();
        reef::gl::pushMatrices();
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        reef::gl::clear();
        reef::gl::setDepthTest(false);
    }

    void TearDown() override {
        // Tests leave a program and textures on units 0 to 2 bound; these are cleared before the
        // matrices and framebuffer go back.
        GlslProg::unbind();
        for (GLuint unit = 0; unit < 3; ++unit) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        glActiveTexture(GL_TEXTURE0);
        reef::gl::popMatrices();
        Fbo::unbindFramebuffer();
        reef::gl::setViewport(saved_);
        GlTest::TearDown();
    }

    // A quad over the whole target at z = -0.5 facing the viewer, with the
    // height running from 0 at the left edge to 1 at the right.
    static void drawQuad() {
        // Counter-clockwise from the bottom left, so the front face turns to the viewer.
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        glBegin(GL_QUADS);
        for (const auto& corner : corners) {
            // Height is (x + 1) / 2: 0 at x = -1 and 1 at x = 1. Pixel column 2 lies at about 0.04
            // and column 61 at about 0.96.
            glVertexAttrib1f(render::kHeightAttribLocation, (corner[0] + 1) / 2);
            glNormal3f(0, 0, 1);
            // The same mapping gives texture coordinates, with v running from 0 at the bottom edge
            // to 1 at the top.
            glMultiTexCoord2f(GL_TEXTURE0, (corner[0] + 1) / 2, (corner[1] + 1) / 2);
            glVertex3f(corner[0], corner[1], -0.5f);
        }
        glEnd();
    }

    // A 2 x 1 gradient: red at the start (height 0), blue at the end.
    static Texture redToBlueGradient() {
        // Texel centres sit at s = 0.25 and s = 0.75. With clamping and linear filtering, every s
        // below 0.25 is pure red and every s above 0.75 pure blue.
        const uint8_t texels[] = {255, 0, 0, 0, 0, 255};
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 2, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
        return Texture(GL_TEXTURE_2D, id, 2, 1);
    }

    // A kSize x kSize luminance texture: `bottom` in rows 0 .. kSize/2 - 1
    // (texture coordinate v < 0.5), `top` above.
    static Texture halves(uint8_t bottom, uint8_t top) {
        reef::Channel8u channel(kSize, kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Row y < 32 is where v < 0.5, the bottom half of the quad when sampled with
                // drawQuad's coordinates.
                channel.setValue(x, y, y < kSize / 2 ? bottom : top);
            }
        }
        return Texture(channel, Texture::Format());
    }

    // Fixed-function light 0 in front of the quad, a white material.
    static void setLightAndMaterial() {
        // w = 1 makes light 0 positional, 5 units in front of the origin. The modelview is
        // identity, so this is also its eye-space place.
        const GLfloat position[] = {0, 0, 5, 1};
        const GLfloat white[] = {1, 1, 1, 1};
        const GLfloat black[] = {0, 0, 0, 1};
        glLightfv(GL_LIGHT0, GL_POSITION, position);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
        glLightfv(GL_LIGHT0, GL_AMBIENT, black);
        glLightfv(GL_LIGHT0, GL_SPECULAR, black);
        glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
        glMaterialfv(GL_FRONT, GL_AMBIENT, black);
        glMaterialfv(GL_FRONT, GL_SPECULAR, black);
        glMaterialf(GL_FRONT, GL_SHININESS, 0);
    }

    // The subsurface pass's defaults; white lights at z = lightZ, in front of
    // the quad (z > -0.5) or behind it.
    static void setSssUniforms(const GlslProg& prog, float lightZ) {
        const render::SubsurfaceOptions o;
        // Three lights, spread 0.5 apart along x, all at the same z.
        const reef::Vec3f positions[3] = {{0, 0, lightZ}, {0.5f, 0, lightZ}, {-0.5f, 0, lightZ}};
        const reef::Vec3f colors[3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
        prog.uniform("lightPosition", positions, 3);
        prog.uniform("lightColor", colors, 3);
        prog.uniform("cameraPosition", reef::Vec3f(0, 0, 10));
        // The occlusion image goes on unit 0 and the gradient on unit 1; the tests bind them
        // there.
        prog.uniform("depthMap", 0);
        prog.uniform("colorTex", 1);
        prog.uniform("power", o.power);
        prog.uniform("scale", o.scale);
        prog.uniform("distortion", o.distortion);
        prog.uniform("ambient", o.ambient);
        prog.uniform("shininess", o.shininess);
        // The target's size in pixels, matching the 64 x 64 viewport.
        prog.uniform("viewport", reef::Vec2f(kSize, kSize));
        prog.uniform("diffuse", reef::Vec3f(o.diffuse.r, o.diffuse.g, o.diffuse.b));
        prog.uniform("kC", o.kC);
        prog.uniform("kL", o.kL);
        prog.uniform("kQ", o.kQ);
        prog.uniform("specScale", o.specScale);
    }

    Fbo target_;
    reef::Area saved_;
};

// The chunk stands where its line stood, after #version, and what it
// declares is there for the code below it.
TEST_F(ShaderRenderGLTest, AnIncludedChunkTakesThePlaceOfItsLine) {
    // kGreen is declared above the include line and used by the chunk, so this compiles only if
    // the chunk replaces its line rather than being put before the source.
    const ProgramSources sources(
        "void main() { gl_Position = ftransform(); }\n",
        "#version 120\nconst float kGreen = 0.5;\n#pragma include \"green.glsl\"\n"
        "void main() { gl_FragColor = green(); }\n",
        {{"green.glsl", "vec4 green() { return vec4(0.0, kGreen, 0.0, 1.0); }"}});
    const GlslProg prog = render::loadProgram(sources.loader(), "x");
    prog.bind();
    drawQuad();
    GlslProg::unbind();
    const std::array<int, 4> middle = pixel(kSize / 2, kSize / 2);
    EXPECT_EQ(middle[0], 0);
    // 0.5 of 255 is 127.5, which may round either way, hence the tolerance of 1.
    EXPECT_NEAR(middle[1], 128, 1);
    EXPECT_EQ(middle[2], 0);
}

TEST_F(ShaderRenderGLTest, ColourFollowsTheGradientAlongTheHeight) {
    const Texture gradient = redToBlueGradient();
    // 128 is about 0.5: a mid grey that shades both halves alike.
    const Texture grey = halves(128, 128);  // noise, occlusion: uniform
    const Texture flatNormal = [] {
        // Decoding c * 2 - 1 gives about (0, 0, 1), a normal pointing straight at the viewer.
        const uint8_t texel[] = {128, 128, 255};
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        // GL's default minifying filter uses mipmaps, so a one-level texture would be incomplete
        // without this.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texel);
        return Texture(GL_TEXTURE_2D, id, 1, 1);
    }();
    setLightAndMaterial();

    const char* programs[] = {"phong", "bumpGrad", "sss"};
    for (const char* name : programs) {
        SCOPED_TRACE(name);
        reef::gl::clear();
        const GlslProg prog = render::loadProgram(loadAsset, name);
        prog.bind();
        // sss takes its own uniforms, with occlusion on unit 0 and the gradient on unit 1. The
        // others read noise, gradient and normal map from tex0, tex1 and tex2.
        if (std::string(name) == "sss") {
            // Lights at z = 5, in front of the quad at z = -0.5.
            setSssUniforms(prog, 5);
            grey.bind(0);
            gradient.bind(1);
        } else {
            prog.uniform("tex0", 0);
            prog.uniform("tex1", 1);
            prog.uniform("tex2", 2);
            prog.uniform("texAlpha", render::ModelShadingOptions().textureAlpha);
            prog.uniform("numLights", 3);
            grey.bind(0);
            gradient.bind(1);
            flatNormal.bind(2);
        }
        drawQuad();
        GlslProg::unbind();

        const std::array<int, 4> left = pixel(2, kSize / 2);
        const std::array<int, 4> right = pixel(kSize - 3, kSize / 2);
        // Left reads at height about 0.04, below the red texel's centre, so the gradient gives
        // pure red there; it must outweigh blue at least four to one.
        EXPECT_GT(left[0], 40) << "height 0 is lit in the gradient's start colour";
        EXPECT_GT(left[0], 4 * left[2]);
        EXPECT_GT(right[2], 40) << "height 1 is lit in the gradient's end colour";
        EXPECT_GT(right[2], 4 * right[0]);
    }
}

TEST_F(ShaderRenderGLTest, SubsurfaceReadsTheOcclusionImageUpsideDown) {
    // Occlusion 0 (fully dark) in the image's top half, 1 in its bottom half.
    // Stored upside down, that is the view's bottom half dark. The lights
    // shine through the quad from behind, so only the light that crosses the
    // body reaches the eye, and the occlusion scales all of it.
    const Texture occlusion = halves(255, 0);
    const Texture gradient = redToBlueGradient();
    const GlslProg prog = render::loadProgram(loadAsset, "sss");
    prog.bind();
    // Lights at z = -5, behind the quad.
    setSssUniforms(prog, -5);
    occlusion.bind(0);
    gradient.bind(1);
    drawQuad();
    GlslProg::unbind();

    // Column 16 is at height about 0.26, next to the red texel's centre.
    const int x = kSize / 4;  // reddish: height 0.25
    // Row 61 is near the view's top and row 2 near its bottom.
    const int top = pixel(x, kSize - 3)[0];
    const int bottom = pixel(x, 2)[0];
    EXPECT_GT(top, 100) << "light from behind shines through";
    EXPECT_GT(top, bottom + 60) << "the bottom of the view must be the occluded half";
}

TEST_F(ShaderRenderGLTest, OcclusionDarkensACreaseAndLeavesFlatSurfacesAlone) {
    // Normal-depth image: the left half a wall facing the viewer at depth 0.5;
    // the right half a nearer wall at depth 0.45 facing left, across the
    // crease; the top quarter empty (depth 1).
    std::vector<float> pixels(static_cast<size_t>(kSize) * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float* p = &pixels[(static_cast<size_t>(y) * kSize + x) * 4];
            if (y >= kSize * 3 / 4) {
                // Zero normal and depth 1, as an empty pixel of the normal-depth target reads.
                p[0] = p[1] = p[2] = 0;
                p[3] = 1;
            } else if (x < kSize / 2) {
                // Normal (0.5, 0.5, 1) decodes to (0, 0, 1), facing the viewer, at depth 0.5.
                p[0] = 0.5f, p[1] = 0.5f, p[2] = 1.0f, p[3] = 0.5f;
            } else {
                // Normal (0, 0.5, 0.5) decodes to (-1, 0, 0), facing left toward the crease, at
                // depth 0.45, nearer than the left wall.
                p[0] = 0.0f, p[1] = 0.5f, p[2] = 0.5f, p[3] = 0.45f;
            }
        }
    }
    Texture::Format format;
    format.internalFormat = GL_RGBA16F;
    const Texture normalDepth(kSize, kSize, format);
    // The upload goes to the 2-D texture bound on the active unit, which here is normalDepth, just
    // created.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, kSize, kSize, 0, GL_RGBA, GL_FLOAT, pixels.data());

    std::vector<Texture> noise;
    std::vector<std::string> names;
    // GL_REPEAT lets the noise tile across the image.
    render::loadTextureDirectory(kAssets + "noise/", noise, names, GL_REPEAT);
    ASSERT_FALSE(noise.empty());

    const GlslProg prog = render::loadProgram(loadAsset, "ssao");
    prog.bind();
    normalDepth.bind(0);
    noise.front().bind(1);
    prog.uniform("normalMap", 0);
    prog.uniform("rnm", 1);
    const render::OcclusionOptions o;
    // The options' darkness field feeds the uniform named finalStrength.
    prog.uniform("finalStrength", o.darkness);
    prog.uniform("totalStrength", o.totalStrength);
    prog.uniform("strength", o.strength);
    prog.uniform("offset", o.offset);
    prog.uniform("falloff", o.falloff);
    prog.uniform("sampleRadius", o.sampleRadius);
    drawQuad();
    GlslProg::unbind();

    // Row 16 lies in the walls, well below the empty top quarter that starts at row 48.
    const int y = kSize / 4;
    EXPECT_EQ(pixel(4, y)[0], 255) << "a flat wall far from the crease is not occluded";
    // Row 62 lies in the empty top quarter.
    EXPECT_EQ(pixel(kSize / 2, kSize - 2)[0], 255) << "empty pixels are not occluded";
    EXPECT_EQ(pixel(kSize - 4, y)[0], 255) << "the nearer wall sees nothing nearer";
    int darkest = 255;
    // Columns 29 to 31, the three just left of the crease at column 32.
    for (int x = kSize / 2 - 3; x < kSize / 2; ++x) {
        darkest = std::min(darkest, pixel(x, y)[0]);
    }
    EXPECT_LT(darkest, 200) << "the far wall darkens next to the crease";
}

}  // namespace
}  // namespace thalorin::test
