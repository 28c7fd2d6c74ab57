/*
 * Keeps GPU copies of the model's body and tentacle meshes. upload rewrites the vertex blocks
 * every frame but resends the index buffers only for a new revision. drawTentaclesThrough can swap
 * in another tentacle index list until the next upload. draw points the fixed-function arrays and
 * one height attribute at these buffers. The byte offsets recorded on each Mesh tie the upload
 * layout to the draw pointers.
 */
#include "render/ModelBuffers.h"

#include <epoxy/gl.h>

namespace thalorin::render {

namespace {

// While a buffer is bound, GL reads the pointer argument of the array and draw calls as a byte
// offset into it, so the offset is passed as a pointer.
const void* bufferOffset(size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(bytes));
}

}  // namespace

// One block per array, back to back: each goes in with one copy, and the
// passes point GL at it by its offset. The storage is overwritten in place and
// remade only when its size changes: a driver that hands out fresh storage for
// every orphaned buffer (llvmpipe, from the C heap) otherwise allocates and
// frees megabytes a frame, and the heap fragments as the shape's size changes.
void ModelBuffers::sendVertices(Mesh& mesh, const model::TriangleMesh& source,
                                const std::vector<float>& heights) {
    // An optional array is kept only when it has an entry for every position; only its first n
    // entries are sent.
    const size_t n = source.positions().size();
    const bool normals = source.normals().size() >= n;
    const bool texCoords = source.texCoords().size() >= n;
    const bool hasHeights = heights.size() >= n;
    // Layout example, taking a Vec3f as 12 bytes: 100 vertices with normals and heights but no
    // texture coordinates put positions at 0, normals at 1200 and heights at 2400, for 2800 bytes
    // in all.
    const size_t positionBytes = n * sizeof(reef::Vec3f);
    const size_t normalBytes = normals ? n * sizeof(reef::Vec3f) : 0;
    const size_t texCoordBytes = texCoords ? n * sizeof(reef::Vec2f) : 0;
    const size_t heightBytes = hasHeights ? n * sizeof(float) : 0;
    // Positions always take offset 0, so an offset of 0 can mark an array as absent.
    mesh.normals = normals ? positionBytes : 0;
    mesh.texCoords = texCoords ? positionBytes + normalBytes : 0;
    mesh.heights = hasHeights ? positionBytes + normalBytes + texCoordBytes : 0;
    mesh.vertexCount = n;
    // The buffer object is created on first use, which needs a current context.
    if (!mesh.vertices) {
        mesh.vertices = reef::gl::BufferObj(GL_ARRAY_BUFFER);
    }
    const size_t bytes = positionBytes + normalBytes + texCoordBytes + heightBytes;
    // Storage is reallocated only when the total byte count differs; otherwise the writes below
    // overwrite it in place.
    if (mesh.vertices.getSize() != bytes) {
        mesh.vertices.orphan(bytes, GL_STREAM_DRAW);
    }
    mesh.vertices.write(0, positionBytes, source.positions().data());
    mesh.vertices.write(mesh.normals, normalBytes, source.normals().data());
    mesh.vertices.write(mesh.texCoords, texCoordBytes, source.texCoords().data());
    mesh.vertices.write(mesh.heights, heightBytes, heights.data());
    // Leaving GL_ARRAY_BUFFER unbound means later client-side arrays, such as drawMesh's, are read
    // as pointers rather than as offsets into this buffer.
    mesh.vertices.unbind();
}

void ModelBuffers::sendIndices(Mesh& mesh, const std::vector<uint32_t>& indices) {
    if (!mesh.indices) {
        mesh.indices = reef::gl::BufferObj(GL_ELEMENT_ARRAY_BUFFER);
    }
    const size_t bytes = indices.size() * sizeof(uint32_t);
    // Index storage is reallocated on every send, since a send happens only when the index
    // revision changes.
    mesh.indices.orphan(bytes, GL_STATIC_DRAW);
    mesh.indices.write(0, bytes, indices.data());
    mesh.indices.unbind();
    mesh.indexCount = indices.size();
}

void ModelBuffers::upload(const model::AnemoneModel& model, const ModelViewOptions& view) {
    view_ = view;
    sendVertices(body_, model.bodyMesh(), model.bodyHeights());
    sendVertices(tentacles_, model.tentacleMesh(), model.tentacleHeights());
    // indexRevision_ starts at 0, so the first upload sends the indices for any model whose
    // revision is not 0.
    if (model.indexRevision() != indexRevision_) {
        sendIndices(body_, model.bodyMesh().indices());
        sendIndices(tentacles_, model.tentacleMesh().indices());
        indexRevision_ = model.indexRevision();
    }
    // Every upload returns the tentacles to their own indices, so a replacement list has to be
    // requested again each frame.
    tentaclesThroughDrawn_ = false;
}

void ModelBuffers::drawTentaclesThrough(const std::vector<uint32_t>& indices,
                                        uint64_t revision) {
    tentaclesThroughDrawn_ = true;
    // A matching revision reuses the list already in the buffer; drawnTentacleRevision_ starts at
    // 0, so the first call with a nonzero revision always sends.
    if (revision == drawnTentacleRevision_) {
        return;
    }
    if (!drawnTentacleIndices_) {
        drawnTentacleIndices_ = reef::gl::BufferObj(GL_ELEMENT_ARRAY_BUFFER);
    }
    const size_t bytes = indices.size() * sizeof(uint32_t);
    // Their count follows the view; the storage only grows, up to the
    // tentacles' own index list.
    if (drawnTentacleIndices_.getSize() < bytes) {
        drawnTentacleIndices_.orphan(bytes, GL_STREAM_DRAW);
    }
    drawnTentacleIndices_.write(0, bytes, indices.data());
    drawnTentacleIndices_.unbind();
    // The count is kept separately because the storage may be larger than the current list.
    drawnTentacleIndexCount_ = indices.size();
    drawnTentacleRevision_ = revision;
}

size_t ModelBuffers::drawnTriangles(Part part) const {
    if (part == Part::Tentacles && tentaclesThroughDrawn_) {
        // Example: 900 drawn indices make 300 triangles.
        return drawnTentacleIndexCount_ / 3;
    }
    return (part == Part::Body ? body_ : tentacles_).indexCount / 3;
}

void ModelBuffers::draw(Part part, int heightLocation) const {
    const Mesh& mesh = part == Part::Body ? body_ : tentacles_;
    // Only the tentacles can be drawn through the replacement indices; the body always uses its
    // own.
    const bool drawn = part == Part::Tentacles && tentaclesThroughDrawn_;
    const reef::gl::BufferObj& indices = drawn ? drawnTentacleIndices_ : mesh.indices;
    const size_t indexCount = drawn ? drawnTentacleIndexCount_ : mesh.indexCount;
    // Before the first upload both counts are 0, so no buffer that was never created gets bound.
    if (mesh.vertexCount == 0 || indexCount == 0) {
        return;
    }
    mesh.vertices.bind();
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, bufferOffset(0));
    if (mesh.normals != 0) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, bufferOffset(mesh.normals));
    }
    // The meshes hold no colours, and a colour array left enabled elsewhere would be read through
    // a stale pointer.
    glDisableClientState(GL_COLOR_ARRAY);
    if (mesh.texCoords != 0) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, bufferOffset(mesh.texCoords));
    }
    // Only the pointer is set here; enabling the array is the caller's job, and it is disabled
    // when the mesh has no heights.
    if (heightLocation >= 0) {
        if (mesh.heights != 0) {
            glVertexAttribPointer(static_cast<GLuint>(heightLocation), 1, GL_FLOAT, GL_FALSE, 0,
                                  bufferOffset(mesh.heights));
        } else {
            // An enabled array without data would read past the buffer.
            glDisableVertexAttribArray(static_cast<GLuint>(heightLocation));
        }
    }
    indices.bind();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                   bufferOffset(0));
    indices.unbind();
    mesh.vertices.unbind();
    // Normal and texture-coordinate arrays are disabled even when this mesh never enabled them;
    // the height attribute array is left as the caller set it.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void ModelBuffers::drawShown(int heightLocation) const {
    if (view_.viewModel) {
        draw(Part::Body, heightLocation);
    }
    if (view_.viewTentacles) {
        draw(Part::Tentacles, heightLocation);
    }
}

}  // namespace thalorin::render
