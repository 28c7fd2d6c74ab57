/*
 * Draws through client-side vertex arrays, filled on the stack or from geometry built for each
 * call, so nothing is kept between calls. Every rectangle goes through rectCorners, whose corner
 * order makes a two-triangle strip and ties texture coordinates to positions corner by corner.
 * drawTexture saves the texture binding, the target's enable bit and both client arrays first, and
 * puts them back afterwards. The solid shapes enable their arrays, draw, and disable them again.
 */
#include "framework/gl/Draw.h"

#include <epoxy/gl.h>

#include "framework/gl/SolidGeometry.h"

namespace reef::gl {

namespace {

// Strip order of a rectangle's corners: (x2, y1), (x1, y1), (x2, y2), (x1, y2).
void rectCorners(const Rectf& r, GLfloat out[8]) {
    // For (0, 0, 4, 2) this gives (4, 0), (0, 0), (4, 2), (0, 2); the strip's two triangles are
    // the first three corners and the last three.
    const GLfloat corners[8] = {r.x2, r.y1, r.x1, r.y1, r.x2, r.y2, r.x1, r.y2};
    for (int i = 0; i < 8; ++i) {
        out[i] = corners[i];
    }
}

void setClientState(GLenum array, bool enable) {
    if (enable) {
        glEnableClientState(array);
    } else {
        glDisableClientState(array);
    }
}

GLenum bindingQuery(GLenum target) {
    switch (target) {
        case GL_TEXTURE_RECTANGLE_ARB:
            return GL_TEXTURE_BINDING_RECTANGLE_ARB;
        case GL_TEXTURE_1D:
            return GL_TEXTURE_BINDING_1D;
        default:
            // Every other target is queried as the 2D binding.
            return GL_TEXTURE_BINDING_2D;
    }
}

}  // namespace

void drawTexture(const Texture& texture) {
    const float w = static_cast<float>(texture.getWidth());
    const float h = static_cast<float>(texture.getHeight());
    drawTexture(texture, texture.getBounds(), Rectf(0, 0, w, h));
}

void drawTexture(const Texture& texture, const Rectf& destRect) {
    drawTexture(texture, texture.getBounds(), destRect);
}

void drawTexture(const Texture& texture, const Area& sourceArea, const Rectf& destRect) {
    const GLenum target = texture.getTarget();
    GLint previousBinding = 0;
    glGetIntegerv(bindingQuery(target), &previousBinding);
    // Read before bindEnabled changes the binding and the enable state.
    const GLboolean targetWasEnabled = glIsEnabled(target);
    const GLboolean vertexArrayWasEnabled = glIsEnabled(GL_VERTEX_ARRAY);
    const GLboolean texCoordArrayWasEnabled = glIsEnabled(GL_TEXTURE_COORD_ARRAY);

    texture.bindEnabled();
    GLfloat vertices[8];
    rectCorners(destRect, vertices);
    GLfloat texCoords[8];
    // Source coordinates pass through the same corner order, so the area's first row lands on
    // destRect's y1 edge and its first column on x1.
    rectCorners(texture.texCoordsForArea(sourceArea), texCoords);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    glBindTexture(target, static_cast<GLuint>(previousBinding));
    setClientState(GL_VERTEX_ARRAY, vertexArrayWasEnabled == GL_TRUE);
    setClientState(GL_TEXTURE_COORD_ARRAY, texCoordArrayWasEnabled == GL_TRUE);
    // The target is disabled only when it was disabled before the draw; a target that was already
    // enabled stays on.
    if (targetWasEnabled != GL_TRUE) {
        glDisable(target);
    }
}

void drawRect(const Rectf& rect, bool rectangleTexCoords) {
    GLfloat vertices[8];
    rectCorners(rect, vertices);
    // Matches rectCorners: x2 gets s = 1, x1 gets s = 0, y1 gets t = 0 and y2 gets t = 1.
    static const GLfloat kUnitTexCoords[8] = {1, 0, 0, 0, 1, 1, 0, 1};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // Rectangle textures are addressed in texels, so the positions themselves serve as
    // coordinates.
    glTexCoordPointer(2, GL_FLOAT, 0, rectangleTexCoords ? vertices : kUnitTexCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

namespace {

void enableSolidArrays(const Vec3f* positions, const Vec3f* normals, const Vec2f* texCoords) {
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, normals);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
}

void disableSolidArrays() {
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

}  // namespace

void drawCube(const Vec3f& center, const Vec3f& size) {
    const CubeGeometry cube = makeCube(center, size);
    enableSolidArrays(cube.positions.data(), cube.normals.data(), cube.texCoords.data());
    // The cube's indices are bytes, read straight from its index vector.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cube.indices.size()), GL_UNSIGNED_BYTE,
                   cube.indices.data());
    disableSolidArrays();
}

void drawSphere(const Vec3f& center, float radius, int segments) {
    const SphereGeometry sphere = makeSphere(center, radius, segments);
    if (sphere.bands == 0) {
        return;
    }
    enableSolidArrays(sphere.positions.data(), sphere.normals.data(), sphere.texCoords.data());
    for (int band = 0; band < sphere.bands; ++band) {
        // Bands lie one after another in the arrays: with 26 vertices per band, band 2 starts at
        // vertex 52.
        glDrawArrays(GL_TRIANGLE_STRIP, band * sphere.verticesPerBand, sphere.verticesPerBand);
    }
    disableSolidArrays();
}

void drawCylinder(float baseRadius, float topRadius, float height, int slices, int stacks) {
    const CylinderGeometry cylinder = makeCylinder(baseRadius, topRadius, height, slices, stacks);
    // An empty mesh draws nothing and leaves client state alone.
    if (cylinder.positions.empty()) {
        return;
    }
    enableSolidArrays(cylinder.positions.data(), cylinder.normals.data(),
                      cylinder.texCoords.data());
    for (int strip = 0; strip < cylinder.strips(); ++strip) {
        // Each strip reads its own run of 16-bit indices, starting strip * indicesPerStrip into
        // the index vector.
        glDrawElements(GL_TRIANGLE_STRIP, cylinder.indicesPerStrip(), GL_UNSIGNED_SHORT,
                       cylinder.indices.data() + strip * cylinder.indicesPerStrip());
    }
    disableSolidArrays();
}

void drawArrow(const Vec3f& start, const Vec3f& end, float headLength, float headRadius) {
    const ArrowGeometry arrow = makeArrow(start, end, headLength, headRadius);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, arrow.line.data());
    glDrawArrays(GL_LINES, 0, 2);
    // Only the vertex array is used and re-pointed for each part; the normal and
    // texture-coordinate arrays are left as the caller set them.
    glVertexPointer(3, GL_FLOAT, 0, arrow.cone.data());
    glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(arrow.cone.size()));
    glVertexPointer(3, GL_FLOAT, 0, arrow.base.data());
    glDrawArrays(GL_TRIANGLE_FAN, 0, static_cast<GLsizei>(arrow.base.size()));
    glDisableClientState(GL_VERTEX_ARRAY);
}

}  // namespace reef::gl
