// Shader programs: compile errors with their stage prefix, the vertex stage
// first, silent link failures, cached uniform locations.

#include "framework/gl/GlslProg.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "framework/gl/GlslProgCompileExc.h"
#include "tests/support/GlTestEnvironment.h"
#include "tests/support/TestImages.h"

namespace reef::test {
namespace {

using gl::GlslProg;

// Vertex stage that passes the per-vertex in_height attribute on to the fragment stage as the
// height varying.
const char* kVertex = R"(
attribute float in_height;
varying float height;
void main() {
    height = in_height;
    gl_Position = ftransform();
}
)";
// Every uniform feeds gl_FragColor, so none is inactive after linking and each gets a location;
// reading lights[2] keeps all three array elements.
const char* kFragment = R"(
uniform vec3 tint;
uniform float gain;
uniform vec3 lights[3];
varying float height;
void main() {
    gl_FragColor = vec4(tint * gain + lights[2] * height, 1.0);
}
)";
// Fails to compile in either stage, so a case can break one stage or both.
const char* kBroken = "void main() { this is not GLSL }\n";
// Reads a varying the vertex stage never writes: compiles, fails to link.
const char* kUnlinkableFragment = R"(
varying vec3 neverWritten;
void main() { gl_FragColor = vec4(neverWritten, 1.0); }
)";

class GlslProgGLTest : public GlTest {
protected:
    // Writes text into a file in the fixture's temporary directory and returns a data source over
    // that path, so programs are built from files on disk.
    DataSourceRef source(const std::string& name, const std::string& text) {
        return std::make_shared<DataSourcePath>(
            dir_.write(name, std::vector<uint8_t>(text.begin(), text.end())));
    }

    // Directory holding the shader files that source writes; each case reuses the names v.glsl and
    // f.glsl.
    TempDir dir_;
};

TEST_F(GlslProgGLTest, CompileErrorsNameTheStageVertexFirst) {
    const struct {
        const char* name;
        const char* vertex;
        const char* fragment;
        const char* prefix;
        GLenum type;
    } cases[] = {
        {"broken vertex", kBroken, kFragment, "VERTEX: ", GL_VERTEX_SHADER},
        {"broken fragment", kVertex, kBroken, "FRAGMENT: ", GL_FRAGMENT_SHADER},
        {"both broken: only the vertex error", kBroken, kBroken, "VERTEX: ", GL_VERTEX_SHADER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // Building the program must throw at one of the two compiles; reaching the next line
            // counts as a failure.
            GlslProg prog(source("v.glsl", c.vertex), source("f.glsl", c.fragment));
            ADD_FAILURE() << "no exception";
        } catch (const gl::GlslProgCompileExc& e) {
            const std::string message = e.what();
            // rfind starting at position 0 can only match at the start, so this checks that the
            // message begins with the stage prefix.
            EXPECT_EQ(message.rfind(c.prefix, 0), 0u) << message;
            EXPECT_GT(message.size(), std::strlen(c.prefix)) << "the compiler log is missing";
            EXPECT_EQ(e.getShaderType(), c.type);
        }
    }
}

TEST_F(GlslProgGLTest, UniformsAndAttributes) {
    const GlslProg prog(source("v.glsl", kVertex), source("f.glsl", kFragment));
    ASSERT_TRUE(prog);
    prog.bind();
    const GLint tint = prog.getUniformLocation("tint");
    EXPECT_GE(tint, 0);
    // A second lookup of the same name must give the same location as the first.
    EXPECT_EQ(prog.getUniformLocation("tint"), tint);
    EXPECT_GE(prog.getAttribLocation("in_height"), 0);
    EXPECT_EQ(prog.getAttribLocation("absent"), -1);

    prog.uniform("tint", Vec3f(0.25f, 0.5f, 0.75f));
    prog.uniform("gain", 2.0f);
    const Vec3f lights[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Three vec3 values, set starting at the array's first element.
    prog.uniform("lights", lights, 3);
    GLfloat value[3] = {0, 0, 0};
    // Reading the value back through GL shows it reached the program object itself; the third
    // component of tint is 0.75.
    glGetUniformfv(prog.getHandle(), tint, value);
    EXPECT_FLOAT_EQ(value[2], 0.75f);
    glGetUniformfv(prog.getHandle(), prog.getUniformLocation("gain"), value);
    EXPECT_FLOAT_EQ(value[0], 2.0f);
    // lights[2] is looked up by element name, which gives the third element's own location.
    glGetUniformfv(prog.getHandle(), prog.getUniformLocation("lights[2]"), value);
    EXPECT_FLOAT_EQ(value[2], 1.0f);

    // Names the program lacks: -1, cached, and setting them raises no GL error.
    EXPECT_EQ(prog.getUniformLocation("missing"), -1);
    // GL ignores uniform calls at location -1, so setting an absent name of any type changes
    // nothing.
    prog.uniform("missing", 1);
    prog.uniform("missing", 1.0f);
    prog.uniform("missing", Vec2f(1, 2));
    prog.uniform("missing", Vec3f(1, 2, 3));
    EXPECT_EQ(prog.getUniformLocation("missing"), -1);
    GlslProg::unbind();
}

TEST_F(GlslProgGLTest, LinkFailureLeavesAProgramWhoseLookupsGiveMinusOne) {
    // The fragment stage compiles but the program fails to link. The constructor keeps the program
    // instead of throwing, so it still has a non-zero handle.
    const GlslProg prog(source("v.glsl", kVertex), source("f.glsl", kUnlinkableFragment));
    ASSERT_TRUE(prog);
    EXPECT_NE(prog.getHandle(), 0u);
    // A program that failed to link has no active uniforms or attributes, so both lookups give -1.
    EXPECT_EQ(prog.getUniformLocation("tint"), -1);
    EXPECT_EQ(prog.getAttribLocation("in_height"), -1);
}

TEST_F(GlslProgGLTest, SharedHandleDeletesTheProgramWithTheLastCopy) {
    // A default-constructed program holds no handle and tests false.
    GlslProg empty;
    EXPECT_FALSE(empty);
    GlslProg prog(source("v.glsl", kVertex), source("f.glsl", kFragment));
    const GLuint handle = prog.getHandle();
    // The copy shares the handle. The program survives the first reset and is deleted only with
    // the last copy.
    GlslProg copy = prog;
    prog.reset();
    EXPECT_EQ(glIsProgram(handle), GL_TRUE);
    copy.reset();
    EXPECT_EQ(glIsProgram(handle), GL_FALSE);
}

TEST_F(GlslProgGLTest, AttributeLocationsBoundBeforeLinking) {
    const char* vertex = R"(
attribute float in_height;
attribute vec2 in_offset;
varying float height;
void main() {
    height = in_height + in_offset.x;
    gl_Position = ftransform();
}
)";
    const struct {
        const char* name;
        GLuint height, offset;
    } cases[] = {
        {"low locations", 1, 2},
        {"reversed", 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each name is bound to its location before linking. in_unused is not declared by the
        // shader, yet it is accepted without error.
        const GlslProg prog = GlslProg::withAttribLocations(
            source("v.glsl", vertex), source("f.glsl", kFragment),
            {{"in_height", c.height}, {"in_offset", c.offset}, {"in_unused", 5}});
        ASSERT_TRUE(prog);
        EXPECT_EQ(prog.getAttribLocation("in_height"), static_cast<GLint>(c.height));
        EXPECT_EQ(prog.getAttribLocation("in_offset"), static_cast<GLint>(c.offset));
        // Binding a location to an undeclared name does not make it an active attribute.
        EXPECT_EQ(prog.getAttribLocation("in_unused"), -1);
        EXPECT_GE(prog.getUniformLocation("tint"), 0);
    }
    // Compile errors are reported as by the constructor.
    EXPECT_THROW(GlslProg::withAttribLocations(source("v.glsl", kVertex), source("f.glsl", kBroken),
                                               {{"in_height", 1}}),
                 gl::GlslProgCompileExc);
}

TEST_F(GlslProgGLTest, MissingSourceFileThrows) {
    // A path that was never written makes loading the vertex source throw the general Exception,
    // not a compile error.
    EXPECT_THROW(GlslProg(std::make_shared<DataSourcePath>(dir_.path() + "/absent.glsl"),
                          source("f.glsl", kFragment)),
                 Exception);
}

}  // namespace
}  // namespace reef::test
