// [SECTION] Accessors
// [SECTION] Transforms
// [SECTION] Animation
// [SECTION] Posing

#include "tests/support/GltfPoser.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>

namespace thalorin::test {

namespace {

using Mat4 = std::array<double, 16>;  // columns first, as glTF holds them

// [SECTION] Accessors

size_t componentCount(int type) {
    // Only scalars, 2-, 3- and 4-vectors and 4 x 4 matrices are read; any other type, such as MAT2
    // or MAT3, reaches the throw below.
    switch (type) {
        case TINYGLTF_TYPE_SCALAR:
            return 1;
        case TINYGLTF_TYPE_VEC2:
            return 2;
        case TINYGLTF_TYPE_VEC3:
            return 3;
        case TINYGLTF_TYPE_VEC4:
            return 4;
        case TINYGLTF_TYPE_MAT4:
            return 16;
    }
    throw std::runtime_error("accessor type " + std::to_string(type) + " is not read here");
}

// Every component of the accessor, element after element, as doubles;
// normalized integers as the fractions they stand for.
std::vector<double> readAccessor(const tinygltf::Model& model, int index) {
    // A negative index, as glTF uses for an absent accessor, is rejected here along with any index
    // past the end.
    if (index < 0 || size_t(index) >= model.accessors.size()) {
        throw std::runtime_error("no accessor " + std::to_string(index));
    }
    const tinygltf::Accessor& accessor = model.accessors[size_t(index)];
    // Sparse accessors are refused, since the reads below never apply their substituted values.
    if (accessor.sparse.isSparse) {
        throw std::runtime_error("sparse accessors are not read here");
    }
    const size_t components = componentCount(accessor.type);
    const size_t componentBytes =
        size_t(tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor.componentType)));
    // at() throws std::out_of_range for a bad view or buffer index, including an absent bufferView
    // of -1, which converts to a huge size_t.
    const tinygltf::BufferView& view = model.bufferViews.at(size_t(accessor.bufferView));
    const std::vector<unsigned char>& data = model.buffers.at(size_t(view.buffer)).data;
    // A byteStride of 0 means tightly packed elements: a float VEC3 then steps 3 x 4 = 12 bytes.
    const size_t stride = view.byteStride > 0 ? view.byteStride : components * componentBytes;
    const size_t start = view.byteOffset + accessor.byteOffset;
    // The last element's first byte plus its own size must fit inside the view, and the view
    // inside the buffer: 10 float VEC3s at offset 0 with stride 12 need 9 x 12 + 12 = 120 bytes.
    // With count 0 nothing is checked or read.
    if (accessor.count > 0 &&
        (accessor.byteOffset + (accessor.count - 1) * stride + components * componentBytes >
             view.byteLength ||
         view.byteOffset + view.byteLength > data.size())) {
        throw std::runtime_error("accessor " + std::to_string(index) + " runs past its data");
    }
    std::vector<double> values;
    values.reserve(accessor.count * components);
    for (size_t e = 0; e < accessor.count; ++e) {
        for (size_t c = 0; c < components; ++c) {
            const unsigned char* p = data.data() + start + e * stride + c * componentBytes;
            double value = 0;
            // memcpy copies each value into a typed local whatever the alignment of its address.
            // Unsigned ints are never scaled, and any other component type, signed bytes and
            // shorts among them, throws.
            switch (accessor.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                    float f;
                    std::memcpy(&f, p, sizeof f);
                    value = f;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    // A normalized unsigned byte of 128 reads as 128 / 255, about 0.502; a
                    // normalized short divides by 65535 instead.
                    value = accessor.normalized ? p[0] / 255.0 : p[0];
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t u;
                    std::memcpy(&u, p, sizeof u);
                    value = accessor.normalized ? u / 65535.0 : u;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                    uint32_t u;
                    std::memcpy(&u, p, sizeof u);
                    value = u;
                    break;
                }
                default:
                    throw std::runtime_error("component type " +
                                             std::to_string(accessor.componentType) +
                                             " is not read here");
            }
            values.push_back(value);
        }
    }
    return values;
}

// [SECTION] Transforms

Mat4 identity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// Returns a x b in column-major storage, element (row r, column c) at c * 4 + r, so
// multiply(parent, local) applies local first.
Mat4 multiply(const Mat4& a, const Mat4& b) {
    Mat4 m{};
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) {
                sum += a[size_t(k * 4 + r)] * b[size_t(c * 4 + k)];
            }
            m[size_t(c * 4 + r)] = sum;
        }
    }
    return m;
}

// T R S, with the rotation normalised as readers do.
Mat4 compose(const Vec3d& t, std::array<double, 4> q, const Vec3d& s) {
    // Dividing by the length turns a slightly off unit quaternion into a pure rotation, so any
    // scaling comes only from s.
    const double length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    for (double& c : q) {
        c /= length;
    }
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    // The rotation matrix of the unit quaternion (x, y, z, w), glTF's order, stored row by row as
    // R[row * 3 + column].
    const double R[9] = {1 - 2 * (y * y + z * z), 2 * (x * y - z * w),     2 * (x * z + y * w),
                         2 * (x * y + z * w),     1 - 2 * (x * x + z * z), 2 * (y * z - x * w),
                         2 * (x * z - y * w),     2 * (y * z + x * w),     1 - 2 * (x * x + y * y)};
    Mat4 m = identity();
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) {
            // Column c of the rotation times s[c] gives R x diag(s), so scale comes before
            // rotation, and the translation fills elements 12 to 14: with no rotation, s = (2, 1,
            // 1) and t = (5, 0, 0), the point (1, 0, 0) lands on (7, 0, 0).
            m[size_t(c * 4 + r)] = R[r * 3 + c] * s[size_t(c)];
        }
        m[size_t(12 + c)] = t[size_t(c)];
    }
    return m;
}

Vec3d transformPoint(const Mat4& m, const Vec3d& p) {
    Vec3d out;
    for (int r = 0; r < 3; ++r) {
        // The point is taken with w = 1, so the translation column is added; the bottom row is
        // never read.
        out[size_t(r)] = m[size_t(r)] * p[0] + m[size_t(4 + r)] * p[1] + m[size_t(8 + r)] * p[2] +
                         m[size_t(12 + r)];
    }
    return out;
}

// The normal through the inverse transpose of m's upper 3 x 3: its cofactor
// matrix, signed by the determinant, then made unit length.
Vec3d transformNormal(const Mat4& m, const Vec3d& n) {
    // a(r, c) reads row r, column c out of the column-major storage.
    const auto a = [&](int r, int c) { return m[size_t(c * 4 + r)]; };
    double cof[3][3];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Taking the other two rows and columns in cyclic order gives each cofactor its sign
            // with no (-1)^(r + c) term.
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cof[r][c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
        }
    }
    // The inverse transpose is the cofactor matrix over this determinant; as the result is
    // normalised, only its sign is used.
    const double det = a(0, 0) * cof[0][0] + a(0, 1) * cof[0][1] + a(0, 2) * cof[0][2];
    Vec3d out;
    for (int r = 0; r < 3; ++r) {
        // The sign keeps a mirroring transform from turning the normal inside out. With scale (2,
        // 1, 1) the cofactors are diag(1, 2, 2), so the normal (1, 1, 0) becomes (1, 2, 0) before
        // normalising, leaning away from the stretched axis.
        out[size_t(r)] =
            (cof[r][0] * n[0] + cof[r][1] * n[1] + cof[r][2] * n[2]) * (det < 0 ? -1.0 : 1.0);
    }
    const double length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
    return {out[0] / length, out[1] / length, out[2] / length};
}

// [SECTION] Animation

// A node's translation, rotation and scale as they stand, before any animation.
struct Trs {
    Vec3d translation{0, 0, 0};
    std::array<double, 4> rotation{0, 0, 0, 1};
    Vec3d scale{1, 1, 1};
    // Set when the node gives a 16-number matrix; m then holds it and the translation, rotation
    // and scale go unused.
    bool matrix = false;
    Mat4 m = identity();
};

Trs restTrs(const tinygltf::Node& node) {
    Trs trs;
    // A matrix wins over any translation, rotation or scale the node also lists; absent parts keep
    // the identity defaults, rotation with w last.
    if (node.matrix.size() == 16) {
        trs.matrix = true;
        std::copy(node.matrix.begin(), node.matrix.end(), trs.m.begin());
        return trs;
    }
    if (node.translation.size() == 3) {
        std::copy(node.translation.begin(), node.translation.end(), trs.translation.begin());
    }
    if (node.rotation.size() == 4) {
        std::copy(node.rotation.begin(), node.rotation.end(), trs.rotation.begin());
    }
    if (node.scale.size() == 3) {
        std::copy(node.scale.begin(), node.scale.end(), trs.scale.begin());
    }
    return trs;
}

// The first animation with that name, so among duplicates the earlier one wins; null when none
// matches.
const tinygltf::Animation* findAnimation(const tinygltf::Model& model, const std::string& name) {
    for (const tinygltf::Animation& animation : model.animations) {
        if (animation.name == name) {
            return &animation;
        }
    }
    return nullptr;
}

std::vector<double> slerp(const std::vector<double>& a, const std::vector<double>& b, double u) {
    // The dot of two unit quaternions is the cosine of the angle between them; the clamp keeps
    // rounding past 1 out of acos.
    const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    const double angle = std::acos(std::clamp(dot, -1.0, 1.0));
    double wa = 1 - u;
    double wb = u;
    // Near a zero angle sin(angle) would divide by almost nothing, so plain linear weights are
    // kept. The result is not renormalised here; compose divides by its length.
    if (std::sin(angle) > 1e-12) {
        wa = std::sin((1 - u) * angle) / std::sin(angle);
        wb = std::sin(u * angle) / std::sin(angle);
    }
    return {wa * a[0] + wb * b[0], wa * a[1] + wb * b[1], wa * a[2] + wb * b[2],
            wa * a[3] + wb * b[3]};
}

// The sampler's value at `time`: held before the first key and after the last.
std::vector<double> sampleAt(const tinygltf::Model& model, const tinygltf::AnimationSampler& s,
                             bool rotation, double time) {
    const std::vector<double> input = readAccessor(model, s.input);
    const std::vector<double> output = readAccessor(model, s.output);
    const size_t n = rotation ? 4 : 3;
    // Every key time needs exactly n output values; a CUBICSPLINE sampler holds three elements per
    // key, so it fails this check before its interpolation name is looked at.
    if (input.empty() || output.size() != input.size() * n) {
        throw std::runtime_error("a sampler's output does not match its input");
    }
    const auto key = [&](size_t k) {
        return std::vector<double>(output.begin() + long(k * n), output.begin() + long(k * n + n));
    };
    // Outside the keyed range the end value is held: with keys at 0, 1 and 2, time -1 gives key 0
    // and time 5 gives key 2.
    if (time <= input.front()) {
        return key(0);
    }
    if (time >= input.back()) {
        return key(input.size() - 1);
    }
    // upper_bound finds the first key strictly after time, and one back is the key at or before
    // it, so input must ascend. Keys 0, 1, 2 and time 1.5 give k = 1 and u = 0.5; time 1 exactly
    // gives k = 1 and u = 0.
    const size_t k = size_t(std::upper_bound(input.begin(), input.end(), time) - input.begin()) - 1;
    if (s.interpolation == "STEP") {
        return key(k);
    }
    if (s.interpolation != "LINEAR") {
        throw std::runtime_error(s.interpolation + " sampling is not read here");
    }
    const double u = (time - input[k]) / (input[k + 1] - input[k]);
    const std::vector<double> a = key(k);
    const std::vector<double> b = key(k + 1);
    if (rotation) {
        return slerp(a, b, u);
    }
    return {a[0] + (b[0] - a[0]) * u, a[1] + (b[1] - a[1]) * u, a[2] + (b[2] - a[2]) * u};
}

}  // namespace

// [SECTION] Posing

GltfPoser::GltfPoser(const std::string& path) : model_(std::make_unique<tinygltf::Model>()) {
    // Only a lowercase .glb ending picks the binary loader; every other path is read as JSON text.
    tinygltf::TinyGLTF loader;
    std::string warning;
    const bool binary = path.size() >= 4 && path.compare(path.size() - 4, 4, ".glb") == 0;
    const bool read = binary ? loader.LoadBinaryFromFile(model_.get(), &error_, &warning, path)
                             : loader.LoadASCIIFromFile(model_.get(), &error_, &warning, path);
    // A failed load is stored, not thrown: pose throws it later, and the other queries do not
    // check it. The fallback message keeps error_ non-empty when the loader gives none.
    if (!read && error_.empty()) {
        error_ = path + ": not read";
    }
}

GltfPoser::~GltfPoser() = default;

// Names in file order, empty and repeated names included.
std::vector<std::string> GltfPoser::animationNames() const {
    std::vector<std::string> names;
    for (const tinygltf::Animation& animation : model_->animations) {
        names.push_back(animation.name);
    }
    return names;
}

std::vector<size_t> GltfPoser::skinJointCounts() const {
    std::vector<size_t> counts;
    for (const tinygltf::Skin& skin : model_->skins) {
        counts.push_back(skin.joints.size());
    }
    return counts;
}

// The key times of all the animation's samplers, merged, sorted and without repeats; an unknown
// name gives an empty list.
std::vector<double> GltfPoser::keyTimes(const std::string& name) const {
    std::vector<double> times;
    if (const tinygltf::Animation* animation = findAnimation(*model_, name)) {
        for (const tinygltf::AnimationSampler& sampler : animation->samplers) {
            const std::vector<double> input = readAccessor(*model_, sampler.input);
            times.insert(times.end(), input.begin(), input.end());
        }
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

// The largest turn, in degrees, between neighbouring keys of any rotation channel; 0 for an
// unknown name or no rotation channels.
double GltfPoser::largestKeyTurn(const std::string& name) const {
    double largest = 0;
    const tinygltf::Animation* animation = findAnimation(*model_, name);
    if (animation == nullptr) {
        return largest;
    }
    for (const tinygltf::AnimationChannel& channel : animation->channels) {
        if (channel.target_path != "rotation") {
            continue;
        }
        const std::vector<double> q =
            readAccessor(*model_, animation->samplers.at(size_t(channel.sampler)).output);
        // Each step compares a quaternion with the one before it. The angle between unit
        // quaternions is half the turn, hence the 2: from identity to (0, 0, 0.7071, 0.7071) the
        // dot is 0.7071, acos gives 45 degrees, the turn is 90.
        for (size_t k = 4; k + 3 < q.size(); k += 4) {
            const double dot =
                q[k] * q[k - 4] + q[k + 1] * q[k - 3] + q[k + 2] * q[k - 2] + q[k + 3] * q[k - 1];
            largest = std::max(largest, 2.0 * std::acos(std::clamp(dot, -1.0, 1.0)) * 180.0 / M_PI);
        }
    }
    return largest;
}

std::vector<PosedMesh> GltfPoser::pose(const std::string& name, double time) const {
    const tinygltf::Model& model = *model_;
    if (!error_.empty()) {
        throw std::runtime_error(error_);
    }
    // trs follows node indices, so trs[i] is node i's local transform.
    std::vector<Trs> trs;
    for (const tinygltf::Node& node : model.nodes) {
        trs.push_back(restTrs(node));
    }
    // An empty name asks for the rest pose, with no sampling.
    if (!name.empty()) {
        const tinygltf::Animation* animation = findAnimation(model, name);
        if (animation == nullptr) {
            throw std::runtime_error("no animation " + name);
        }
        for (const tinygltf::AnimationChannel& channel : animation->channels) {
            Trs& target = trs.at(size_t(channel.target_node));
            const bool rotation = channel.target_path == "rotation";
            const std::vector<double> value =
                sampleAt(model, animation->samplers.at(size_t(channel.sampler)), rotation, time);
            // A node given as a matrix cannot take a sampled part, so animating one throws; a
            // later channel on the same path overwrites an earlier one.
            if (target.matrix) {
                throw std::runtime_error("an animated node holds a matrix");
            }
            if (channel.target_path == "translation") {
                std::copy(value.begin(), value.end(), target.translation.begin());
            } else if (rotation) {
                std::copy(value.begin(), value.end(), target.rotation.begin());
            } else if (channel.target_path == "scale") {
                std::copy(value.begin(), value.end(), target.scale.begin());
            } else {
                throw std::runtime_error(channel.target_path + " channels are not read here");
            }
        }
    }

    // Global matrices down the scene's hierarchy; the order of the mesh nodes met.
    std::vector<Mat4> global(model.nodes.size(), identity());
    std::vector<int> meshNodes;
    // Depth first from each root: a node's global matrix is its parent's times its own, and mesh
    // nodes are listed in the order met, not by node index.
    const std::function<void(int, const Mat4&)> visit = [&](int index, const Mat4& parent) {
        const Trs& t = trs.at(size_t(index));
        global[size_t(index)] =
            multiply(parent, t.matrix ? t.m : compose(t.translation, t.rotation, t.scale));
        if (model.nodes[size_t(index)].mesh >= 0) {
            meshNodes.push_back(index);
        }
        for (int child : model.nodes[size_t(index)].children) {
            visit(child, global[size_t(index)]);
        }
    };
    // Without scenes nothing is visited and no mesh is returned. Nodes outside the chosen scene,
    // the default one or else scene 0, keep identity globals and their meshes are not posed.
    if (!model.scenes.empty()) {
        const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
        for (int root : model.scenes.at(size_t(scene)).nodes) {
            visit(root, identity());
        }
    }

    std::vector<PosedMesh> meshes;
    for (int index : meshNodes) {
        const tinygltf::Node& node = model.nodes[size_t(index)];
        const tinygltf::Mesh& mesh = model.meshes.at(size_t(node.mesh));
        if (mesh.primitives.size() != 1) {
            throw std::runtime_error("mesh " + mesh.name + " has other than one primitive");
        }
        const tinygltf::Primitive& primitive = mesh.primitives[0];
        // Every attribute asked for is required: a missing one throws, naming the mesh, so
        // TEXCOORD_0, COLOR_0 and _HEIGHT must be present too.
        const auto attribute = [&](const char* key) {
            const auto found = primitive.attributes.find(key);
            if (found == primitive.attributes.end()) {
                throw std::runtime_error("mesh " + mesh.name + " has no " + key);
            }
            return readAccessor(model, found->second);
        };
        PosedMesh posed;
        posed.name = node.name;
        posed.skinned = node.skin >= 0;
        const std::vector<double> positions = attribute("POSITION");
        const std::vector<double> normals = attribute("NORMAL");
        // The vertex count comes from the positions, three values each; the other attributes are
        // indexed per vertex against it.
        const size_t count = positions.size() / 3;

        // Per vertex, the matrix that takes it from the mesh into the world.
        std::vector<Mat4> matrices(count, global[size_t(index)]);
        // A skinned vertex takes the blend of its joints' matrices in place of the node's own
        // global matrix.
        if (posed.skinned) {
            const tinygltf::Skin& skin = model.skins.at(size_t(node.skin));
            const std::vector<double> inverseBinds =
                skin.inverseBindMatrices >= 0 ? readAccessor(model, skin.inverseBindMatrices)
                                              : std::vector<double>();
            std::vector<Mat4> jointMatrices;
            for (size_t j = 0; j < skin.joints.size(); ++j) {
                Mat4 inverseBind = identity();
                if (!inverseBinds.empty()) {
                    std::copy(inverseBinds.begin() + long(j * 16),
                              inverseBinds.begin() + long(j * 16 + 16), inverseBind.begin());
                }
                // Joint j's matrix is its global matrix times its inverse bind matrix, identity
                // when the skin has none.
                jointMatrices.push_back(multiply(global.at(size_t(skin.joints[j])), inverseBind));
            }
            const std::vector<double> joints = attribute("JOINTS_0");
            const std::vector<double> weights = attribute("WEIGHTS_0");
            // Four joint indices and four weights per vertex.
            if (joints.size() != count * 4 || weights.size() != count * 4) {
                throw std::runtime_error("mesh " + mesh.name + ": joints or weights miscounted");
            }
            // Linear blend: the joints' matrices summed element by element, with weights used as
            // stored. Weights 0.5 and 0.5 on joints moving by (2, 0, 0) and by nothing move the
            // vertex by (1, 0, 0).
            for (size_t v = 0; v < count; ++v) {
                Mat4 blended{};
                for (size_t i = 0; i < 4; ++i) {
                    const double w = weights[v * 4 + i];
                    // at() throws when a vertex names a joint the skin does not have.
                    const Mat4& joint = jointMatrices.at(size_t(joints[v * 4 + i]));
                    for (size_t e = 0; e < 16; ++e) {
                        blended[e] += w * joint[e];
                    }
                }
                matrices[v] = blended;
            }
        }
        for (size_t v = 0; v < count; ++v) {
            posed.positions.push_back(transformPoint(
                matrices[v], {positions[v * 3], positions[v * 3 + 1], positions[v * 3 + 2]}));
            posed.normals.push_back(transformNormal(
                matrices[v], {normals[v * 3], normals[v * 3 + 1], normals[v * 3 + 2]}));
        }
        const std::vector<double> uv = attribute("TEXCOORD_0");
        const std::vector<double> colors = attribute("COLOR_0");
        const std::vector<double> heights = attribute("_HEIGHT");
        for (size_t v = 0; v < count; ++v) {
            // Texture coordinates are read two values per vertex, colours three, heights one; at()
            // throws when an attribute runs short.
            posed.texCoords.emplace_back(float(uv.at(v * 2)), float(uv.at(v * 2 + 1)));
            posed.colors.push_back(reef::Color(float(colors.at(v * 3)), float(colors.at(v * 3 + 1)),
                                               float(colors.at(v * 3 + 2))));
            posed.heights.push_back(float(heights.at(v)));
        }
        // The indices come back as doubles and are cast to integers; a primitive without indices,
        // index -1, throws in readAccessor.
        for (double index : readAccessor(model, primitive.indices)) {
            posed.indices.push_back(uint32_t(index));
        }
        meshes.push_back(std::move(posed));
    }
    return meshes;
}

}  // namespace thalorin::test
