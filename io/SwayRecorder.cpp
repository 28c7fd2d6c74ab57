// [SECTION] Tubes as joints
// [SECTION] Samples
// [SECTION] How far vertices stray
// [SECTION] Loops

#include "io/SwayRecorder.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <type_traits>

#include "framework/math/Slerp.h"
#include "io/GltfBuilder.h"
#include "model/AnemoneModel.h"
#include "model/FixedStepClock.h"
#include "model/LoopPlan.h"

namespace thalorin::io {

namespace {

// [SECTION] Tubes as joints

// A tube's vertices in the order the tube builder (sweepTube) appends them:
// per ring i its M + 1 vertices, following joint i; the cylindrical variant's
// root disc (centre and rim) after ring 0 and its dome after ring N, which
// they follow; a tapering tube's tip sphere, N + 1 rings, after the last ring,
// following joint N + 1.
void layOutTube(const model::TubeSweep& s, std::vector<uint16_t>& joints,
                std::vector<TentaclePart>& parts) {
    // Vertices per ring; a negative M yields none. With M = 7 each ring holds 8.
    const size_t ring = s.M >= 0 ? static_cast<size_t>(s.M) + 1 : 0;
    // Appends `count` entries of the same joint and part, keeping joints and parts parallel, one
    // entry per vertex.
    const auto add = [&](size_t count, size_t joint, TentaclePart part) {
        joints.insert(joints.end(), count, static_cast<uint16_t>(joint));
        parts.insert(parts.end(), count, part);
    };
    for (int64_t i = 0; i <= s.N; ++i) {
        add(ring, static_cast<size_t>(i), TentaclePart::Ring);
        if (s.cylindrical) {
            if (i == 0) {
                // The root disc's centre plus its rim ring, all bound to joint 0, placed right
                // after ring 0's vertices.
                add(1 + ring, 0, TentaclePart::RootDisc);
            } else if (i == s.N) {
                // The dome's rings, all on the last ring's joint: for N = 10 that is 10 - 5 + 1 =
                // 6 rings of `ring` vertices.
                add(static_cast<size_t>(s.N - s.N / 2 + 1) * ring, static_cast<size_t>(s.N),
                    TentaclePart::Dome);
            }
        }
    }
    // Joint N + 1 is the extra joint the recorder gives tapering tubes; cylindrical ones have no
    // tip sphere.
    if (!s.cylindrical && s.N >= 0) {
        add(static_cast<size_t>(s.N + 1) * ring, static_cast<size_t>(s.N) + 1,
            TentaclePart::TipSphere);
    }
    // The layout must account for each vertex the sweep reports; otherwise vertices would be bound
    // to the wrong joints, so a mismatch throws.
    if (joints.size() != s.vertices) {
        throw std::logic_error("a tube holds " + std::to_string(s.vertices) +
                               " vertices, its joints account for " +
                               std::to_string(joints.size()));
    }
}

// Tube t's share of the tentacle mesh: its vertices, and its triangles
// counted from its first vertex.
ExportedMesh tubeMesh(const ExportedMesh& tentacles, size_t t, size_t vertices) {
    // Tubes lie back to back with equal vertex counts (the constructor checks the total), so tube
    // t starts at t * vertices.
    const size_t first = t * vertices;
    // Copies the slice [first, first + vertices) of any per-vertex array, keeping its element
    // type.
    const auto part = [&](const auto& all) {
        return std::vector<typename std::decay_t<decltype(all)>::value_type>(
            all.begin() + long(first), all.begin() + long(first + vertices));
    };
    // Indices are left empty; the constructor fills them, rebased to the tube's first vertex.
    ExportedMesh mesh;
    mesh.name = "tentacle " + std::to_string(t + 1);
    mesh.positions = part(tentacles.positions);
    mesh.normals = part(tentacles.normals);
    mesh.texCoords = part(tentacles.texCoords);
    mesh.colors = part(tentacles.colors);
    mesh.heights = part(tentacles.heights);
    return mesh;
}

// [SECTION] Samples

struct Quatd {
    double x, y, z, w;
};

// Normalised in double; a zero quaternion gives 0/0 components, which add() rejects as not finite.
Quatd unit(const reef::Quatf& q) {
    const double length =
        std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w);
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

bool finite(const reef::Vec3f& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// [SECTION] How far vertices stray

using Mat3 = std::array<double, 9>;  // row-major

// a b^T: the turn from b's frame to a's.
Mat3 relative(const Mat3& a, const Mat3& b) {
    // b is indexed transposed (b[c * 3 + k]); for rotations, m undoes b's turn and then applies
    // a's.
    Mat3 m{};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            for (int k = 0; k < 3; ++k) {
                m[r * 3 + c] += a[r * 3 + k] * b[c * 3 + k];
            }
        }
    }
    return m;
}

std::array<double, 3> apply(const Mat3& m, double x, double y, double z) {
    return {m[0] * x + m[1] * y + m[2] * z, m[3] * x + m[4] * y + m[5] * z,
            m[6] * x + m[7] * y + m[8] * z};
}

// The angle between two unit vectors from the distance between them.
double degreesOfChord(double chord) {
    // Unit vectors an angle θ apart lie 2 sin(θ/2) apart; the min keeps rounding past 2 inside
    // asin's domain. A chord of √2 gives 2 * 45 = 90 degrees.
    return 2.0 * std::asin(std::min(chord / 2.0, 1.0)) * 180.0 / 3.14159265358979323846;
}

// Below these a difference is rounding: a float's seven digits of the
// coordinates, a twentieth of a degree.
constexpr double kPositionDigits = 1e-5;
// Unlike kPositionDigits, which deviations() scales by the mesh's extent, these two are absolute.
constexpr double kNormalDegrees = 0.05;
constexpr double kTexCoordDifference = 1e-5;

// The empty string is reached only for a value outside the four enumerators.
const char* partName(TentaclePart part) {
    switch (part) {
        case TentaclePart::Ring:
            return "Tube ring";
        case TentaclePart::RootDisc:
            return "Root disc";
        case TentaclePart::Dome:
            return "Dome";
        case TentaclePart::TipSphere:
            return "Tip sphere";
    }
    return "";
}

// Formats one number; output past 63 characters is cut off by snprintf.
std::string formatted(const char* format, double value) {
    char line[64];
    std::snprintf(line, sizeof line, format, value);
    return line;
}

}  // namespace

// The unit-quaternion rotation matrix, row-major like Mat3; q is used as given, so add() stores
// normalised quaternions.
std::array<double, 9> rotationMatrix(const reef::Quatf& q) {
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    return {1 - 2 * (y * y + z * z), 2 * (x * y - z * w),     2 * (x * z + y * w),
            2 * (x * y + z * w),     1 - 2 * (x * x + z * z), 2 * (y * z - x * w),
            2 * (x * z - y * w),     2 * (y * z + x * w),     1 - 2 * (x * x + y * y)};
}

// One spline is refitted per tube and evaluated at each of the sweep's parameters, giving frames
// tube after tube as add() reads them.
std::vector<model::RingFrame> tubeRingFrames(const model::AnemoneModel& model) {
    const model::TubeSweep sweep = model::tubeSweep(model);
    std::vector<model::RingFrame> frames;
    frames.reserve(model.tubeKnots().size() * sweep.t.size());
    model::TentacleSpline spline;
    for (const model::LinkCentres& knots : model.tubeKnots()) {
        model::fitTubeCurve(spline, knots);
        for (double t : sweep.t) {
            frames.push_back(model::tubeRingFrame(spline, t));
        }
    }
    return frames;
}

// Each spool record is a raw JointPose array, so the struct must be seven floats with no padding.
static_assert(sizeof(JointPose) == 7 * sizeof(float) && std::is_trivially_copyable_v<JointPose>,
              "poses go to the spool as they lie in memory");

SwayRecorder::SwayRecorder(const model::AnemoneModel& model,
                           const model::GradientSettings& gradient,
                           const std::string& spoolFolder) {
    const model::TubeSweep sweep = model::tubeSweep(model);
    const size_t tubes = model.tubeKnots().size();
    // The first exported mesh is taken as the body and the second as all tentacles together.
    std::vector<ExportedMesh> meshes = exportedMeshes(model, gradient);
    recording_.body = std::move(meshes[0]);
    const ExportedMesh& tentacles = meshes[1];
    tubeVertices_ = sweep.vertices;
    cylindrical_ = sweep.cylindrical;
    // The tubes must split the tentacle mesh evenly for tubeMesh() and the index rebasing below.
    if (tentacles.positions.size() != tubes * tubeVertices_) {
        throw std::logic_error("the tentacle mesh holds " +
                               std::to_string(tentacles.positions.size()) + " vertices, not " +
                               std::to_string(tubes) + " tubes of " +
                               std::to_string(tubeVertices_));
    }
    recording_.ringsPerTentacle = sweep.N >= 0 ? static_cast<size_t>(sweep.N) + 1 : 0;
    // Tapering tubes get one joint past their rings for the tip sphere: 11 rings give 12 joints.
    recording_.jointsPerTentacle = recording_.ringsPerTentacle + (sweep.cylindrical ? 0 : 1);
    // Vertex joints are uint16_t, so indices 0 to 65535 cover at most 65536 joints.
    if (recording_.jointsPerTentacle > 65536) {
        throw std::invalid_argument(std::to_string(recording_.jointsPerTentacle) +
                                    " joints a tentacle are past the 65536 a skin can index");
    }
    std::vector<uint16_t> joints;
    std::vector<TentaclePart> parts;
    // Every tube comes from the same sweep, so one layout serves them all.
    layOutTube(sweep, joints, parts);
    for (size_t t = 0; t < tubes; ++t) {
        recording_.tentacles.push_back({tubeMesh(tentacles, t, tubeVertices_), joints, parts});
    }
    // One record a sample: with 8 tubes of 12 joints, 96 poses of 28 bytes, 2688 bytes. No spool
    // without joints, as a record must hold something.
    if (const size_t poses = tubes * recording_.jointsPerTentacle; poses > 0) {
        recording_.poses = std::make_unique<SpoolFile>(spoolFolder, poses * sizeof(JointPose));
    }
    // Each triangle lies within one tube.
    for (size_t i = 0; i + 2 < tentacles.indices.size(); i += 3) {
        // Tube from the triangle's first vertex: with 100 vertices a tube, index 250 falls in tube
        // 2, stored as 250 - 200 = 50.
        const size_t t = tentacles.indices[i] / tubeVertices_;
        const uint32_t first = static_cast<uint32_t>(t * tubeVertices_);
        for (size_t k = 0; k < 3; ++k) {
            recording_.tentacles[t].mesh.indices.push_back(tentacles.indices[i + k] - first);
        }
    }
}

// Compares each count the recording's layout rests on: tube count, vertices a tube, the variant
// and rings a tube.
bool SwayRecorder::fits(const model::AnemoneModel& model) const {
    const model::TubeSweep sweep = model::tubeSweep(model);
    return model.tubeKnots().size() == recording_.tentacles.size() &&
           sweep.vertices == tubeVertices_ && sweep.cylindrical == cylindrical_ &&
           sweep.t.size() == recording_.ringsPerTentacle;
}

void SwayRecorder::add(double time, const std::vector<model::RingFrame>& rings) {
    const size_t R = recording_.ringsPerTentacle;
    const size_t J = recording_.jointsPerTentacle;
    if (rings.size() != recording_.tentacles.size() * R) {
        throw std::invalid_argument(std::to_string(rings.size()) + " ring frames for " +
                                    std::to_string(recording_.tentacles.size()) + " tentacles of " +
                                    std::to_string(R) + " rings");
    }
    // Written as !(time > last) so a NaN time is rejected too.
    if (!recording_.times.empty() && !(time > recording_.times.back())) {
        throw std::invalid_argument("a sample at " + std::to_string(time) +
                                    " s does not come after the last one");
    }
    // The first sample becomes the bind pose and has no earlier rotation to be aligned with.
    const bool first = recording_.times.empty();
    std::vector<JointPose> sample(recording_.tentacles.size() * J);
    for (size_t t = 0; t < recording_.tentacles.size(); ++t) {
        for (size_t i = 0; i < R; ++i) {
            const model::RingFrame& ring = rings[t * R + i];
            Quatd q = unit(ring.orientation);
            if (!finite(ring.centre) || !std::isfinite(q.x) || !std::isfinite(q.y) ||
                !std::isfinite(q.z) || !std::isfinite(q.w)) {
                throw std::invalid_argument("tentacle " + std::to_string(t + 1) + " at " +
                                            std::to_string(time) + " s has no finite pose");
            }
            // q and -q turn alike: take the one nearer the last sample's, so
            // that interpolating between them takes the short way round.
            if (!first) {
                q = reef::onSideOf(q, last_[t * J + i].rotation);
            }
            sample[t * J + i] = {ring.centre,
                                 reef::Quatf(float(q.x), float(q.y), float(q.z), float(q.w))};
        }
        // The tip sphere is centred on the last ring and never turns.
        if (J > R) {
            // The tip joint sits on the last ring's centre with the same default rotation every
            // sample, so it never turns relative to the bind pose.
            sample[t * J + R] = {rings[t * R + R - 1].centre, reef::Quatf()};
        }
    }
    // Appended before times grows: if the disk is full and append throws, times and the spool
    // still hold the same samples.
    if (recording_.poses) {
        recording_.poses->append(sample.data());
    }
    recording_.times.push_back(time);
    if (first) {
        recording_.bindPose = sample;
    }
    // Kept for the next sample's sign choice and for measure(), which compares against it.
    last_ = std::move(sample);
}

void SwayRecorder::sample(const model::AnemoneModel& model, double time) {
    // A rebuilt model may change its tubes; its frames would then not match the recorded layout.
    if (!fits(model)) {
        throw std::invalid_argument(
            "the model's tubes are no longer those the recording began with");
    }
    // measure() reads last_, so it must follow add().
    add(time, tubeRingFrames(model));
    measure(model);
}

// Each vertex skinned to the last sample, p_k + R_k R_0^T (v_0 - p_0), against
// the model's own vertex now.
void SwayRecorder::measure(const model::AnemoneModel& model) {
    const std::vector<JointPose>& first = recording_.bindPose;
    const std::vector<JointPose>& now = last_;
    const model::TriangleMesh& mesh = model.tentacleMesh();
    const std::vector<reef::Vec3f>& positions = mesh.positions();
    const std::vector<reef::Vec3f>& normals = mesh.normals();
    const std::vector<reef::Vec2f>& texCoords = mesh.texCoords();
    const size_t J = recording_.jointsPerTentacle;
    // Reused for each tube: entry j is joint j's turn since the bind pose, R_k R_0^T.
    std::vector<Mat3> turns(J);
    for (size_t t = 0; t < recording_.tentacles.size(); ++t) {
        const SkinnedTentacle& tentacle = recording_.tentacles[t];
        for (size_t j = 0; j < J; ++j) {
            turns[j] = relative(rotationMatrix(now[t * J + j].rotation),
                                rotationMatrix(first[t * J + j].rotation));
        }
        for (size_t v = 0; v < tentacle.joints.size(); ++v) {
            const size_t j = tentacle.joints[v];
            const reef::Vec3f& p0 = tentacle.mesh.positions[v];
            const reef::Vec3f& c0 = first[t * J + j].translation;
            const reef::Vec3f& c = now[t * J + j].translation;
            // The vertex's bind-time offset from its joint, turned by the joint's turn since then.
            const std::array<double, 3> offset =
                apply(turns[j], double(p0.x) - c0.x, double(p0.y) - c0.y, double(p0.z) - c0.z);
            // The model's vertices follow the same tube-after-tube layout the constructor sliced.
            const reef::Vec3f& modelPosition = positions[t * tubeVertices_ + v];
            const double dx = c.x + offset[0] - modelPosition.x;
            const double dy = c.y + offset[1] - modelPosition.y;
            const double dz = c.z + offset[2] - modelPosition.z;
            // Both normals are made unit before comparing, so the difference is a chord between
            // unit vectors.
            const reef::Vec3f n0 = unitNormal(tentacle.mesh.normals[v]);
            const std::array<double, 3> n = apply(turns[j], n0.x, n0.y, n0.z);
            const reef::Vec2f& uv0 = tentacle.mesh.texCoords[v];
            const reef::Vec2f& uv = texCoords[t * tubeVertices_ + v];

            const reef::Vec3f m = unitNormal(normals[t * tubeVertices_ + v]);
            const double nx = n[0] - m.x;
            const double ny = n[1] - m.y;
            const double nz = n[2] - m.z;
            // Skinning keeps each vertex's bind-time texture coordinates, so any change in the
            // model's shows here.
            const double du = double(uv.x) - uv0.x;
            const double dv = double(uv.y) - uv0.y;

            // Squared, and rooted once in deviations(): this runs for every vertex of every sample.
            Deviation& d = deviation_[static_cast<size_t>(tentacle.parts[v])];
            d.position = std::max(d.position, dx * dx + dy * dy + dz * dz);
            d.normal = std::max(d.normal, nx * nx + ny * ny + nz * nz);
            d.texCoord = std::max(d.texCoord, du * du + dv * dv);
        }
    }
}

std::vector<std::string> SwayRecorder::deviations() const {
    // The largest bind-pose coordinate, never below 1, scales the position threshold: an extent of
    // 20 allows 2e-4 units.
    double extent = 1;
    for (const SkinnedTentacle& tentacle : recording_.tentacles) {
        for (const reef::Vec3f& p : tentacle.mesh.positions) {
            extent = std::max(
                {extent, double(std::fabs(p.x)), double(std::fabs(p.y)), double(std::fabs(p.z))});
        }
    }
    std::vector<std::string> lines;
    for (const TentaclePart part : {TentaclePart::Ring, TentaclePart::RootDisc, TentaclePart::Dome,
                                    TentaclePart::TipSphere}) {
        const Deviation& squared = deviation_[static_cast<size_t>(part)];
        const double position = std::sqrt(squared.position);
        // The root of the largest squared chord is the largest chord, turned into degrees.
        const double normalDegrees = degreesOfChord(std::sqrt(squared.normal));
        const double texCoord = std::sqrt(squared.texCoord);
        const std::string name = partName(part);
        const std::string variant =
            part == TentaclePart::RootDisc ? " of the cylindrical variant" : "";
        // Only kinds over their threshold add a line, so an empty result means every kind stayed
        // within rounding.
        if (position > kPositionDigits * extent) {
            lines.push_back(name + " vertices" + variant + " stray from their joint: up to " +
                            formatted("%.3g", position) + " units from the model's");
        }
        if (normalDegrees > kNormalDegrees) {
            lines.push_back(
                name + " normals" + variant +
                (part == TentaclePart::RootDisc ? " follow their ring" : " follow their joint") +
                ": up to " + formatted("%.2f", normalDegrees) + " degrees from " +
                (part == TentaclePart::RootDisc ? std::string("(0, -1, 0)") : "the model's"));
        }
        if (texCoord > kTexCoordDifference) {
            lines.push_back(name + " texture coordinates" + variant +
                            " stay as at the first sample: up to " + formatted("%.3g", texCoord) +
                            " from the model's" +
                            (part == TentaclePart::RootDisc ? ", which turn with the ring" : ""));
        }
    }
    return lines;
}

// [SECTION] Loops

std::vector<JointPose> blendJointPoses(const std::vector<JointPose>& tail,
                                       const std::vector<JointPose>& poses, float w) {
    assert(tail.size() == poses.size() && "poses of one recording");
    std::vector<JointPose> blend(tail.size());
    for (size_t j = 0; j < tail.size(); ++j) {
        const reef::Vec3f& a = tail[j].translation;
        // At w = 0 the branch returns tail's translation as it is rather than through arithmetic.
        blend[j] = {w == 0.0f ? a : a + (poses[j].translation - a) * w,
                    reef::slerp(tail[j].rotation, poses[j].rotation, w)};
    }
    return blend;
}

// The blended samples are rewritten from the last to the first, each turned
// to the side of the one after it, down from the first sample left as it was.
void closeLoop(SwayRecording& recording, const model::LoopPlan& plan) {
    assert(plan.times.size() == recording.times.size() && "the recording of the plan's times");
    if (recording.poses) {
        // Poses in one record: every tentacle's joints.
        const size_t joints = recording.tentacles.size() * recording.jointsPerTentacle;
        const size_t blended = plan.weights.size();
        // Every tail sample is read before any record is rewritten, so each blend starts from the
        // unblended tail.
        std::vector<std::vector<JointPose>> tail(blended, std::vector<JointPose>(joints));
        for (size_t k = 0; k < blended; ++k) {
            recording.poses->readRecord(plan.tail[k], tail[k].data());
        }
        std::vector<JointPose> after(joints);
        // When plan.kept reaches past the blended samples, record `blended` stays as it was and is
        // the neighbour the last blended sample is turned towards.
        const bool unblendedAfter = blended < plan.kept;
        if (unblendedAfter) {
            recording.poses->readRecord(blended, after.data());
        }
        std::vector<JointPose> sample(joints);
        // Counts k down from blended - 1 to 0 without unsigned wrap: for blended = 3, k is 2, 1,
        // then 0.
        for (size_t k = blended; k-- > 0;) {
            recording.poses->readRecord(k, sample.data());
            sample = blendJointPoses(tail[k], sample, plan.weights[k]);
            // Only the last blended sample with no unblended sample after it keeps its slerp
            // result's sign as it is.
            if (unblendedAfter || k + 1 < blended) {
                for (size_t j = 0; j < joints; ++j) {
                    sample[j].rotation = reef::onSideOf(sample[j].rotation, after[j].rotation);
                }
            }
            recording.poses->rewriteRecord(k, sample.data());
            // The rewritten sample is the neighbour for the one before it.
            after = sample;
        }
        // Shrinks the spool to plan.kept records; times is cut to match even without a spool.
        recording.poses->keepFirst(plan.kept);
    }
    recording.times.resize(plan.kept);
}

void SwayRecorder::closeLoop(const model::LoopPlan& plan) {
    io::closeLoop(recording_, plan);
}

SwayRecorder recordSway(model::AnemoneModel& model, const model::GradientSettings& gradient,
                        const std::vector<double>& times, const std::string& spoolFolder,
                        const SwayProgress& progress) {
    assert(!times.empty() && "a recording needs a first sample for its bind pose");
    model::FixedStepClock clock(model);
    size_t taken = 0;
    // Reports after each world step, with the samples taken so far.
    const std::function<void(double)> stepped = [&](double time) {
        if (progress) {
            progress(time, taken);
        }
    };
    // The recorder's meshes are taken at the first sample's time, so they stand in the same pose
    // as the bind pose sample.
    clock.advanceTo(times.front(), stepped);
    SwayRecorder recorder(model, gradient, spoolFolder);
    for (double time : times) {
        clock.advanceTo(time, stepped);
        recorder.sample(model, time);
        ++taken;
        if (progress) {
            progress(time, taken);
        }
    }
    return recorder;
}

}  // namespace thalorin::io
