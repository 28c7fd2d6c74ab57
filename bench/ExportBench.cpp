// Mesh export speed: the default model's meshes as file bytes in memory,
// everything of an export but the disk write.
// Target (median, Release): GLB <= 20 ms. PLY and OBJ for information.
#include <benchmark/benchmark.h>

#include "io/MeshExport.h"
#include "model/AnemoneModel.h"

namespace {

using thalorin::AnemoneModel;
using thalorin::io::MeshFormat;

void exportTo(benchmark::State& state, MeshFormat format) {
    AnemoneModel model;
    model.rebuild();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string file =
            thalorin::io::encodeMeshes(thalorin::io::exportedMeshes(model), format);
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
BENCHMARK(BM_ExportGlb)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportObj)->Unit(benchmark::kMillisecond);

}  // namespace
