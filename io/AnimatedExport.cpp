#include "io/AnimatedExport.h"

#include <tiny_gltf.h>

#include <algorithm>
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

// Up to 256 joints fit unsigned bytes, more take unsigned shorts.
bool jointsInBytes(const SwayRecording& recording) {
    return recording.jointsPerTentacle <= 256;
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

class SwayWriter {
public:
    SwayWriter(tinygltf::Model& model, const SwayRecording& recording, GltfBuilder& builder,
               TrackReader& tracks)
        : model_(model), recording_(recording), builder_(builder), tracks_(tracks) {}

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
            TINYGLTF_TARGET_ARRAY_BUFFER, bytes ? 4 : 8, [&tentacle, bytes](unsigned char* data) {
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

        // The joints at the first sample, under a node of their own.
        tinygltf::Node skeleton;
        skeleton.name = name + " joints";
        tinygltf::Skin skin;
        skin.name = name;
        std::vector<float> inverseBinds;
        for (size_t j = 0; j < J; ++j) {
            const JointPose& bind = recording_.bindPose[index * J + j];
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
        skin.inverseBindMatrices =
            builder_.add(J, TINYGLTF_TYPE_MAT4, TINYGLTF_COMPONENT_TYPE_FLOAT, 0, kMatrixBytes,
                         [matrices = std::move(inverseBinds)](unsigned char* data) {
                             std::memcpy(data, matrices.data(), matrices.size() * sizeof(float));
                         });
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
        const size_t samples = recording_.times.size();
        const bool rotation = std::strcmp(path, "rotation") == 0;
        tinygltf::AnimationSampler sampler;
        sampler.input = times;
        sampler.interpolation = "LINEAR";
        sampler.output = builder_.add(
            samples, rotation ? TINYGLTF_TYPE_VEC4 : TINYGLTF_TYPE_VEC3,
            TINYGLTF_COMPONENT_TYPE_FLOAT, 0, rotation ? kRotationBytes : kTranslationBytes,
            [&tracks = tracks_, samples, rotation, joint](unsigned char* data) {
                tracks.load(joint);
                for (size_t s = 0; s < samples; ++s) {
                    const JointPose& pose = tracks.pose(joint, s);
                    if (rotation) {
                        const float q[4] = {pose.rotation.x, pose.rotation.y, pose.rotation.z,
                                            pose.rotation.w};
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
    TrackReader& tracks_;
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
    // Up to 256 joints a tentacle, their indices take a byte each (jointsInBytes).
    const double jointBytes = rings + tips <= 256 ? 4.0 : 8.0;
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
// and its index in the skin and the skeleton: 902 bytes. A tentacle's mesh
// with its nine arrays, skin and two nodes take 2396; the body, the times
// and the rest of the document 4 KB.
double swayJsonBytes(const model::AnemoneModel& model) {
    constexpr double kJointBytes = 902;
    constexpr double kTentacleBytes = 2396;
    constexpr double kDocumentBytes = 4096;
    const model::TubeSweep sweep = model::tubeSweep(model);
    const double joints = double(sweep.t.size()) + (sweep.cylindrical ? 0.0 : 1.0);
    return kDocumentBytes +
           double(model.tubeKnots().size()) * (kTentacleBytes + joints * kJointBytes);
}

double swayFileBytes(const model::AnemoneModel& model, size_t samples, MeshFormat format) {
    return swayJsonBytes(model) +
           gltfContainerBytes(swayBufferBytes(model, samples), format == MeshFormat::Glb);
}

void writeSway(const SwayRecording& recording, MeshFormat format, const ByteSink& out) {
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
        SwayWriter writer(model, recording, *builder, tracks);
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
    writeGltfModel(model, builder ? &*builder : nullptr, format == MeshFormat::Glb, out);
}

void writeSwayInto(PendingFile& file, const std::string& path, const SwayRecording& recording,
                   MeshFormat format) {
    const auto fail = [&path](int error) {
        throw FileWriteExc(path + ": " + std::strerror(error));
    };
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(
        std::fopen(file.temporaryPath().c_str(), "wb"), std::fclose);
    if (!out) {
        fail(errno);
    }
    std::setvbuf(out.get(), nullptr, _IOFBF, 1 << 20);
    writeSway(recording, format, [&](const char* bytes, size_t count) {
        if (std::fwrite(bytes, 1, count, out.get()) != count) {
            fail(errno);
        }
    });
    if (std::fclose(out.release()) != 0) {
        fail(errno);
    }
}

void writeSwayFile(const std::string& path, const SwayRecording& recording) {
    const std::optional<MeshFormat> format = meshFormatForPath(path);
    if (format != MeshFormat::Glb && format != MeshFormat::Gltf) {
        throw FileWriteExc(path + ": an animation is written as glTF (.glb or .gltf)");
    }
    PendingFile file(path);
    writeSwayInto(file, path, recording, *format);
    file.commit();
}

}  // namespace thalorin::io
