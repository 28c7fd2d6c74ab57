#include "io/AnimatedExport.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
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

// A skin's joints are indexed with unsigned shorts at most: tentacles past
// that many joints go to a skin and mesh of their own, under the same root.
constexpr size_t kMaxSkinJoints = 65536;

// Up to 256 joints fit unsigned bytes, more take unsigned shorts.
bool jointsInBytes(size_t joints) {
    return joints <= 256;
}

// `v` times `scale`, to float precision as every length in the file.
reef::Vec3f scaled(const reef::Vec3f& v, double scale) {
    return {float(v.x * scale), float(v.y * scale), float(v.z * scale)};
}

// The inverse of the joint's place (times `scale`) and turn at the bind
// pose, R^T (x - c), columns first as glTF holds matrices.
std::array<float, 16> inverseBind(const JointPose& pose, double scale) {
    const std::array<double, 9> R = rotationMatrix(pose.rotation);
    const reef::Vec3f place = scaled(pose.translation, scale);
    const double c[3] = {place.x, place.y, place.z};
    std::array<float, 16> m{};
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

// Most bytes of poses read from the spool at a time.
constexpr size_t kTrackBlockBytes = 16 << 20;

// Every sample's poses of one joint, for the buffer, which asks for the
// joints in order: the spool holds a sample a record, so a block of joints'
// columns is read at a time and a joint's track is every block row's entry.
class TrackReader {
public:
    explicit TrackReader(const SwayRecording& recording)
        : recording_(recording),
          joints_(recording.tentacles.size() * recording.jointsPerTentacle),
          samples_(recording.times.size()),
          blockJoints_(std::max<size_t>(
              1, kTrackBlockBytes / std::max<size_t>(1, samples_ * sizeof(JointPose)))) {}

    // Joint `joint`'s pose in sample `sample`, after load(joint).
    const JointPose& pose(size_t joint, size_t sample) const {
        return block_[sample * count_ + (joint - first_)];
    }
    void load(size_t joint) {
        if (count_ > 0 && joint >= first_ && joint < first_ + count_) {
            return;
        }
        first_ = joint;
        count_ = std::min(blockJoints_, joints_ - joint);
        block_.resize(count_ * samples_);
        recording_.poses->readColumn(first_ * sizeof(JointPose), count_ * sizeof(JointPose),
                                     block_.data());
    }

private:
    const SwayRecording& recording_;
    size_t joints_;
    size_t samples_;
    size_t blockJoints_;
    size_t first_ = 0;
    size_t count_ = 0;
    std::vector<JointPose> block_;
};

// Lengths are written times `scale`: the meshes' positions, the joints'
// places in the bind pose and the samples, and the inverse bind matrices.
class SwayWriter {
public:
    SwayWriter(tinygltf::Model& model, const SwayRecording& recording, GltfBuilder& builder,
               TrackReader& tracks, double scale)
        : model_(model), recording_(recording), builder_(builder), tracks_(tracks), scale_(scale) {}

    int addNode(tinygltf::Node node) {
        model_.nodes.push_back(std::move(node));
        return int(model_.nodes.size()) - 1;
    }

    void addBody() {
        tinygltf::Mesh mesh;
        mesh.name = recording_.body.name;
        mesh.primitives.push_back(addMeshPrimitive(builder_, {&recording_.body}, scale_));
        model_.meshes.push_back(std::move(mesh));
        tinygltf::Node node;
        node.name = recording_.body.name;
        node.mesh = int(model_.meshes.size()) - 1;
        model_.scenes[0].nodes.push_back(addNode(std::move(node)));
    }

    // Sample times from 0, shared by every sampler.
    int addTimes() {
        const std::vector<double>& samples = recording_.times;
        const int times =
            builder_.add(samples.size(), TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_FLOAT, 0,
                         sizeof(float), [&samples](unsigned char* data) {
                             for (double time : samples) {
                                 const float t = float(time - samples.front());
                                 std::memcpy(data, &t, sizeof t);
                                 data += sizeof t;
                             }
                         });
        builder_.accessor(times).minValues = {0.0};
        builder_.accessor(times).maxValues = {double(float(samples.back() - samples.front()))};
        return times;
    }

    // The tentacles `kept` as one skinned mesh (more only past a skin's
    // joints), their joints all children of one root node, the skeleton an
    // importer makes its one armature of.
    void addTentacles(const std::vector<size_t>& kept, int times, tinygltf::Animation& animation) {
        tinygltf::Node rootNode;
        rootNode.name = "tentacle joints";
        const int root = addNode(std::move(rootNode));
        const size_t perSkin = std::max<size_t>(1, kMaxSkinJoints / recording_.jointsPerTentacle);
        for (size_t first = 0; first < kept.size(); first += perSkin) {
            const std::vector<size_t> group(
                kept.begin() + long(first),
                kept.begin() + long(std::min(kept.size(), first + perSkin)));
            const std::string suffix = first == 0 ? "" : " " + std::to_string(first / perSkin + 1);
            addSkinnedMesh(group, "tentacles" + suffix, root, times, animation);
        }
        model_.scenes[0].nodes.push_back(root);
    }

private:
    void addSkinnedMesh(const std::vector<size_t>& group, const std::string& name, int root,
                        int times, tinygltf::Animation& animation) {
        const size_t J = recording_.jointsPerTentacle;
        const size_t R = recording_.ringsPerTentacle;
        std::vector<const ExportedMesh*> parts;
        size_t vertices = 0;
        for (size_t t : group) {
            parts.push_back(&recording_.tentacles[t].mesh);
            vertices += recording_.tentacles[t].joints.size();
        }
        tinygltf::Primitive primitive = addMeshPrimitive(builder_, parts, scale_);
        const bool bytes = jointsInBytes(group.size() * J);
        primitive.attributes["JOINTS_0"] = builder_.add(
            vertices, TINYGLTF_TYPE_VEC4,
            bytes ? TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE : TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
            TINYGLTF_TARGET_ARRAY_BUFFER, bytes ? 4 : 8,
            [&recording = recording_, group, J, bytes](unsigned char* data) {
                for (size_t g = 0; g < group.size(); ++g) {
                    for (uint16_t joint : recording.tentacles[group[g]].joints) {
                        const size_t index = g * J + joint;
                        if (bytes) {
                            const uint8_t four[4] = {uint8_t(index), 0, 0, 0};
                            std::memcpy(data, four, sizeof four);
                            data += sizeof four;
                        } else {
                            const uint16_t four[4] = {uint16_t(index), 0, 0, 0};
                            std::memcpy(data, four, sizeof four);
                            data += sizeof four;
                        }
                    }
                }
            });
        primitive.attributes["WEIGHTS_0"] = builder_.add(
            vertices, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT,
            TINYGLTF_TARGET_ARRAY_BUFFER, kWeightBytes, [vertices](unsigned char* data) {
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

        // The joints at the first sample, in the root's frame, which is the scene's.
        tinygltf::Skin skin;
        skin.name = name;
        for (size_t t : group) {
            const std::string& tentacle = recording_.tentacles[t].mesh.name;
            for (size_t j = 0; j < J; ++j) {
                const JointPose& bind = recording_.bindPose[t * J + j];
                tinygltf::Node joint;
                joint.name = j < R ? tentacle + " ring " + std::to_string(j) : tentacle + " tip";
                const reef::Vec3f place = scaled(bind.translation, scale_);
                joint.translation = {place.x, place.y, place.z};
                if (j < R) {
                    joint.rotation = {bind.rotation.x, bind.rotation.y, bind.rotation.z,
                                      bind.rotation.w};
                }
                const int node = addNode(std::move(joint));
                model_.nodes[size_t(root)].children.push_back(node);
                skin.joints.push_back(node);
                addChannel(animation, times, node, "translation", t * J + j);
                if (j < R) {
                    addChannel(animation, times, node, "rotation", t * J + j);
                }
            }
        }
        skin.inverseBindMatrices = builder_.add(
            group.size() * J, TINYGLTF_TYPE_MAT4, TINYGLTF_COMPONENT_TYPE_FLOAT, 0, kMatrixBytes,
            [&recording = recording_, group, J, scale = scale_](unsigned char* data) {
                for (size_t t : group) {
                    for (size_t j = 0; j < J; ++j) {
                        const std::array<float, 16> m =
                            inverseBind(recording.bindPose[t * J + j], scale);
                        std::memcpy(data, m.data(), sizeof m);
                        data += sizeof m;
                    }
                }
            });
        skin.skeleton = root;
        model_.skins.push_back(std::move(skin));

        // glTF places a skinned mesh by its joints alone: its node stays at
        // the scene's root, without a transform of its own.
        tinygltf::Node node;
        node.name = name;
        node.mesh = int(model_.meshes.size()) - 1;
        node.skin = int(model_.skins.size()) - 1;
        model_.scenes[0].nodes.push_back(addNode(std::move(node)));
    }

    // Joint `joint` of every sample (its index in a sample's joints) along `path`.
    void addChannel(tinygltf::Animation& animation, int times, int node, const char* path,
                    size_t joint) {
        const size_t samples = recording_.times.size();
        const bool rotation = std::strcmp(path, "rotation") == 0;
        tinygltf::AnimationSampler sampler;
        sampler.input = times;
        sampler.interpolation = "LINEAR";
        sampler.output = builder_.add(
            samples, rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3,
            TINYGLTF_COMPONENT_TYPE_FLOAT, 0, rotation ? kRotationBytes : kTranslationBytes,
            [&tracks = tracks_, samples, rotation, joint, scale = scale_](unsigned char* data) {
                tracks.load(joint);
                for (size_t s = 0; s < samples; ++s) {
                    const JointPose& pose = tracks.pose(joint, s);
                    if (rotation) {
                        const float q[4] = {pose.rotation.x, pose.rotation.y, pose.rotation.z,
                                            pose.rotation.w};
                        std::memcpy(data, q, sizeof q);
                        data += sizeof q;
                    } else {
                        const reef::Vec3f place = scaled(pose.translation, scale);
                        std::memcpy(data, &place, kTranslationBytes);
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
    TrackReader& tracks_;
    double scale_;
};

}  // namespace

double swayBufferBytes(const model::AnemoneModel& model, size_t samples) {
    const model::TubeSweep sweep = model::tubeSweep(model);
    const double tubes = double(model.tubeKnots().size());
    const double rings = double(sweep.t.size());
    const double tips = sweep.cylindrical ? 0.0 : 1.0;
    const double vertexBytes =
        2.0 * sizeof(reef::Vec3f) + sizeof(reef::Vec2f) + sizeof(reef::Color) + sizeof(float);
    const double body =
        double(model.bodyVertexCount()) * vertexBytes + double(model.bodyTriangleCount()) * 12.0;
    // Up to 256 joints in all, their indices take a byte each (jointsInBytes).
    const double jointBytes = tubes * (rings + tips) <= 256 ? 4.0 : 8.0;
    const double meshes =
        double(model.tentacleVertexCount()) * (vertexBytes + jointBytes + kWeightBytes) +
        double(model.tentacleTriangleCount()) * 12.0 + tubes * (rings + tips) * kMatrixBytes;
    const double animation =
        double(samples) * (sizeof(float) + tubes * (rings * (kTranslationBytes + kRotationBytes) +
                                                    tips * kTranslationBytes));
    return body + meshes + animation;
}

// The JSON's bytes at most, from the widest each of its parts can be written:
// an index 10 digits, a count 20, a float (as a double) 24 characters, a
// name's number 10 digits. A joint has a node with its pose, and for each of
// its two channels an accessor, a view, a sampler and the channel itself,
// and its index in the skin and the root's children: 902 bytes. A skinned
// mesh with its nine arrays, its material, skin and node takes 2500; the
// body, the times, the material, the root and the rest of the document 4 KB.
double swayJsonBytes(const model::AnemoneModel& model) {
    constexpr double kJointBytes = 902;
    constexpr double kSkinnedMeshBytes = 2500;
    constexpr double kDocumentBytes = 4096;
    const model::TubeSweep sweep = model::tubeSweep(model);
    const size_t joints = sweep.t.size() + (sweep.cylindrical ? 0 : 1);
    const size_t tubes = model.tubeKnots().size();
    const size_t perSkin = std::max<size_t>(1, kMaxSkinJoints / std::max<size_t>(1, joints));
    const size_t skins = (tubes + perSkin - 1) / perSkin;
    return kDocumentBytes + double(skins) * kSkinnedMeshBytes +
           double(tubes) * double(joints) * kJointBytes;
}

double swayFileBytes(const model::AnemoneModel& model, size_t samples, MeshFormat format) {
    return swayJsonBytes(model) +
           gltfContainerBytes(swayBufferBytes(model, samples), format == MeshFormat::Glb);
}

void writeSway(const SwayRecording& recording, MeshFormat format, const ByteSink& out,
               double scale) {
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
    const bool animated = !kept.empty() && !recording.times.empty();
    std::optional<GltfBuilder> builder;
    TrackReader tracks(recording);
    // No scene without a mesh: a scene without nodes would be written as null.
    if (!isEmpty(recording.body) || animated) {
        model.scenes.emplace_back();
        model.defaultScene = 0;
        builder.emplace(model);
        SwayWriter writer(model, recording, *builder, tracks, scale);
        if (!isEmpty(recording.body)) {
            writer.addBody();
        }
        if (animated) {
            tinygltf::Animation animation;
            animation.name = "sway";
            const int times = writer.addTimes();
            writer.addTentacles(kept, times, animation);
            model.animations.push_back(std::move(animation));
        }
    }
    writeGltfModel(model, builder ? &*builder : nullptr, format == MeshFormat::Glb, out);
}

void writeSwayInto(PendingFile& file, const std::string& path, const SwayRecording& recording,
                   MeshFormat format, double scale) {
    const auto fail = [&path](int error) {
        throw FileWriteExc(path + ": " + std::strerror(error));
    };
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(
        std::fopen(file.temporaryPath().c_str(), "wb"), std::fclose);
    if (!out) {
        fail(errno);
    }
    std::setvbuf(out.get(), nullptr, _IOFBF, 1 << 20);
    writeSway(
        recording, format,
        [&](const char* bytes, size_t count) {
            if (std::fwrite(bytes, 1, count, out.get()) != count) {
                fail(errno);
            }
        },
        scale);
    if (std::fclose(out.release()) != 0) {
        fail(errno);
    }
}

void writeSwayFile(const std::string& path, const SwayRecording& recording, double scale) {
    const std::optional<MeshFormat> format = meshFormatForPath(path);
    if (format != MeshFormat::Glb && format != MeshFormat::Gltf) {
        throw FileWriteExc(path + ": an animation is written as glTF (.glb or .gltf)");
    }
    PendingFile file(path);
    writeSwayInto(file, path, recording, *format, scale);
    file.commit();
}

}  // namespace thalorin::io
