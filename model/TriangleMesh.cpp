/*
 * Keeps a mesh's vertex arrays and index list in separate vectors. The append methods grow each
 * array on its own, while resize() sizes them together and hands out raw pointers for filling in
 * place. The triangle queries read corners through the indices, so every index they touch must be
 * below the position and normal counts.
 */
#include "model/TriangleMesh.h"

namespace thalorin::model {

void TriangleMesh::clear() {
    positions_.clear();
    normals_.clear();
    colorsRgb_.clear();
    colorsRgba_.clear();
    texCoords_.clear();
    indices_.clear();
}

void TriangleMesh::appendPositions(const reef::Vec3f* values, size_t count) {
    positions_.insert(positions_.end(), values, values + count);
}

void TriangleMesh::appendNormals(const reef::Vec3f* values, size_t count) {
    normals_.insert(normals_.end(), values, values + count);
}

void TriangleMesh::appendTexCoords(const reef::Vec2f* values, size_t count) {
    texCoords_.insert(texCoords_.end(), values, values + count);
}

void TriangleMesh::appendIndices(const uint32_t* values, size_t count) {
    indices_.insert(indices_.end(), values, values + count);
}

// The returned pointers stay valid only until a later call reallocates a vector; for a size of
// zero, data() may be null.
TriangleMesh::Arrays TriangleMesh::resize(size_t vertices, size_t indices) {
    positions_.resize(vertices);
    normals_.resize(vertices);
    texCoords_.resize(vertices);
    indices_.resize(indices);
    return {positions_.data(), normals_.data(), texCoords_.data(), indices_.data()};
}

void TriangleMesh::triangleVertices(size_t t, reef::Vec3f* a, reef::Vec3f* b,
                                    reef::Vec3f* c) const {
    *a = positions_[indices_[t * 3 + 0]];
    *b = positions_[indices_[t * 3 + 1]];
    *c = positions_[indices_[t * 3 + 2]];
}

// One or two trailing indices that do not make a full triangle are skipped; 0.33333334f is the
// float nearest one third.
void TriangleMesh::appendFaceNormals(std::vector<reef::Vec3f>& faceNormals) const {
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
        faceNormals.push_back(
            (normals_[indices_[i]] + normals_[indices_[i + 1]] + normals_[indices_[i + 2]]) *
            0.33333334f);
    }
}

}  // namespace thalorin::model
