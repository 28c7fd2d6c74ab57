#pragma once
// The procedural anemone built from its settings (model/AnemoneSettings.h):
// the body and tentacle geometry with their per-vertex heights, and the
// physics world whose capsule chains move the tentacles.
// Known limitation: a rebuild limits what it is asked to build (kMaxTentacles
// tentacles, kMaxVertices vertices, kMaxTouchingPairs touching capsules) and
// stores the limited values back into the settings, listing them in
// heldValues().
//
// One class in four sources: AnemoneModel.cpp (construction, rebuild, update,
// current, poses), BodyMesh.cpp (body rings, sole, dome, heights),
// TentacleTubes.cpp (tentacle layout on the dome, tubes) and
// ParameterLimits.cpp (what a rebuild may build).

#include <LinearMath/btTransform.h>

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/math/Color.h"
#include "framework/math/Quaternion.h"
#include "framework/math/Vector.h"
#include "model/AnemoneSettings.h"
#include "model/GeometryTarget.h"
#include "model/ModelPose.h"
#include "model/RingAngles.h"
#include "model/TentacleTube.h"
#include "model/TriangleMesh.h"
#include "physics/PhysicsWorld.h"
#include "physics/TentacleChain.h"

namespace thalorin::model {

class AnemoneModel {
public:
    // Centre and orientation of a body ring.
    struct Frame {
        reef::Vec3f centre;
        reef::Quatf orientation;
    };

    // Largest number of tentacles (capsule chains of TentacleChain::kLinkCount,
    // 5: at most 5000 capsules) a layout may hold. Contact pairs grow with the
    // square of the count on a crowded dome (README, "Limits", gives what this
    // many cost).
    static constexpr size_t kMaxTentacles = 1000;
    // Most vertices a rebuild may make, body and tentacles together; a ring
    // without segments still counts one, for the work of placing it.
    static constexpr size_t kMaxVertices = 2000000;
    // Largest magnitudes the lengths (radii, heights, the tentacles' capsule
    // size) and the fractions and factors (waist height, dome flattening, sole
    // clamp, wave size) are built with: within them every coordinate, and its
    // square, stays well inside the float range.
    static constexpr float kMaxLength = 1e5f;
    static constexpr float kMaxFactor = 100.0f;
    // With tentacle contacts, most pairs of capsules of different tentacles
    // whose bounds overlap at rest: the physics keeps a contact record for
    // each and tests it every substep, so memory and time grow with them
    // (bench/PhysicsBench.cpp, BM_CrowdedStep, measures a pair; README,
    // "Limits", gives the figures).
    static constexpr size_t kMaxTouchingPairs = 10000;

    // Above this many tentacles a frame takes several times as long as at the
    // defaults' 52: the update grows with the tentacles (BM_ModelUpdate and
    // BM_LushUpdate in bench/PhysicsBench.cpp measure it), and so do the
    // triangles they draw.
    static constexpr size_t kSlowTentacles = 400;

    // A value the last rebuild built with in place of the one it was given.
    struct HeldValue {
        const char* name;  // as the panel shows it
        double asked;
        double built;
    };

    // Sets the defaults and creates the physics world with its ball; builds no geometry.
    AnemoneModel();
    // Destroys the chains before the world they live in.
    ~AnemoneModel();
    // The geometry targets refer to this object's own arrays.
    AnemoneModel(const AnemoneModel&) = delete;
    AnemoneModel& operator=(const AnemoneModel&) = delete;

    // Empties every array and mesh and regenerates the whole model from the
    // shape and tentacle settings, tentacle chains included (new ones, at
    // rest). First the settings are brought within what can be built, and
    // stored back into `settings`: a float that is not a finite number keeps
    // its value of the last rebuild, the others are held to kMaxLength or
    // kMaxFactor, and counts are lowered to fit kMaxTentacles and
    // kMaxVertices, the counts that grew since the last rebuild first.
    void rebuild(AnemoneSettings& settings);
    // The settings the last rebuild built with (the defaults before the first).
    const ShapeSettings& shape() const { return shape_; }
    const TentacleSettings& tentacles() const { return tentacles_; }
    const CurrentSettings& current() const { return current_; }
    // How many rebuilds this model has run.
    uint64_t rebuildCount() const { return rebuildCount_; }
    // What the last rebuild held to the limits above; empty when it built what it was given.
    const std::vector<HeldValue>& heldValues() const { return heldValues_; }
    // Them in one line, "Held within the model's limits: Hair in line 187 to 12, ..."; empty
    // when there are none.
    std::string heldValuesText() const;
    // The largest value a count (by the name the panel shows it: "Radial
    // segments", "Height segments", "Hair in line", "Number of lines") can
    // take with the other values of `settings`, within the limits a rebuild
    // holds it to; INT32_MAX when none applies, nullopt for another name.
    // Leaves the model as it found it.
    std::optional<int32_t> largestCount(const std::string& name, const AnemoneSettings& settings);
    // Appends the body (rings, sole disc, dome) to the body arrays.
    void buildBody();
    // The top ring (ring heightSegments), computed as buildBody() does.
    Frame topFrame() const;
    // One frame: tentacle mesh from the chains as they are, ball position read
    // back, then the water current and a physics step of time - lastUpdateTime
    // (negative after the 'u' key's time 0: see PhysicsWorld::stepSimulation).
    void update(float time);
    // Pushes every moving link with the water current at the clock's `time`.
    void applyCurrent(float time);
    // The moving links as they stand and the ball where its motion state
    // puts it: what the next update() builds the tentacles from and draws.
    ModelPose pose() const;
    // Shows `pose` without a step: the moving links put there, the tentacles
    // built from them and the ball drawn there. The links' own transforms are
    // kept, and the next update() puts them back first, so that a pose shown
    // never changes where the simulation goes. `pose` must come from this
    // build (asserted).
    void showPose(const ModelPose& pose);
    // rebuild() in a new physics world with the clock at 0: the model then
    // steps as a model just made and built from `settings` does.
    void restart(AnemoneSettings& settings);
    // The current from the next step on, without a rebuild: the tentacles
    // keep moving from where they are.
    void setCurrent(const CurrentSettings& current) { current_ = current; }
    // Segments around a tube ring: 30 % of radialSegments, truncated.
    int tubeSegments() const;

    const std::vector<physics::TentacleChain>& tentacleChains() const { return tentacleChains_; }
    physics::TentacleChain& tentacleChain(size_t i) {
        assert(i < tentacleChains_.size() && "chain index past the list");
        return tentacleChains_[i];
    }

    // The link centres the tentacle mesh was last built from, one entry a tube
    // in the mesh's order (chains of fewer than two links get no tube).
    const std::vector<LinkCentres>& tubeKnots() const { return tubeKnots_; }

    const TriangleMesh& bodyMesh() const { return bodyMesh_; }
    const TriangleMesh& tentacleMesh() const { return tentacleMesh_; }
    size_t bodyVertexCount() const { return bodyMesh_.positions().size(); }
    size_t bodyTriangleCount() const { return bodyMesh_.triangleCount(); }
    size_t tentacleVertexCount() const { return tentacleMesh_.positions().size(); }
    size_t tentacleTriangleCount() const { return tentacleMesh_.triangleCount(); }
    // Changes whenever the indices of either mesh may have changed, and no two
    // models share a value: a copy of the indices elsewhere (the renderer's
    // buffers) knows from it when to take them again.
    uint64_t indexRevision() const { return indexRevision_; }

    // Per-vertex heights: 0 at the sole, 1 at the top after rebuild().
    const std::vector<float>& bodyHeights() const { return bodyHeights_; }
    const std::vector<float>& tentacleHeights() const { return tentacleHeights_; }
    // Largest body height before normalisation.
    float maxBodyHeight() const { return maxBodyHeight_; }
    // Time argument of the last update().
    float lastUpdateTime() const { return lastUpdateTime_; }
    const physics::PhysicsWorld& physicsWorld() const { return physicsWorld_; }
    // The ball's centre as update() last read it back; the application draws it there.
    const reef::Vec3f& ballPosition() const { return ballPosition_; }
    // Throws the ball at the model from where it starts (PhysicsWorld::throwBall).
    void throwBall() { physicsWorld_.throwBall(); }
    // One step of the world alone, no current and no tubes (PhysicsWorld::stepSimulation).
    int stepPhysics(float dt) { return physicsWorld_.stepSimulation(dt); }

private:
    // The model keeps the tentacle heights between updates: they are written
    // only by rebuilding.
    std::vector<float> bodyHeights_;
    std::vector<float> tentacleHeights_;
    float maxBodyHeight_ = 0;
    float lastUpdateTime_ = 0;
    // Declared before the chains, which remove their bodies from it when destroyed.
    physics::PhysicsWorld physicsWorld_;
    std::vector<physics::TentacleChain> tentacleChains_;
    reef::Vec3f ballPosition_;

    struct Ring {
        Frame frame;
        float v;  // height fraction, also the texture row
        float radius;
    };

    // Where a tentacle stands on the dome, and which way.
    struct TentacleRoot {
        reef::Vec3f position;
        reef::Quatf orientation;
    };

    // ParameterLimits.cpp
    std::optional<int32_t> largestCountAsBuilt(const std::string& name);
    // Holds the settings to what can be built; a float that is not a number
    // keeps its value of the last build, `last`, and a count never falls below it.
    void limitParameters(const ShapeSettings& lastShape, const TentacleSettings& lastTentacles);
    void lowerToFit(int32_t& count, int32_t floor, bool (AnemoneModel::*fits)() const);
    int64_t largestFittingBetween(int32_t& count, int64_t fitting, int64_t tooMany,
                                  bool (AnemoneModel::*fits)() const);
    double plannedVertexCount() const;
    size_t touchingPairsAtRest() const;
    bool fitsGeometryLimits() const;
    bool fitsLimits() const;

    // BodyMesh.cpp
    Ring ringAt(int64_t i) const;
    reef::Vec3f bendUnitAxis() const;
    void normaliseHeights();

    // TentacleTubes.cpp
    static size_t tentaclesInLayout(int32_t inLine, int32_t lines, size_t limit);
    void destroyTentacleChains();
    std::vector<TentacleRoot> tentacleRoots() const;
    void placeTentacles();
    int32_t budgetedInLine() const;
    // tubeSegments(), with tubeAngles_ made for them.
    int readyTubeAngles();
    void readTubeKnots();
    void fillTubes();
    void scaleTentacleHeights();
    // Remembers the constants just scaled as in place, when every tube holds the same.
    void keepScaledConstants();

    // AnemoneModel.cpp
    static uint64_t nextIndexRevision();
    // Puts back the transforms showPose() held.
    void resumeOwnPose();
    void clearTentacleArrays();
    void stepWorld(float time, float dt, bool finite);
    // Pushes the chain's moving links with the current's time factors.
    static void pushWithCurrent(const physics::TentacleChain& chain, const CurrentSettings& current,
                                float a, float b, float c, float d);

    std::vector<reef::Vec3f> bodyPositions_;
    std::vector<reef::Vec3f> bodyNormals_;
    std::vector<uint32_t> bodyIndices_;
    std::vector<reef::Vec2f> bodyTexCoords_;

    TriangleMesh bodyMesh_;
    TriangleMesh tentacleMesh_;

    // Declared after the arrays they refer to.
    GeometryTarget bodyTarget_;

    // Angles of the tube rings, shared by every ring of every tube.
    RingAngles tubeAngles_;
    // The link centres of every chain that gets a tube, read before the
    // physics step moves them, and each tube's largest height.
    std::vector<LinkCentres> tubeKnots_;
    std::vector<float> tubeLargestHeights_;
    // What the tube indices depend on, and the counts the tentacle mesh's
    // indices were filled for while they stand there (emptying the mesh
    // forgets them): a fill for the same counts leaves them as they are.
    struct TubeCounts {
        int segmentsAround;  // of a tube ring
        int heightSegments;
        bool cylindrical;
        size_t tubes;
        bool operator==(const TubeCounts& o) const {
            return segmentsAround == o.segmentsAround && heightSegments == o.heightSegments &&
                   cylindrical == o.cylindrical && tubes == o.tubes;
        }
    };
    std::optional<TubeCounts> indicesFilledFor_;
    // What the tubes' heights and their texture coordinates (but a sole
    // disc's rim) depend on: the counts and each ring's height. An update
    // leaves them in the arrays scaled; the next fill for the same values
    // leaves them as they are (emptying the mesh or a rebuild forgets them).
    struct TubeConstants {
        TubeCounts counts;
        std::vector<float> ringHeights;
        bool operator==(const TubeConstants& o) const;
    };
    std::optional<TubeConstants> constantsScaledFor_;
    // What the fill in progress fills for, and whether it found them in place.
    std::optional<TubeConstants> constantsFilling_;
    bool constantsInPlace_ = false;

    // What the model is built from (the defaults before the first rebuild);
    // a rebuild limits them in place.
    ShapeSettings shape_;
    TentacleSettings tentacles_;
    CurrentSettings current_;
    // Per chain, whether update() found it sound.
    std::vector<char> chainSound_;
    // The moving links' own transforms while showPose() shows others, in the
    // order of ModelPose::links; empty otherwise.
    std::vector<btTransform> heldTransforms_;
    uint64_t rebuildCount_ = 0;
    uint64_t indexRevision_ = 0;
    std::vector<HeldValue> heldValues_;
};

}  // namespace thalorin::model
