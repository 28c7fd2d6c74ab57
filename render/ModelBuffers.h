#pragma once
// The model's meshes in buffer objects, so that the passes of a frame draw
// them without sending them again: the vertex arrays (positions, normals,
// texture coordinates, heights) go once per frame into the same storage
// (GL_STREAM_DRAW), remade only when their size changes; the indices only
// when the model's change (AnemoneModel::indexRevision). The model's meshes hold no colours, so none
// are sent. Needs buffer objects (render/GlRequirements.h).

#include <cstdint>
#include <vector>

#include "framework/gl/BufferObj.h"
#include "model/AnemoneModel.h"
#include "render/RenderOptions.h"

namespace thalorin::render {

class ModelBuffers {
public:
    enum class Part { Body, Tentacles };

    // Makes no GL object: the first upload does, with a current context.
    ModelBuffers() = default;

    // Sends both meshes' vertex arrays, and their indices when the model's
    // changed since the last upload, and keeps which parts `view` shows. The
    // tentacles are drawn through their own indices until drawTentaclesThrough
    // says otherwise.
    void upload(const model::AnemoneModel& model, const ModelViewOptions& view);
    // The tentacles are drawn through `indices` (over the same vertices) in
    // place of their own, until the next upload; sent now unless the list of
    // `revision` (never 0) is the one sent last.
    void drawTentaclesThrough(const std::vector<uint32_t>& indices, uint64_t revision);

    // Indexed triangles of one part as uploaded, with normals and texture
    // coordinates where the mesh has them, and its heights as the vertex
    // attribute at `heightLocation` when that is 0 or more (the caller enables
    // the array). Nothing before the first upload. Leaves no buffer bound and
    // the client arrays disabled, as drawMesh (render/DrawMesh.h) does.
    void draw(Part part, int heightLocation = -1) const;
    // The parts the last upload's view shows (viewModel, viewTentacles), as
    // draw() draws them.
    void drawShown(int heightLocation = -1) const;
    // The view of the last upload.
    const ModelViewOptions& view() const { return view_; }

    // Triangles draw(part) draws.
    size_t drawnTriangles(Part part) const;

private:
    struct Mesh {
        reef::gl::BufferObj vertices;
        reef::gl::BufferObj indices;
        size_t vertexCount = 0;
        size_t indexCount = 0;
        // Byte offsets in `vertices`; 0 for an array the mesh does not have
        // (positions always start at 0).
        size_t normals = 0, texCoords = 0, heights = 0;
    };

    static void sendVertices(Mesh& mesh, const model::TriangleMesh& source,
                             const std::vector<float>& heights);
    static void sendIndices(Mesh& mesh, const std::vector<uint32_t>& indices);

    Mesh body_;
    Mesh tentacles_;
    // The tentacles' coarser indices, and whether this frame draws through them.
    reef::gl::BufferObj drawnTentacleIndices_;
    size_t drawnTentacleIndexCount_ = 0;
    uint64_t drawnTentacleRevision_ = 0;
    bool tentaclesThroughDrawn_ = false;
    // The model's indexRevision() the index buffers hold; 0 for none.
    uint64_t indexRevision_ = 0;
    ModelViewOptions view_;
};

}  // namespace thalorin::render
