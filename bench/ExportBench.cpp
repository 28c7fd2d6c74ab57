// Mesh export speed: the default model's meshes as file bytes in memory,
// everything of an export but the disk write.
// Target (median, Release): GLB <= 20 ms. PLY and OBJ for information.
// The animated export of the defaults, 10 s at 30 samples a second, in its
// parts: the world stepped at 1/60 s to each sample (as the plain export at
// 10 s steps it), the same with the samples taken, and the file's bytes from
// the samples. Target: sampling and encoding together well under a second.
#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>

#include "io/AnimatedExport.h"
#include "io/MeshExport.h"
#include "io/SwayRecorder.h"
#include "model/AnemoneModel.h"
#include "model/FixedStepClock.h"

namespace {

using thalorin::io::MeshFormat;
using thalorin::model::AnemoneModel;

void exportTo(benchmark::State& state, MeshFormat format) {
    AnemoneModel model;
    thalorin::model::AnemoneSettings look;
    model.rebuild(look);
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string file = thalorin::io::encodeMeshes(
            thalorin::io::exportedMeshes(model, thalorin::model::GradientSettings()), format);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["MB"] = double(bytes) / 1e6;
}

void BM_ExportGlb(benchmark::State& state) {
    exportTo(state, MeshFormat::Glb);
}
void BM_ExportPly(benchmark::State& state) {
    exportTo(state, MeshFormat::Ply);
}
void BM_ExportObj(benchmark::State& state) {
    exportTo(state, MeshFormat::Obj);
}
const std::vector<double> kSwayTimes = thalorin::model::sequenceTimes(0.0, 301, 30.0);
// The samples' spool goes where temporary files go.
const std::string kSpoolFolder = boost::filesystem::temp_directory_path().string();

void BM_SwayStepping(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        AnemoneModel model;
        thalorin::model::AnemoneSettings look;
        model.rebuild(look);
        state.ResumeTiming();
        thalorin::model::FixedStepClock clock(model);
        for (double time : kSwayTimes) {
            clock.advanceTo(time);
        }
    }
}

void BM_SwayRecording(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        AnemoneModel model;
        thalorin::model::AnemoneSettings look;
        model.rebuild(look);
        state.ResumeTiming();
        benchmark::DoNotOptimize(thalorin::io::recordSway(
            model, thalorin::model::GradientSettings(), kSwayTimes, kSpoolFolder));
    }
}

void BM_ExportSwayGlb(benchmark::State& state) {
    AnemoneModel model;
    thalorin::model::AnemoneSettings look;
    model.rebuild(look);
    const thalorin::io::SwayRecorder recorder = thalorin::io::recordSway(
        model, thalorin::model::GradientSettings(), kSwayTimes, kSpoolFolder);
    size_t bytes = 0;
    for (auto _ : state) {
        std::string file;
        thalorin::io::writeSway(
            recorder.recording(), MeshFormat::Glb,
            [&file](const char* data, size_t count) { file.append(data, count); });
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["MB"] = double(bytes) / 1e6;
}

BENCHMARK(BM_ExportGlb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwayStepping)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SwayRecording)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportSwayGlb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportObj)->Unit(benchmark::kMillisecond);

}  // namespace
