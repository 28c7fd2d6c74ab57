#pragma once
// The GL state a pass switches, each piece put back as the pass found it when
// the scope ends, in the reverse order of the switches. Every pass of the
// frame scopes its state through one of these, so "leaves as it found it"
// holds for whatever it switched here; what a pass changes for good (light 0,
// the current colour, the material) its header says.
//
// A switch reads the value in force first (glIsEnabled, glGet), so a scope
// assumes nothing about the state round it. Texture units are switched back
// to unit 0, as reef::gl::Texture::bind leaves them. The values to put back
// are kept in place, so a scope allocates nothing in the frame.

#include <epoxy/gl.h>

#include <array>
#include <cstddef>

#include "framework/Camera.h"
#include "framework/gl/Fbo.h"
#include "framework/gl/GlslProg.h"
#include "framework/gl/Texture.h"
#include "framework/math/Area.h"
#include "framework/math/Color.h"

namespace thalorin::render {

class PassState {
public:
    PassState() = default;
    ~PassState();
    PassState(const PassState&) = delete;
    PassState& operator=(const PassState&) = delete;

    PassState& enable(GLenum capability);
    PassState& disable(GLenum capability);
    PassState& depthWrite(bool on);
    PassState& colorWrite(bool on);
    // Blending on with this function.
    PassState& blend(GLenum source, GLenum destination);
    // Drawing, clears and resolves limited to `area`; an empty one lets
    // nothing through.
    PassState& scissor(const reef::Area& area);
    PassState& viewport(const reef::Area& area);
    // Binds the target's framebuffer (which marks a multisampled one for its
    // next resolve).
    PassState& framebuffer(const reef::gl::Fbo& target);
    // Both matrix stacks pushed, and popped at the end; leaves GL_MODELVIEW
    // current.
    PassState& matrices();
    // The 3-D state: matrices pushed and loaded from the camera, culling,
    // depth test and depth writes on.
    PassState& scene(const reef::CameraPersp& camera);
    PassState& program(const reef::gl::GlslProg& program);
    PassState& texture(GLuint unit, const reef::gl::Texture& texture);
    PassState& vertexAttribArray(GLuint location);

    // reef::gl::clear, with the depth writes it switches on for the depth
    // clear scoped as the rest.
    void clear(const reef::ColorA& color, bool clearDepth);
    // reef::gl::clearDepth, scoped as clear().
    void clearDepth();

    // More switches than one scope is meant to hold: a pass nests scopes instead.
    static constexpr size_t kMaxSwitches = 24;

private:
    // One switch to undo: what it was and the values found before it.
    struct Switch {
        enum class Kind {
            kCapability,
            kDepthWrite,
            kColorWrite,
            kBlend,
            kScissor,
            kViewport,
            kFramebuffer,
            kMatrices,
            kProgram,
            kTexture,
            kVertexAttribArray,
        };
        Kind kind;
        GLenum name;  // the capability, texture unit or attribute location
        std::array<GLint, 4> found;
    };

    PassState& capability(GLenum capability, bool on);
    // Records a switch before it is made; throws past kMaxSwitches.
    void record(Switch::Kind kind, GLenum name, std::array<GLint, 4> found);
    static void undo(const Switch& entry);

    std::array<Switch, kMaxSwitches> switches_{};
    size_t switchCount_ = 0;
};

}  // namespace thalorin::render
