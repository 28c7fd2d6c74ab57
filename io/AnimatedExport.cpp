#include "io/AnimatedExport.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "io/AtomicFile.h"
#include "io/GltfBuilder.h"
#include "model/AnemoneModel.h"

namespace thalorin::io {

namespace {

constexpr size_t kTranslationBytes = 3 * sizeof(float);
constexpr size_t kRotationBytes = 4 * sizeof(float);
constexpr size_t kWeightBytes = 4 * sizeof(float);
constexpr size_t kMatrixBytes = 16 * sizeof(float);

bool isEmpty(const ExportedMesh& mesh) {
    return mesh.positions.empty() || mesh.indices.empty();
}

// Up to 256 joints fit unsigned bytes, more take unsigned shorts.
bool jointsInBytes(const SwayRecording& recording) {
    return recording.jointsPerTentacle <= 256;
}

size_t tentacleBytes(const SwayRecording& recording, const SkinnedTentacle& tentacle) {
    const size_t J = recording.jointsPerTentacle;
    const size_t vertices = tentacle.mesh.positions.size();
    const size_t animated = recording.ringsPerTentacle * (kTranslationBytes + kRotationBytes) +
                            (J - recording.ringsPerTentacle) * kTranslationBytes;
    return meshPrimitiveBytes(tentacle.mesh) +
           vertices * ((jointsInBytes(recording) ? 4 : 8) + kWeightBytes) + J * kMatrixBytes +
           recording.samples.size() * animated;
}

// The inverse of the joint's place and turn at the bind pose, R^T (x - c),
// columns first as glTF holds matrices.
std::vector<float> inverseBind(const JointPose& pose) {
    const std::array<double, 9> R = rotationMatrix(pose.rotation);
    const double c[3] = {pose.translation.x, pose.translation.y, pose.translation.z};
    std::vector<float> m(16, 0.0f);
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            m[size_t(column * 4 + row)] = float(R[size_t(column * 3 + row)]);  // R^T
        }
    }
    for (int row = 0; row < 3; ++row) {
        double t = 0;
        for (int k = 0; k < 3; ++k) {
            t -= R[size_t(k * 3 + row)] * c[k];
        }
        m[size_t(12 + row)] = float(t);
    }
    m[15] = 1.0f;
    return m;
}

class SwayWriter {
public:
    SwayWriter(tinygltf::Model& model, const SwayRecording& recording, GltfBuilder& builder)
        : model_(model), recording_(recording), builder_(builder) {}

    int addNode(tinygltf::Node node) {
        model_.nodes.push_back(std::move(node));
        return int(model_.nodes.size()) - 1;
    }

    void addBody() {
        tinygltf::Mesh mesh;
        mesh.name = recording_.body.name;
        mesh.primitives.push_back(addMeshPrimitive(builder_, recording_.body));
        model_.meshes.push_back(std::move(mesh));
        tinygltf::Node node;
        node.name = recording_.body.name;
        node.mesh = int(model_.meshes.size()) - 1;
        model_.scenes[0].nodes.push_back(addNode(std::move(node)));
    }

    // Sample times from 0, shared by every sampler.
    int addTimes() {
        const std::vector<SwaySample>& samples = recording_.samples;
        const int times =
            builder_.add(samples.size(), TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_FLOAT, 0,
                         sizeof(float), [&](unsigned char* data) {
                             for (const SwaySample& sample : samples) {
                                 const float t = float(sample.time - samples.front().time);
                                 std::memcpy(data, &t, sizeof t);
                                 data += sizeof t;
                             }
                         });
        builder_.accessor(times).minValues = {0.0};
        builder_.accessor(times).maxValues = {
            double(float(samples.back().time - samples.front().time))};
        return times;
    }

    void addTentacle(size_t index, int times, tinygltf::Animation& animation) {
        const SkinnedTentacle& tentacle = recording_.tentacles[index];
        const size_t J = recording_.jointsPerTentacle;
        const size_t R = recording_.ringsPerTentacle;
        const size_t vertices = tentacle.joints.size();
        const std::string& name = tentacle.mesh.name;

        tinygltf::Primitive primitive = addMeshPrimitive(builder_, tentacle.mesh);
        const bool bytes = jointsInBytes(recording_);
        primitive.attributes["JOINTS_0"] = builder_.add(
            vertices, TINYGLTF_TYPE_VEC4,
            bytes ? TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE : TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
            TINYGLTF_TARGET_ARRAY_BUFFER, bytes ? 4 : 8, [&](unsigned char* data) {
                for (uint16_t joint : tentacle.joints) {
                    if (bytes) {
                        const uint8_t four[4] = {uint8_t(joint), 0, 0, 0};
                        std::memcpy(data, four, sizeof four);
                        data += sizeof four;
                    } else {
                        const uint16_t four[4] = {joint, 0, 0, 0};
                        std::memcpy(data, four, sizeof four);
                        data += sizeof four;
                    }
                }
            });
        primitive.attributes["WEIGHTS_0"] =
            builder_.add(vertices, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT,
                         TINYGLTF_TARGET_ARRAY_BUFFER, kWeightBytes, [&](unsigned char* data) {
                             const float weights[4] = {1.0f, 0.0f, 0.0f, 0.0f};
                             for (size_t v = 0; v < vertices; ++v) {
                                 std::memcpy(data, weights, sizeof weights);
                                 data += sizeof weights;
                             }
                         });
        tinygltf::Mesh mesh;
        mesh.name = name;
        mesh.primitives.push_back(std::move(primitive));
        model_.meshes.push_back(std::move(mesh));

        // The joints at the first sample, under a node of their own.
        const std::vector<SwaySample>& samples = recording_.samples;
        tinygltf::Node skeleton;
        skeleton.name = name + " joints";
        tinygltf::Skin skin;
        skin.name = name;
        std::vector<float> inverseBinds;
        for (size_t j = 0; j < J; ++j) {
            const JointPose& bind = samples.front().joints[index * J + j];
            tinygltf::Node joint;
            joint.name = j < R ? name + " ring " + std::to_string(j) : name + " tip";
            joint.translation = {bind.translation.x, bind.translation.y, bind.translation.z};
            if (j < R) {
                joint.rotation = {bind.rotation.x, bind.rotation.y, bind.rotation.z,
                                  bind.rotation.w};
            }
            const int node = addNode(std::move(joint));
            skeleton.children.push_back(node);
            skin.joints.push_back(node);
            const std::vector<float> matrix = inverseBind(bind);
            inverseBinds.insert(inverseBinds.end(), matrix.begin(), matrix.end());

            addChannel(animation, times, node, "translation", index * J + j);
            if (j < R) {
                addChannel(animation, times, node, "rotation", index * J + j);
            }
        }
        skin.inverseBindMatrices = builder_.add(
            J, TINYGLTF_TYPE_MAT4, TINYGLTF_COMPONENT_TYPE_FLOAT, 0, kMatrixBytes,
            [&](unsigned char* data) { std::memcpy(data, inverseBinds.data(), J * kMatrixBytes); });
        skin.skeleton = addNode(std::move(skeleton));
        model_.skins.push_back(std::move(skin));

        // glTF places a skinned mesh by its joints alone: its node stays at
        // the scene's root, without a transform of its own.
        tinygltf::Node node;
        node.name = name;
        node.mesh = int(model_.meshes.size()) - 1;
        node.skin = int(model_.skins.size()) - 1;
        model_.scenes[0].nodes.push_back(addNode(std::move(node)));
        model_.scenes[0].nodes.push_back(model_.skins.back().skeleton);
    }

private:
    // Joint `joint` of every sample (its index in a sample's joints) along `path`.
    void addChannel(tinygltf::Animation& animation, int times, int node, const char* path,
                    size_t joint) {
        const std::vector<SwaySample>& samples = recording_.samples;
        const bool rotation = std::strcmp(path, "rotation") == 0;
        tinygltf::AnimationSampler sampler;
        sampler.input = times;
        sampler.interpolation = "LINEAR";
        sampler.output =
            builder_.add(samples.size(), rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3,
                         TINYGLTF_COMPONENT_TYPE_FLOAT, 0,
                         rotation ? kRotationBytes : kTranslationBytes, [&](unsigned char* data) {
                             for (const SwaySample& sample : samples) {
                                 const JointPose& pose = sample.joints[joint];
                                 if (rotation) {
                                     const float q[4] = {pose.rotation.x, pose.rotation.y,
                                                         pose.rotation.z, pose.rotation.w};
                                     std::memcpy(data, q, sizeof q);
                                     data += sizeof q;
                                 } else {
                                     std::memcpy(data, &pose.translation, kTranslationBytes);
                                     data += kTranslationBytes;
                                 }
                             }
                         });
        animation.samplers.push_back(std::move(sampler));
        tinygltf::AnimationChannel channel;
        channel.sampler = int(animation.samplers.size()) - 1;
        channel.target_node = node;
        channel.target_path = path;
        animation.channels.push_back(std::move(channel));
    }

    tinygltf::Model& model_;
    const SwayRecording& recording_;
    GltfBuilder& builder_;
};

}  // namespace

double swayBufferBytes(const AnemoneModel& model, size_t samples) {
    const TubeSweep sweep = tubeSweep(model);
    const double tubes = double(model.tubeKnots().size());
    const double rings = double(sweep.t.size());
    const double tips = sweep.cylindrical ? 0.0 : 1.0;
    const double vertexBytes =
        2.0 * sizeof(reef::Vec3f) + sizeof(reef::Vec2f) + sizeof(reef::Color) + sizeof(float);
    const double body =
        double(model.bodyVertexCount()) * vertexBytes + double(model.bodyTriangleCount()) * 12.0;
    const double meshes = double(model.tentacleVertexCount()) * (vertexBytes + 8.0 + kWeightBytes) +
                          double(model.tentacleTriangleCount()) * 12.0 +
                          tubes * (rings + tips) * kMatrixBytes;
    const double animation =
        double(samples) * (sizeof(float) + tubes * (rings * (kTranslationBytes + kRotationBytes) +
                                                    tips * kTranslationBytes));
    return body + meshes + animation;
}

std::string encodeSway(const SwayRecording& recording, MeshFormat format) {
    if (format != MeshFormat::Glb && format != MeshFormat::Gltf) {
        throw std::invalid_argument("an animation is written as glTF (.glb or .gltf)");
    }
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "Thalorin";
    std::vector<size_t> kept;
    for (size_t t = 0; t < recording.tentacles.size(); ++t) {
        if (!isEmpty(recording.tentacles[t].mesh)) {
            kept.push_back(t);
        }
    }
    const bool animated = !kept.empty() && !recording.samples.empty();
    // No scene without a mesh: a scene without nodes would be written as null.
    if (!isEmpty(recording.body) || animated) {
        model.scenes.emplace_back();
        model.defaultScene = 0;
        size_t bytes = isEmpty(recording.body) ? 0 : meshPrimitiveBytes(recording.body);
        for (size_t t : kept) {
            bytes += tentacleBytes(recording, recording.tentacles[t]);
        }
        GltfBuilder builder(model, bytes + recording.samples.size() * sizeof(float));
        SwayWriter writer(model, recording, builder);
        if (!isEmpty(recording.body)) {
            writer.addBody();
        }
        if (animated) {
            tinygltf::Animation animation;
            animation.name = "sway";
            const int times = writer.addTimes();
            for (size_t t : kept) {
                writer.addTentacle(t, times, animation);
            }
            model.animations.push_back(std::move(animation));
        }
    }
    return encodeGltfModel(model, format == MeshFormat::Glb);
}

void writeSwayFile(const std::string& path, const SwayRecording& recording) {
    const std::optional<MeshFormat> format = meshFormatForPath(path);
    if (format != MeshFormat::Glb && format != MeshFormat::Gltf) {
        throw FileWriteExc(path + ": an animation is written as glTF (.glb or .gltf)");
    }
    writeFileAtomically(path, encodeSway(recording, *format));
}

}  // namespace thalorin::io
