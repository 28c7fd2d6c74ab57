#pragma once
// The tentacles' sway as skinned meshes: the body and every tentacle as they
// stand at the first sample, each tentacle vertex bound to the one joint it
// moves with, and per sample where each joint stands and how it is turned.
// A tube ring is rigid (its vertices are the ring's centre plus the ring's
// turn applied to offsets fixed for the build), so a joint per ring, and one
// more for the tip sphere, which is centred on the last ring but never turns,
// reproduce the tube. The cylindrical variant's root disc and dome follow the
// first and the last ring.
// Known limitation: the root disc's normals, always (0, -1, 0) in the model,
// and its texture coordinates, taken from its rim's turned directions, cannot
// follow a joint; deviations() says how far they stray.
//
// A recording takes one sample at a time, at any increasing times: the
// offline export (recordSway) steps the world at 1/60 s, a running session
// samples its own frames. The samples go to a spool file as they come, so
// that memory holds the meshes and two samples however long it runs.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/math/Quaternion.h"
#include "framework/math/Vector.h"
#include "io/MeshExport.h"
#include "io/SpoolFile.h"
#include "model/TentacleTube.h"

namespace thalorin::model {
class AnemoneModel;
struct GradientSettings;
struct LoopPlan;
}  // namespace thalorin::model

namespace thalorin::io {

// What a tentacle vertex belongs to, for saying which ones stray.
enum class TentaclePart : uint8_t { Ring, RootDisc, Dome, TipSphere };

struct SkinnedTentacle {
    ExportedMesh mesh;  // as at the first sample
    // Per vertex: the joint it follows, and what it belongs to.
    std::vector<uint16_t> joints;
    std::vector<TentaclePart> parts;
};

struct JointPose {
    reef::Vec3f translation;
    reef::Quatf rotation;  // unit length, on the same side as the sample before
};

struct SwayRecording {
    ExportedMesh body;
    std::vector<SkinnedTentacle> tentacles;
    // Rings 0 .. N, then the tip sphere's joint for tapering tubes.
    size_t jointsPerTentacle = 0;
    size_t ringsPerTentacle = 0;
    // Seconds of simulated time, one a sample.
    std::vector<double> times;
    // The first sample's joints: the bind pose.
    std::vector<JointPose> bindPose;
    // A record a sample: every tentacle's joints, tentacle after tentacle,
    // jointsPerTentacle each. None without joints.
    std::unique_ptr<SpoolFile> poses;
};

// The turn of a unit quaternion, in double, rows first.
std::array<double, 9> rotationMatrix(const reef::Quatf& q);

// Every tube's N + 1 ring frames, tube after tube, as the tentacle mesh was
// last built.
std::vector<model::RingFrame> tubeRingFrames(const model::AnemoneModel& model);

class SwayRecorder {
public:
    // The bind pose: the model's meshes as they stand, without the flat
    // triangles the static export leaves out (every vertex stays). Takes no
    // sample; the samples' spool file goes in `spoolFolder`. Throws
    // std::logic_error when the tubes' vertices are not laid out as the tube
    // builder lays them out, FileWriteExc when the spool cannot be made.
    SwayRecorder(const model::AnemoneModel& model, const model::GradientSettings& gradient,
                 const std::string& spoolFolder);

    // Whether the model still has the tubes the recording began with; a
    // rebuild that changes them ends what can be recorded.
    bool fits(const model::AnemoneModel& model) const;
    // A sample at `time`, later than the last, from every tube's ring frames
    // (tubeRingFrames). Throws std::invalid_argument for an earlier time, a
    // count that does not fit or a frame that is not finite, FileWriteExc when
    // the spool's disk is full.
    void add(double time, const std::vector<model::RingFrame>& rings);
    // add() from the model as it stands, measuring how far the skinned
    // vertices land from the model's own.
    void sample(const model::AnemoneModel& model, double time);

    const SwayRecording& recording() const { return recording_; }
    // Makes what was recorded a seamless loop (closeLoop below), after the
    // last sample.
    void closeLoop(const model::LoopPlan& plan);
    // One line for each kind of vertex that strays from the model's own by more
    // than rounding, over the samples taken with sample(): which and how far.
    std::vector<std::string> deviations() const;

private:
    void measure(const model::AnemoneModel& model);

    SwayRecording recording_;
    std::vector<JointPose> last_;  // the last sample's joints
    size_t tubeVertices_ = 0;
    bool cylindrical_ = false;
    // Largest squared distance of a skinned vertex from the model's, per part:
    // position, unit normal, texture coordinates.
    struct Deviation {
        double position = 0;
        double normal = 0;
        double texCoord = 0;
    };
    Deviation deviation_[4];
};

// Joint poses of `tail` moved a fraction w of the way to `poses`, joint by
// joint: translations along the straight line, rotations along the shorter
// arc (reef::slerp); w = 0 gives `tail` exactly. As many of each (asserted).
std::vector<JointPose> blendJointPoses(const std::vector<JointPose>& tail,
                                       const std::vector<JointPose>& poses, float w);

// Makes a recording of plan.times a seamless loop (model/LoopPlan.h): sample
// k of the first plan.weights.size() becomes sample plan.tail[k] blended
// into it by plan.weights[k], and the samples past plan.kept go. The bind
// pose stays the simulation's first sample, which the meshes stand in; every
// rotation stays on the side of the sample before. Throws FileWriteExc when
// the spool cannot be read or written.
void closeLoop(SwayRecording& recording, const model::LoopPlan& plan);

// Told after every step of the world and every sample: the simulated time
// reached and the samples taken so far.
using SwayProgress = std::function<void(double time, size_t samples)>;

// The offline export's samples: `model`, freshly built at time 0, stepped at
// 1/60 s (FixedStepClock) to each of `times` (increasing) and sampled there;
// the spool file goes in `spoolFolder`. The meshes are coloured with `gradient`.
SwayRecorder recordSway(model::AnemoneModel& model, const model::GradientSettings& gradient,
                        const std::vector<double>& times, const std::string& spoolFolder,
                        const SwayProgress& progress = {});

}  // namespace thalorin::io
