/*
 * Draws an indexed triangle mesh from client-side arrays, enabling each optional attribute only
 * when it covers every vertex, and turns all four arrays off afterwards so no pointer into the
 * mesh stays enabled.
 */
#include "render/DrawMesh.h"

#include <epoxy/gl.h>

namespace thalorin::render {

namespace {

void setClientState(GLenum array, bool enable) {
    if (enable) {
        glEnableClientState(array);
    } else {
        glDisableClientState(array);
    }
}

}  // namespace

void drawMesh(const model::TriangleMesh& mesh) {
    const size_t vertexCount = mesh.positions().size();
    // No positions or no indices: nothing is drawn and no client state changes.
    if (vertexCount == 0 || mesh.indices().empty()) {
        return;
    }
    // A short attribute array would make GL read past its end.
    const bool normals = mesh.normals().size() >= vertexCount;
    const bool rgb = mesh.colorsRgb().size() >= vertexCount;
    // RGB colours win when both sets are complete.
    const bool rgba = !rgb && mesh.colorsRgba().size() >= vertexCount;
    const bool texCoords = mesh.texCoords().size() >= vertexCount;

    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, mesh.positions().data());
    // Disabled explicitly too: an array left on by earlier drawing would be read with its stale
    // pointer.
    setClientState(GL_NORMAL_ARRAY, normals);
    if (normals) {
        glNormalPointer(GL_FLOAT, 0, mesh.normals().data());
    }
    setClientState(GL_COLOR_ARRAY, rgb || rgba);
    if (rgb) {
        glColorPointer(3, GL_FLOAT, 0, mesh.colorsRgb().data());
    } else if (rgba) {
        glColorPointer(4, GL_FLOAT, 0, mesh.colorsRgba().data());
    }
    setClientState(GL_TEXTURE_COORD_ARRAY, texCoords);
    if (texCoords) {
        glTexCoordPointer(2, GL_FLOAT, 0, mesh.texCoords().data());
    }
    // Every index must be below vertexCount.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices().size()), GL_UNSIGNED_INT,
                   mesh.indices().data());
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

}  // namespace thalorin::render
