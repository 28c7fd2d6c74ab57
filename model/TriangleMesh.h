#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/math/Color.h"
#include "framework/math/Vector.h"

namespace thalorin::model {

// Indexed triangle container drawn from client arrays: positions, normals,
// RGB and RGBA colours, texture coordinates and three 32-bit indices per triangle.
class TriangleMesh {
public:
    void clear();
    void appendPositions(const reef::Vec3f* values, size_t count);
    void appendNormals(const reef::Vec3f* values, size_t count);
    void appendTexCoords(const reef::Vec2f* values, size_t count);
    void appendIndices(const uint32_t* values, size_t count);

    // The vertex arrays and the indices, for filling in place.
    struct Arrays {
        reef::Vec3f* positions;
        reef::Vec3f* normals;
        reef::Vec2f* texCoords;
        uint32_t* indices;
    };
    // Sizes positions, normals and texture coordinates to `vertices` entries
    // and the indices to `indices`; entries that stay keep their values, the
    // colours are left as they are.
    Arrays resize(size_t vertices, size_t indices);

    size_t triangleCount() const { return indices_.size() / 3; }
    // The three corner positions of triangle t.
    void triangleVertices(size_t t, reef::Vec3f* a, reef::Vec3f* b, reef::Vec3f* c) const;
    // Appends per triangle the mean of its corner normals (not unit length).
    void appendFaceNormals(std::vector<reef::Vec3f>& faceNormals) const;

    const std::vector<reef::Vec3f>& positions() const { return positions_; }
    const std::vector<reef::Vec3f>& normals() const { return normals_; }
    const std::vector<reef::Color>& colorsRgb() const { return colorsRgb_; }
    const std::vector<reef::ColorA>& colorsRgba() const { return colorsRgba_; }
    const std::vector<reef::Vec2f>& texCoords() const { return texCoords_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

private:
    std::vector<reef::Vec3f> positions_;
    std::vector<reef::Vec3f> normals_;
    std::vector<reef::Color> colorsRgb_;
    std::vector<reef::ColorA> colorsRgba_;
    std::vector<reef::Vec2f> texCoords_;
    std::vector<uint32_t> indices_;
};

}  // namespace thalorin::model
