/*
 * Implements PassState's record-then-switch pattern. Each setter first reads the GL value in force
 * and stores it as a Switch in the fixed array, then changes the state. The destructor replays the
 * stored switches from last to first through undo. Setters that need another piece of state switch
 * it through enable, which records it as an entry of its own; blend, for one, turns on GL_BLEND
 * before saving the blend function. Each entry keeps up to four GLints, whose meaning depends on
 * its kind.
 */
#include "render/PassState.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <string>

#include "framework/gl/State.h"

namespace thalorin::render {

PassState::~PassState() {
    // The reverse order matters when switches overlap. If a scope enables GL_SCISSOR_TEST twice,
    // the first entry saved off and the second saved on. Undoing the second first and the first
    // last leaves the test off, as it was found.
    while (switchCount_ > 0) {
        undo(switches_[--switchCount_]);
    }
}

void PassState::record(Switch::Kind kind, GLenum name, std::array<GLint, 4> found) {
    // The check comes before the entry is written and before the caller changes anything, so a
    // throw leaves nothing switched that the destructor would not undo.
    if (switchCount_ == kMaxSwitches) {
        throw std::logic_error("a GL state scope holds at most " + std::to_string(kMaxSwitches) +
                               " switches");
    }
    switches_[switchCount_++] = Switch{kind, name, found};
}

void PassState::undo(const Switch& entry) {
    const auto& found = entry.found;
    switch (entry.kind) {
        case Switch::Kind::kCapability:
            // capability stores 1 or 0 here, so comparing with GL_TRUE (1) tells the old setting.
            if (found[0] == GL_TRUE) {
                glEnable(entry.name);
            } else {
                glDisable(entry.name);
            }
            break;
        case Switch::Kind::kDepthWrite:
            glDepthMask(static_cast<GLboolean>(found[0]));
            break;
        case Switch::Kind::kColorWrite:
            glColorMask(static_cast<GLboolean>(found[0]), static_cast<GLboolean>(found[1]),
                        static_cast<GLboolean>(found[2]), static_cast<GLboolean>(found[3]));
            break;
        case Switch::Kind::kBlend:
            // Restored with the separate form because the four factors were read separately, even
            // though blend sets them with glBlendFunc.
            glBlendFuncSeparate(static_cast<GLenum>(found[0]), static_cast<GLenum>(found[1]),
                                static_cast<GLenum>(found[2]), static_cast<GLenum>(found[3]));
            break;
        case Switch::Kind::kScissor:
            glScissor(found[0], found[1], found[2], found[3]);
            break;
        case Switch::Kind::kViewport:
            // found holds the corners x1, y1, x2, y2 as viewport stored them, not x, y, width,
            // height.
            reef::gl::setViewport(reef::Area(found[0], found[1], found[2], found[3]));
            break;
        case Switch::Kind::kFramebuffer:
            glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, static_cast<GLuint>(found[0]));
            break;
        case Switch::Kind::kMatrices:
            reef::gl::popMatrices();
            break;
        case Switch::Kind::kProgram:
            glUseProgram(static_cast<GLuint>(found[0]));
            break;
        case Switch::Kind::kTexture:
            // The saved binding belongs to unit `name`; unit 0 is made active again afterwards, as
            // texture() leaves it.
            glActiveTexture(GL_TEXTURE0 + entry.name);
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(found[0]));
            glActiveTexture(GL_TEXTURE0);
            break;
        case Switch::Kind::kVertexAttribArray:
            // Only an array that was off is switched off again; vertexAttribArray only ever
            // enables, so one that was on needs nothing.
            if (found[0] == GL_FALSE) {
                glDisableVertexAttribArray(entry.name);
            }
            break;
    }
}

PassState& PassState::capability(GLenum capability, bool on) {
    record(Switch::Kind::kCapability, capability, {glIsEnabled(capability) == GL_TRUE});
    if (on) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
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
    record(Switch::Kind::kDepthWrite, 0, {found});
    reef::gl::setDepthWrite(on);
    return *this;
}

PassState& PassState::colorWrite(bool on) {
    GLboolean found[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, found);
    record(Switch::Kind::kColorWrite, 0, {found[0], found[1], found[2], found[3]});
    const GLboolean mask = on ? GL_TRUE : GL_FALSE;
    glColorMask(mask, mask, mask, mask);
    return *this;
}

PassState& PassState::blend(GLenum source, GLenum destination) {
    // GL_BLEND is recorded as its own entry before the function, so undo restores the function
    // first and the capability after it.
    enable(GL_BLEND);
    std::array<GLint, 4> found = {GL_ONE, GL_ZERO, GL_ONE, GL_ZERO};
    glGetIntegerv(GL_BLEND_SRC_RGB, &found[0]);
    glGetIntegerv(GL_BLEND_DST_RGB, &found[1]);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &found[2]);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &found[3]);
    record(Switch::Kind::kBlend, 0, found);
    glBlendFunc(source, destination);
    return *this;
}

PassState& PassState::scissor(const reef::Area& area) {
    enable(GL_SCISSOR_TEST);
    std::array<GLint, 4> found = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, found.data());
    record(Switch::Kind::kScissor, 0, found);
    // Width and height are clamped at 0: an Area with x2 below x1, e.g. (10,0,5,8), becomes a
    // 0-wide box that lets nothing through.
    glScissor(area.x1, area.y1, std::max(area.getWidth(), 0), std::max(area.getHeight(), 0));
    return *this;
}

PassState& PassState::viewport(const reef::Area& area) {
    const reef::Area found = reef::gl::getViewport();
    record(Switch::Kind::kViewport, 0, {found.x1, found.y1, found.x2, found.y2});
    reef::gl::setViewport(area);
    return *this;
}

PassState& PassState::framebuffer(const reef::gl::Fbo& target) {
    GLint found = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &found);
    record(Switch::Kind::kFramebuffer, 0, {found});
    target.bindFramebuffer();
    return *this;
}

PassState& PassState::matrices() {
    // Nothing is read: undo pops the stacks, so this entry needs no saved values.
    record(Switch::Kind::kMatrices, 0, {});
    reef::gl::pushMatrices();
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
    record(Switch::Kind::kProgram, 0, {found});
    program.bind();
    return *this;
}

PassState& PassState::texture(GLuint unit, const reef::gl::Texture& texture) {
    assert(texture.getTarget() == GL_TEXTURE_2D && "passes bind 2-D textures only");
    GLint found = 0;
    // The binding is read with the target unit active, and unit 0 is made active again before
    // recording, so record and bind start from unit 0.
    glActiveTexture(GL_TEXTURE0 + unit);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &found);
    glActiveTexture(GL_TEXTURE0);
    record(Switch::Kind::kTexture, unit, {found});
    texture.bind(unit);
    return *this;
}

PassState& PassState::vertexAttribArray(GLuint location) {
    GLint found = GL_FALSE;
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &found);
    record(Switch::Kind::kVertexAttribArray, location, {found});
    glEnableVertexAttribArray(location);
    return *this;
}

void PassState::clear(const reef::ColorA& color, bool clearDepth) {
    // Depth writes must be on for the depth clear to take effect; switching them through
    // depthWrite records the old mask, so the scope puts it back.
    if (clearDepth) {
        depthWrite(true);
    }
    reef::gl::clear(color, clearDepth);
}

void PassState::clearDepth() {
    depthWrite(true);
    reef::gl::clearDepth();
}

}  // namespace thalorin::render
