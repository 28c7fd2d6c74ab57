// Tentacle physics and tube speed: the model's frame update (tubes beside the
// step on every core, each island's joints found by search, islands solved in
// groups and batches side by side), the tube regeneration alone and a full
// rebuild; beside the regeneration, the same tubes built one after another as
// the tests' reference builds them (tests/support/ReferenceTubes).
// Targets (median wall time, Release): update at the defaults (52 tentacles)
// <= 0.7 ms; tube regeneration <= 0.3 ms; rebuild() <= 5 ms; the update of a
// thousand tentacles without contacts <= 8 ms. The update is also run at 4x
// and 16x the tentacles ("Hair in line" 80 and 320) to show how it grows.
// Times are wall-clock; "CPU" is the whole process's, all threads together.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "model/AnemoneModel.h"
#include "physics/PhysicsWorld.h"
#include "physics/TentacleChain.h"
#include "tests/support/LushLayout.h"
#include "tests/support/ReferenceTubes.h"

namespace {

using thalorin::model::AnemoneModel;
using thalorin::physics::PhysicsWorld;
using thalorin::physics::TentacleChain;

// Contact figures of the world as it stands.
void countContacts(const AnemoneModel& model, benchmark::State& state) {
    btCollisionDispatcher* dispatcher = model.physicsWorld().dispatcher();
    const int manifolds = dispatcher->getNumManifolds();
    int contacts = 0;
    for (int i = 0; i < manifolds; ++i) {
        contacts += dispatcher->getInternalManifoldPointer()[i]->getNumContacts();
    }
    state.counters["tentacles"] = static_cast<double>(model.tentacleChains().size());
    state.counters["manifolds"] = manifolds;
    state.counters["contacts"] = contacts;
}

// Both cores may work: the wall time is the figure, and the process's CPU
// time shows how much of it ran beside.
void wallAndProcessTime(benchmark::internal::Benchmark* b) {
    b->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}

// Runs the simulation for `frames` frames at 60 fps from frame 0, so that the
// chains are moving, not at rest; returns the next frame.
int settle(AnemoneModel& model, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        model.update(static_cast<float>(frame) / 60.0f);
    }
    return frames;
}

// One frame at 60 fps: tubes from the chains, the current, one 1/60 s substep.
// The simulation first runs a second.
void BM_ModelUpdate(benchmark::State& state) {
    AnemoneModel model;
    thalorin::model::AnemoneSettings look;
    look.tentacles.inLine = static_cast<int>(state.range(0));
    look.tentacles.contacts = state.range(1) != 0;
    model.rebuild(look);
    int frame = settle(model, 60);
    for (auto _ : state) {
        model.update(static_cast<float>(frame++) / 60.0f);
        benchmark::DoNotOptimize(model.tentacleMesh().positions().data());
        benchmark::ClobberMemory();
    }
    countContacts(model, state);
}
// 52, 206 and 822 tentacles.
void modelUpdateCases(benchmark::internal::Benchmark* b) {
    b->ArgNames({"tentaclesInLine", "contacts"})
        ->Args({20, 1})
        ->Args({20, 0})
        ->Args({80, 1})
        ->Args({80, 0})
        ->Args({320, 1});
    wallAndProcessTime(b);
}
BENCHMARK(BM_ModelUpdate)->Apply(modelUpdateCases);

// The tube meshes alone: an update whose time does not move steps nothing.
void BM_TubeRegeneration(benchmark::State& state) {
    AnemoneModel model;
    thalorin::model::AnemoneSettings look;
    model.rebuild(look);
    settle(model, 60);
    for (auto _ : state) {
        model.update(model.lastUpdateTime());
        benchmark::DoNotOptimize(model.tentacleMesh().positions().data());
        benchmark::ClobberMemory();
    }
    state.counters["vertices"] = static_cast<double>(model.tentacleVertexCount());
}
BENCHMARK(BM_TubeRegeneration)->Apply(wallAndProcessTime);

// The same tubes built one after another into growable arrays.
void BM_TubeRegenerationReference(benchmark::State& state) {
    AnemoneModel model;
    thalorin::model::AnemoneSettings look;
    model.rebuild(look);
    settle(model, 60);
    for (auto _ : state) {
        const thalorin::test::ReferenceTubes tubes(model);
        benchmark::DoNotOptimize(tubes.positions.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TubeRegenerationReference)->Apply(wallAndProcessTime);

// Body, 52 chains destroyed and recreated, tubes and heights.
void BM_Rebuild(benchmark::State& state) {
    AnemoneModel model;
    thalorin::model::AnemoneSettings look;
    model.rebuild(look);
    for (auto _ : state) {
        model.rebuild(look);
        benchmark::DoNotOptimize(model.tentacleMesh().positions().data());
        benchmark::ClobberMemory();
    }
    countContacts(model, state);
}
BENCHMARK(BM_Rebuild)->Apply(wallAndProcessTime);

// A lush crown: 342 tentacles in the first of 5 lines (342, 228, 171, 137
// and 114: 992 tentacles) on a dome of top radius 500 and vertical scale
// 0.25, 250 high, with capsules of radius 3 and height 10. At rest the
// closest capsules of different chains are some 2.9 units apart; adjacent
// links of one chain overlap by design (TentacleChain). The other parameters
// are the defaults.
constexpr double kLushTentacles = 1000;
constexpr double kLushTolerance = 0.02;

// Builds the lush crown with tentacle contacts as asked and lets it settle
// for half a second; false (with the benchmark marked skipped) when the
// layout does not hold about 1000 tentacles. Returns the next frame in `frame`.
bool settledLush(AnemoneModel& model, bool contacts, benchmark::State& state, int& frame) {
    thalorin::model::AnemoneSettings look;
    applyLushLayout(look);
    look.tentacles.contacts = contacts;
    model.rebuild(look);
    const double tentacles = static_cast<double>(model.tentacleChains().size());
    if (std::fabs(tentacles - kLushTentacles) > kLushTolerance * kLushTentacles) {
        state.SkipWithError(("the lush layout holds " +
                             std::to_string(model.tentacleChains().size()) +
                             " tentacles, not 1000 +- 2 %")
                                .c_str());
        return false;
    }
    frame = settle(model, 30);
    return true;
}

// One frame of the lush crown at 60 fps after half a second of settling.
// Argument: tentacle contacts off (0) or on (1).
void BM_LushUpdate(benchmark::State& state) {
    AnemoneModel model;
    int frame = 0;
    if (!settledLush(model, state.range(0) != 0, state, frame)) {
        return;
    }
    for (auto _ : state) {
        model.update(static_cast<float>(frame++) / 60.0f);
        benchmark::DoNotOptimize(model.tentacleMesh().positions().data());
        benchmark::ClobberMemory();
    }
    countContacts(model, state);
}
void lushCases(benchmark::internal::Benchmark* b) {
    b->ArgName("contacts")->Arg(0)->Arg(1);
    wallAndProcessTime(b);
}
BENCHMARK(BM_LushUpdate)->Apply(lushCases);

// The lush update's two parts apart, without contacts: the tubes alone (an
// update whose time does not move steps nothing) and the current with one
// world step alone. The update runs them side by side, so it takes about
// as long as the longer of the two.
void BM_LushTubes(benchmark::State& state) {
    AnemoneModel model;
    int frame = 0;
    if (!settledLush(model, false, state, frame)) {
        return;
    }
    for (auto _ : state) {
        model.update(model.lastUpdateTime());
        benchmark::DoNotOptimize(model.tentacleMesh().positions().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LushTubes)->Apply(wallAndProcessTime);

void BM_LushStep(benchmark::State& state) {
    AnemoneModel model;
    int frame = 0;
    if (!settledLush(model, false, state, frame)) {
        return;
    }
    for (auto _ : state) {
        model.applyCurrent(static_cast<float>(frame++) / 60.0f);
        model.stepPhysics(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LushStep)->Apply(wallAndProcessTime);

// Resident memory of the process, in bytes.
double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// Capsules so large that every one touches every other: what a pair of
// touching capsules costs in memory and time, without the model's budget.
// Argument: chains of 5 capsules, side by side in one world.
void BM_CrowdedStep(benchmark::State& state) {
    const double before = residentBytes();
    std::vector<TentacleChain> chains;
    {
        PhysicsWorld world;
        world.createWorld();
        chains.reserve(static_cast<size_t>(state.range(0)));
        for (int64_t i = 0; i < state.range(0); ++i) {
            chains.emplace_back(btVector3(static_cast<float>(i), 0, 0), btQuaternion(0, 0, 0, 1),
                                world, 100000.0f, 100000.0f);
        }
        world.stepSimulation(1.0f / 60.0f);
        for (auto _ : state) {
            world.stepSimulation(1.0f / 60.0f);
            benchmark::ClobberMemory();
        }
        const btOverlappingPairCache* pairs =
            world.dynamicsWorld()->getBroadphase()->getOverlappingPairCache();
        state.counters["pairs"] = pairs->getNumOverlappingPairs();
        state.counters["manifolds"] = world.dispatcher()->getNumManifolds();
        state.counters["MB"] = (residentBytes() - before) / 1e6;
        chains.clear();  // before the world they live in
    }
}
BENCHMARK(BM_CrowdedStep)
    ->ArgName("chains")
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(3)
    ->Apply(wallAndProcessTime);

}  // namespace
