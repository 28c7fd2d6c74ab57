/*
 * Draws the optional debug overlays: an arrow from each triangle's centroid along its face normal,
 * and a line-mode drawing of the uploaded buffers pulled towards the viewer. Face normals for both
 * meshes go into one list, split at the body's triangle count.
 */
#include "render/ModelDebugView.h"

#include <epoxy/gl.h>

#include <vector>

#include "framework/gl/Draw.h"
#include "framework/gl/State.h"

namespace thalorin::render {

namespace {

void drawNormalArrows(const model::TriangleMesh& mesh, const std::vector<reef::Vec3f>& faceNormals,
                      size_t first, float length) {
    const size_t count = mesh.triangleCount();
    // The loop stops when either the mesh's triangles or the normals from `first` onward run out.
    for (size_t t = 0; t < count && first + t < faceNormals.size(); ++t) {
        reef::Vec3f a, b, c;
        mesh.triangleVertices(t, &a, &b, &c);
        // The centroid is the mean of the three corners, scaled by the float nearest to one third.
        const reef::Vec3f centroid = (a + b + c) * 0.33333334f;
        reef::gl::drawArrow(centroid, centroid + faceNormals[first + t] * length, 0.2f, 0.05f);
    }
}

}  // namespace

void drawModelDebug(const model::AnemoneModel& model, const ModelViewOptions& view,
                    const ModelBuffers& buffers) {
    if (view.viewNormals) {
        // Body triangles first, then tentacle triangles.
        std::vector<reef::Vec3f> faceNormals;
        const model::TriangleMesh& body = model.bodyMesh();
        body.appendFaceNormals(faceNormals);
        model.tentacleMesh().appendFaceNormals(faceNormals);
        glColor4f(1, 1, 1, 1);
        drawNormalArrows(body, faceNormals, 0, view.normalsLength);
        // Tentacle normals follow the body's, so with 500 body triangles the first tentacle
        // triangle's normal sits at index 500.
        drawNormalArrows(model.tentacleMesh(), faceNormals, body.triangleCount(),
                         view.normalsLength);
    }
    if (view.viewTriangles) {
        // The lines lie on the shaded surface: pull them towards the viewer so
        // the depth test does not break them up.
        glEnable(GL_POLYGON_OFFSET_LINE);
        glPolygonOffset(-1.0f, -1.0f);
        reef::gl::setWireframe(true);
        glColor4f(0.96f, 0.48f, 0.51f, 1);
        // Draws through the buffers, so the wireframe shows both parts whatever the view shows,
        // and shows the replacement tentacle indices when they are in effect.
        buffers.draw(ModelBuffers::Part::Body);
        buffers.draw(ModelBuffers::Part::Tentacles);
        // Line mode and the line polygon offset are switched off again, so later passes fill
        // polygons as usual.
        reef::gl::setWireframe(false);
        glDisable(GL_POLYGON_OFFSET_LINE);
    }
}

}  // namespace thalorin::render
