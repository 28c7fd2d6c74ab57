#include "render/PassState.h"

#include <algorithm>
#include <cassert>

#include "framework/gl/State.h"

namespace thalorin {

PassState::~PassState() {
    for (auto undo = restore_.rbegin(); undo != restore_.rend(); ++undo) {
        (*undo)();
    }
}

PassState& PassState::capability(GLenum capability, bool on) {
    const bool found = glIsEnabled(capability) == GL_TRUE;
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
    restore_.push_back([capability, found] {
        if (found) {
            glEnable(capability);
        } else {
            glDisable(capability);
        }
    });
    return *this;
}

PassState& PassState::enable(GLenum capability) {
    return this->capability(capability, true);
}

PassState& PassState::disable(GLenum capability) {
    return this->capability(capability, false);
}

PassState& PassState::depthWrite(bool on) {
    GLboolean found = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &found);
    reef::gl::setDepthWrite(on);
    restore_.push_back([found] { glDepthMask(found); });
    return *this;
}

PassState& PassState::colorWrite(bool on) {
    GLboolean found[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, found);
    const GLboolean mask = on ? GL_TRUE : GL_FALSE;
    glColorMask(mask, mask, mask, mask);
    restore_.push_back([r = found[0], g = found[1], b = found[2], a = found[3]] {
        glColorMask(r, g, b, a);
    });
    return *this;
}

PassState& PassState::blend(GLenum source, GLenum destination) {
    enable(GL_BLEND);
    GLint found[4] = {GL_ONE, GL_ZERO, GL_ONE, GL_ZERO};
    glGetIntegerv(GL_BLEND_SRC_RGB, &found[0]);
    glGetIntegerv(GL_BLEND_DST_RGB, &found[1]);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &found[2]);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &found[3]);
    glBlendFunc(source, destination);
    restore_.push_back([sr = found[0], dr = found[1], sa = found[2], da = found[3]] {
        glBlendFuncSeparate(static_cast<GLenum>(sr), static_cast<GLenum>(dr),
                            static_cast<GLenum>(sa), static_cast<GLenum>(da));
    });
    return *this;
}

PassState& PassState::scissor(const reef::Area& area) {
    enable(GL_SCISSOR_TEST);
    GLint found[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, found);
    glScissor(area.x1, area.y1, std::max(area.getWidth(), 0), std::max(area.getHeight(), 0));
    restore_.push_back([x = found[0], y = found[1], w = found[2], h = found[3]] {
        glScissor(x, y, w, h);
    });
    return *this;
}

PassState& PassState::viewport(const reef::Area& area) {
    const reef::Area found = reef::gl::getViewport();
    reef::gl::setViewport(area);
    restore_.push_back([found] { reef::gl::setViewport(found); });
    return *this;
}

PassState& PassState::framebuffer(const reef::gl::Fbo& target) {
    GLint found = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &found);
    target.bindFramebuffer();
    restore_.push_back(
        [found] { glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(found)); });
    return *this;
}

PassState& PassState::matrices() {
    reef::gl::pushMatrices();
    restore_.push_back([] { reef::gl::popMatrices(); });
    return *this;
}

PassState& PassState::scene(const reef::CameraPersp& camera) {
    matrices();
    reef::gl::setCameraMatrices(camera);
    enable(GL_CULL_FACE);
    enable(GL_DEPTH_TEST);
    return depthWrite(true);
}

PassState& PassState::program(const reef::gl::GlslProg& program) {
    GLint found = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &found);
    program.bind();
    restore_.push_back([found] { glUseProgram(static_cast<GLuint>(found)); });
    return *this;
}

PassState& PassState::texture(GLuint unit, const reef::gl::Texture& texture) {
    assert(texture.getTarget() == GL_TEXTURE_2D && "passes bind 2-D textures only");
    GLint found = 0;
    glActiveTexture(GL_TEXTURE0 + unit);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &found);
    glActiveTexture(GL_TEXTURE0);
    texture.bind(unit);
    restore_.push_back([unit, found] {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(found));
        glActiveTexture(GL_TEXTURE0);
    });
    return *this;
}

PassState& PassState::vertexAttribArray(GLuint location) {
    GLint found = GL_FALSE;
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &found);
    glEnableVertexAttribArray(location);
    restore_.push_back([location, found] {
        if (found == GL_FALSE) {
            glDisableVertexAttribArray(location);
        }
    });
    return *this;
}

void PassState::clear(const reef::ColorA& color, bool clearDepth) {
    if (clearDepth) {
        depthWrite(true);
    }
    reef::gl::clear(color, clearDepth);
}

void PassState::clearDepth() {
    depthWrite(true);
    reef::gl::clearDepth();
}

}  // namespace thalorin
