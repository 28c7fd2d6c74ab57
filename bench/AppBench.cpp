// Start-up of the real application, measured in-process under an X server:
// from the application's construction to the end of its first presented
// frame (window, context, setup with shader compilation and image loading,
// the first resize, update, draw and buffer swap).

#include <benchmark/benchmark.h>

#include <string>

#include "tests/support/ThalorinHarness.h"

namespace {

void BM_StartupToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        double seconds = 0.0;
        ThalorinHarness::Options options;
        options.antiAliasing = 5;
        options.recordGl = false;
        // Frame 1's update starts after frame 0 was drawn and swapped.
        options.beforeUpdate = [&seconds](ThalorinHarness& app, int frame) {
            if (frame == 1) {
                seconds = app.getElapsedSeconds();
                app.quit();
            }
        };
        const std::string problem = ThalorinHarness::run(options).firstProblem();
        if (!problem.empty()) {
            state.SkipWithError(("the application could not start: " + problem).c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_StartupToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

namespace {

// A still of the default view, off-screen at the given size, as --render and
// "Screenshot" draw it: the passes at that size and the read-back (the PNG
// encoding is not included).
void BM_RenderStill(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    ThalorinHarness::Options options;
    options.fixedClock = true;
    options.antiAliasing = 5;
    options.recordGl = false;
    options.afterDraw = [&](ThalorinHarness& app, int frame) {
        if (frame != 2) {
            return;
        }
        for (auto _ : state) {
            const thalorin::StillImage still = app.renderStill(width, height);
            benchmark::DoNotOptimize(still.pixels.data());
        }
        app.quit();
    };
    const std::string problem = ThalorinHarness::run(options).firstProblem();
    if (!problem.empty()) {
        state.SkipWithError(("the application could not start: " + problem).c_str());
    }
}
BENCHMARK(BM_RenderStill)
    ->Args({875, 700})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
