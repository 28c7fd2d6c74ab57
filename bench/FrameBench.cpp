// The real application's frame at its launch size (875 x 700) with the panel
// defaults, whole and pass by pass. Needs a display (run it under xvfb-run):
// it opens the application's own window, multisampled as the program asks
// (--window_antialiasing=0 for a single-sampled one), and runs the benchmarks
// inside the first update. Each iteration is bracketed by glFinish and timed by hand, so
// the GPU's share of a pass is counted; the set-up a pass needs (a depth
// clear, say) runs before the bracket.
//
// The passes are timed as the frame calls them, through the renderer's
// public passes.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/SessionRecorder.h"
#include "framework/gl/Draw.h"
#include "framework/gl/State.h"
#include "framework/platform/Platform.h"
#include "render/SceneState.h"
#include "tests/support/ProgramRemoval.h"
#include "tests/support/ThalorinHarness.h"

namespace {

using thalorin::Renderer;

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Times `work` between two glFinish calls per iteration, after `prepare`.
// With a software rasteriser the "GPU" is this process's own worker
// threads: their CPU time ("cpu_ms", all threads) varies less than the wall
// time on a busy machine.
void timeGl(benchmark::State& state, const std::function<void()>& prepare,
            const std::function<void()>& work) {
    double cpuSeconds = 0;
    for (auto _ : state) {
        prepare();
        glFinish();
        const double cpuStart = processCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        work();
        glFinish();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        cpuSeconds += processCpuSeconds() - cpuStart;
        state.SetIterationTime(elapsed.count());
    }
    state.counters["cpu_ms"] =
        benchmark::Counter(cpuSeconds * 1e3, benchmark::Counter::kAvgIterations);
}


// A fresh depth buffer for each iteration: drawing the same model again over
// its own depth would fail the depth test and skip the shading.
void clearDepth() {
    glClear(GL_DEPTH_BUFFER_BIT);
}

void registerBenchmarks(ThalorinHarness& app) {
    const auto add = [](const char* name, std::function<void(benchmark::State&)> body) {
        benchmark::RegisterBenchmark(name, std::move(body))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    };
    const auto nothing = [] {};

    add("Frame/whole (update, draw, swap)", [&app](benchmark::State& state) {
        timeGl(state, [] {}, [&] {
            app.ThalorinApp::update();
            app.draw();
            app.getWindow()->getRenderer()->finishDraw();
        });
    });
    add("Frame/update", [&app](benchmark::State& state) {
        timeGl(state, [] {}, [&] { app.ThalorinApp::update(); });
    });
    add("Pass/normal-depth stage", [&app](benchmark::State& state) {
        Renderer& renderer = app.getRenderer();
        const ProgramRemoval noOcclusion(renderer.programs().ssao);
        timeGl(state, [] {}, [&] {
            renderer.renderAmbientOcclusion(app.frameInputs(), renderer.windowTargets());
            renderer.windowTargets().normalDepth.getTexture(0);
        });
    });
    add("Pass/ambient-occlusion stage", [&app](benchmark::State& state) {
        Renderer& renderer = app.getRenderer();
        const ProgramRemoval noNormalDepth(renderer.programs().normalDepth);
        timeGl(state, [] {}, [&] {
            renderer.renderAmbientOcclusion(app.frameInputs(), renderer.windowTargets());
            renderer.windowTargets().occlusion.getTexture(0);
        });
    });
    add("Frame/draw",
        [&app, nothing](benchmark::State& state) { timeGl(state, nothing, [&] { app.draw(); }); });

    add("Pass/background (depth clear, gradient quad)", [&app, nothing](benchmark::State& state) {
        Renderer& renderer = app.getRenderer();
        timeGl(state, nothing, [&] {
            reef::gl::clearDepth();
            renderer.drawBackground(renderer.windowTargets());
        });
    });
    add("Pass/gradient strip", [&app, nothing](benchmark::State& state) {
        Renderer& renderer = app.getRenderer();
        timeGl(state, nothing,
               [&] { renderer.renderGradient(app.getModel(), renderer.windowTargets()); });
    });
    // The resolve of the four-sample image is counted with the stage that
    // drew it.
    add("Pass/model, subsurface", [&app](benchmark::State& state) {
        Renderer& renderer = app.getRenderer();
        const thalorin::FrameInputs frame = app.frameInputs();
        const thalorin::SceneState scene(frame.camera);
        timeGl(state, clearDepth, [&] { renderer.drawModel(frame, renderer.windowTargets()); });
    });
    add("Pass/model, bump-gradient", [&app](benchmark::State& state) {
        Renderer& renderer = app.getRenderer();
        const thalorin::SceneState scene(app.getCameraControl().getCamera());
        timeGl(state, clearDepth,
               [&] { renderer.drawModelLit(app.getModel(), renderer.windowTargets()); });
    });
    add("Pass/bloom branch (model included)", [&app](benchmark::State& state) {
        Renderer& renderer = app.getRenderer();
        const thalorin::FrameInputs frame = app.frameInputs();
        const thalorin::SceneState scene(frame.camera);
        timeGl(state, clearDepth, [&] { renderer.drawBloom(frame, renderer.windowTargets()); });
    });
    add("Pass/floor, markers and ball", [&app](benchmark::State& state) {
        Renderer& renderer = app.getRenderer();
        const thalorin::FrameInputs frame = app.frameInputs();
        const thalorin::SceneState scene(frame.camera);
        timeGl(state, clearDepth, [&] {
            renderer.drawLightMarkers(frame.lights);
            renderer.drawFloor();
            renderer.drawBall(frame.model);
        });
    });
    add("Pass/panel", [&app, nothing](benchmark::State& state) {
        timeGl(state, nothing, [&] { app.getParams()->draw(); });
    });
    add("Pass/buffer swap", [&app, nothing](benchmark::State& state) {
        timeGl(state, nothing, [&] { app.getWindow()->getRenderer()->finishDraw(); });
    });
}

// The whole frame with and without "Record" capturing it, one after the
// other in the same run, so that the two figures meet the same machine; their
// ratio is what recording costs the live frame rate. The recording's encoder
// runs on a worker thread, on the cores the software rasteriser uses too, and
// the frame waits when three frames are queued for it: its time counts in.
// Writing the files at the end is left out of the timing, and they are
// removed.
void registerRecordingBenchmarks(ThalorinHarness& app) {
    const auto add = [](const char* name, std::function<void(benchmark::State&)> body) {
        benchmark::RegisterBenchmark(name, std::move(body))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(10.0);
    };
    const auto wholeFrame = [&app] {
        app.ThalorinApp::update();
        app.draw();
        app.getWindow()->getRenderer()->finishDraw();
    };
    add("Frame/whole, not recording", [wholeFrame](benchmark::State& state) {
        timeGl(state, [] {}, wholeFrame);
    });
    add("Frame/whole, recording", [&app, wholeFrame](benchmark::State& state) {
        SessionRecorder& recorder = *app.getRecorder();
        const size_t filesBefore = recorder.status().filesWritten.size();
        app.toggleRecording();
        timeGl(state, [] {}, wholeFrame);
        recorder.finishAll();
        const SessionRecorder::Status status = recorder.status();
        state.counters["frames recorded"] = status.frames;
        for (size_t i = filesBefore; i < status.filesWritten.size(); ++i) {
            std::remove(status.filesWritten[i].c_str());
        }
        if (status.filesWritten.size() != filesBefore + 2) {
            state.SkipWithError("the recording wrote no files: see the messages");
        }
    });
}

}  // namespace

// Takes "--window_antialiasing=N" (the renderer's level, 0 for none) out of
// the arguments; the program's own level when it is absent.
int takeWindowAntiAliasing(int* argc, char** argv) {
    constexpr char kFlag[] = "--window_antialiasing=";
    int level = 5;  // as the program's main() asks
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp(argv[i], kFlag, sizeof kFlag - 1) == 0) {
            level = std::atoi(argv[i] + sizeof kFlag - 1);
        } else {
            argv[kept++] = argv[i];
        }
    }
    *argc = kept;
    return level;
}

int main(int argc, char** argv) {
    const int windowAntiAliasing = takeWindowAntiAliasing(&argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    try {
        reef::platform::initialize();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "The frame benchmark needs a display (run it under xvfb-run): %s\n",
                     e.what());
        return 1;
    }
    const auto script = [](ThalorinHarness& app) {
        // One whole frame first, so that light 0 and the targets hold what a
        // running program's passes find there.
        app.draw();
        app.getWindow()->getRenderer()->finishDraw();
        GLint samples = 0;
        glGetIntegerv(GL_SAMPLES, &samples);
        benchmark::AddCustomContext("window samples", std::to_string(samples));
        registerBenchmarks(app);
        registerRecordingBenchmarks(app);
        benchmark::RunSpecifiedBenchmarks();
    };
    ThalorinHarness::Options options;
    options.recordGl = false;
    options.antiAliasing = windowAntiAliasing;
    const std::string problem = ThalorinHarness::runAt(0, script, options).firstProblem();
    if (!problem.empty()) {
        std::fprintf(stderr, "The frame benchmark did not run: %s\n", problem.c_str());
    }
    benchmark::Shutdown();
    return problem.empty() ? 0 : 1;
}
