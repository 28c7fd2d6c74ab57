/*
 * Thin wrappers over fixed-function GL state, with no state of their own. Matrix helpers switch
 * glMatrixMode explicitly, while translate and scale act on whichever matrix is current.
 * readPixels is the only function that saves and restores the GL state it changes.
 */
#include "framework/gl/State.h"

#include <epoxy/gl.h>

namespace reef::gl {

void clear(const ColorA& color, bool clearDepth) {
    glClearColor(color.r, color.g, color.b, color.a);
    if (clearDepth) {
        // glClear leaves depth alone while depth writes are masked, so the mask is opened first.
        // It stays open afterwards.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_COLOR_BUFFER_BIT);
    }
}

void clearDepth() {
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

Area getViewport() {
    GLint v[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, v);
    // GL reports x, y, width, height. Example: (10, 20, 640, 480) becomes Area(10, 20, 650, 500).
    return Area(v[0], v[1], v[0] + v[2], v[1] + v[3]);
}

void setViewport(const Area& area) {
    glViewport(area.x1, area.y1, area.x2 - area.x1, area.y2 - area.y1);
}

void setCameraMatrices(const Camera& camera) {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(camera.getProjectionMatrix().data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(camera.getModelViewMatrix().data());
}

void setWindowMatrices(int width, int height, bool originUpperLeft) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // For an upper-left origin, bottom is the height and top is 0. Example: with height 600, y = 0
    // maps to the top edge and y = 600 to the bottom.
    glOrtho(0, width, originUpperLeft ? height : 0, originUpperLeft ? 0 : height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void loadWindowMatrices(Vec2i clientSize) {
    if (clientSize.x <= 0 || clientSize.y <= 0) {
        return;  // a minimised window has no aspect ratio to build a lens from
    }
    const CameraPersp camera(clientSize.x, clientSize.y, 60.0f);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(camera.getProjectionMatrix().data());
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(camera.getModelViewMatrix().data());
    // Together with the translate below, a vertex's y becomes height − y before the camera
    // matrices apply. Example: with a 600-pixel client, y = 0 goes to 600 and y = 600 goes to 0,
    // so y grows downward.
    glScalef(1.0f, -1.0f, 1.0f);
    glTranslatef(0.0f, static_cast<float>(-clientSize.y), 0.0f);
}

void pushMatrices() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

void popMatrices() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void pushModelView() {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
}

void popModelView() {
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void multiplyModelView(const Matrix44f& matrix) {
    glMatrixMode(GL_MODELVIEW);
    glMultMatrixf(matrix.data());
}

void translate(const Vec2f& offset) {
    glTranslatef(offset.x, offset.y, 0.0f);
}

void translate(const Vec3f& offset) {
    glTranslatef(offset.x, offset.y, offset.z);
}

void scale(const Vec3f& factors) {
    glScalef(factors.x, factors.y, factors.z);
}

std::vector<uint8_t> readPixels(unsigned framebuffer, int width, int height, int channels) {
    // Sized for tight packing, width × height × channels bytes. The alignment of 1 set below keeps
    // GL from padding rows to match this.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) *
                                static_cast<size_t>(channels));
    GLint previousRead = 0;
    GLint previousAlignment = 4;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING_EXT, &previousRead);
    glGetIntegerv(GL_PACK_ALIGNMENT, &previousAlignment);
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, framebuffer);
    if (framebuffer != 0) {
        // Only a framebuffer object needs its read buffer chosen. Colour attachment 0 is the one
        // read.
        glReadBuffer(GL_COLOR_ATTACHMENT0_EXT);
    }
    // With the default alignment of 4, a 3-pixel RGB row (9 bytes) would be padded to 12 and the
    // write would run past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Any channel count other than 4 is read as RGB.
    glReadPixels(0, 0, width, height, channels == 4 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
                 pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, previousAlignment);
    glBindFramebufferEXT(GL_READ_FRAMEBUFFER_EXT, static_cast<GLuint>(previousRead));
    return pixels;
}

void setDepthTest(bool enable) {
    if (enable) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

void setDepthWrite(bool enable) {
    glDepthMask(enable ? GL_TRUE : GL_FALSE);
}

void setWireframe(bool enable) {
    glPolygonMode(GL_FRONT_AND_BACK, enable ? GL_LINE : GL_FILL);
}

}  // namespace reef::gl
