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
//
// --layout=lush gives the model the lush layout of BM_LushUpdate (992
// tentacles, contacts off) and --tentacle_detail=adaptive draws the
// tentacles coarser where they are small; both at the start view. "Frame/whole,
// full and adaptive in turn" compares the two details frame by frame. With the
// real clock a slow frame steps the world more often (up to its cap of ten
// substeps), as the program does; "Model/..." time its parts one at a time.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/SessionRecorder.h"
#include "framework/gl/Draw.h"
#include "physics/PhysicsWorld.h"
#include "framework/gl/State.h"
#include "framework/platform/Platform.h"
#include "render/PassState.h"
#include "tests/support/LushLayout.h"
#include "tests/support/ProgramRemoval.h"
#include "tests/support/ThalorinHarness.h"

namespace {

using thalorin::render::Renderer;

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
            app.getWindow()->getBackEnd()->finishDraw();
        });
    });
    add("Frame/update", [&app](benchmark::State& state) {
        timeGl(state, [] {}, [&] { app.ThalorinApp::update(); });
    });
    // An update at the time of the last one steps nothing: the tubes alone.
    add("Model/tubes", [&app](benchmark::State& state) {
        thalorin::model::AnemoneModel& model = app.model();
        timeGl(
            state, [] {}, [&] { model.update(model.lastUpdateTime()); });
    });
    add("Model/physics substep (current and one 1/60 s step)", [&app](benchmark::State& state) {
        thalorin::model::AnemoneModel& model = app.model();
        float time = model.lastUpdateTime();
        timeGl(
            state, [] {},
            [&] {
                time += thalorin::physics::PhysicsWorld::kFixedTimeStep;
                model.applyCurrent(time);
                model.stepPhysics(thalorin::physics::PhysicsWorld::kFixedTimeStep);
            });
    });
    add("Pass/model upload", [&app](benchmark::State& state) {
        Renderer& renderer = app.renderer();
        timeGl(state, [] {}, [&] {
            renderer.uploadModel(app.frameInputs(), renderer.windowTargets());
        });
    });
    add("Pass/normal-depth stage", [&app](benchmark::State& state) {
        Renderer& renderer = app.renderer();
        const ProgramRemoval noOcclusion(renderer.occlusionPass().occlusionProgram());
        timeGl(state, [] {}, [&] {
            renderer.renderAmbientOcclusion(app.frameInputs(), renderer.windowTargets());
            renderer.windowTargets().normalDepth.getTexture(0);
        });
    });
    add("Pass/ambient-occlusion stage", [&app](benchmark::State& state) {
        Renderer& renderer = app.renderer();
        const ProgramRemoval noNormalDepth(renderer.occlusionPass().normalDepthProgram());
        timeGl(state, [] {}, [&] {
            renderer.renderAmbientOcclusion(app.frameInputs(), renderer.windowTargets());
            renderer.windowTargets().occlusion.getTexture(0);
        });
    });
    add("Frame/draw",
        [&app, nothing](benchmark::State& state) { timeGl(state, nothing, [&] { app.draw(); }); });

    add("Pass/background (depth clear, gradient quad)", [&app, nothing](benchmark::State& state) {
        Renderer& renderer = app.renderer();
        timeGl(state, nothing, [&] {
            reef::gl::clearDepth();
            renderer.backgroundPass().drawBackdrop(
                app.look().render.background, renderer.windowTargets(), renderer.noiseTexture());
        });
    });
    add("Pass/gradient strip", [&app, nothing](benchmark::State& state) {
        Renderer& renderer = app.renderer();
        timeGl(state, nothing, [&] {
            renderer.gradientPass().render(app.look().anemone.gradient, renderer.windowTargets());
        });
    });
    // The resolve of the four-sample image is counted with the stage that
    // drew it.
    add("Pass/model, subsurface", [&app](benchmark::State& state) {
        Renderer& renderer = app.renderer();
        const thalorin::render::FrameInputs frame = app.frameInputs();
        thalorin::render::PassState scene;
        scene.scene(frame.camera);
        timeGl(state, clearDepth, [&] { renderer.drawModel(frame, renderer.windowTargets()); });
    });
    add("Pass/model, bump-gradient", [&app](benchmark::State& state) {
        Renderer& renderer = app.renderer();
        thalorin::render::PassState scene;
        scene.scene(app.cameraControl().camera());
        timeGl(state, clearDepth, [&] {
            renderer.modelShadingPass().draw(app.look().render.shading, renderer.windowTargets(),
                                             renderer.modelBuffers(), renderer.noiseTexture(),
                                             renderer.currentNormalMap());
        });
    });
    add("Pass/bloom branch (model included)", [&app](benchmark::State& state) {
        Renderer& renderer = app.renderer();
        const thalorin::render::FrameInputs frame = app.frameInputs();
        thalorin::render::PassState scene;
        scene.scene(frame.camera);
        timeGl(state, clearDepth, [&] { renderer.drawBloom(frame, renderer.windowTargets()); });
    });
    add("Pass/floor, markers and ball", [&app](benchmark::State& state) {
        Renderer& renderer = app.renderer();
        const thalorin::render::FrameInputs frame = app.frameInputs();
        thalorin::render::PassState scene;
        scene.scene(frame.camera);
        timeGl(state, clearDepth, [&] {
            const thalorin::render::BackgroundPass& background = renderer.backgroundPass();
            background.drawLightMarkers(frame.lights);
            background.useFloorMaterial();
            background.drawFloor();
            background.drawBall(frame.model.ballPosition());
        });
    });
    add("Pass/panel", [&app, nothing](benchmark::State& state) {
        timeGl(state, nothing, [&] { app.params()->draw(); });
    });
    add("Pass/buffer swap", [&app, nothing](benchmark::State& state) {
        timeGl(state, nothing, [&] { app.getWindow()->getBackEnd()->finishDraw(); });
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
        app.getWindow()->getBackEnd()->finishDraw();
    };
    add("Frame/whole, not recording", [wholeFrame](benchmark::State& state) {
        timeGl(state, [] {}, wholeFrame);
    });
    add("Frame/whole, recording", [&app, wholeFrame](benchmark::State& state) {
        thalorin::app::SessionRecorder& recorder = *app.recorder();
        const size_t filesBefore = recorder.status().filesWritten.size();
        app.toggleRecording();
        timeGl(state, [] {}, wholeFrame);
        recorder.finishAll();
        const thalorin::app::SessionRecorder::Status status = recorder.status();
        state.counters["frames recorded"] = status.frames;
        for (size_t i = filesBefore; i < status.filesWritten.size(); ++i) {
            std::remove(status.filesWritten[i].c_str());
        }
        if (status.filesWritten.size() != filesBefore + 2) {
            state.SkipWithError("the recording wrote no files: see the messages");
        }
    });
}

// The whole frame drawn "full" and "adaptive" in turn, each iteration one
// of each, so that the two meet the same machine: a software rasteriser's
// speed on a shared machine drifts more within a minute than the difference
// asked of them. Every second iteration swaps the order, so that each mode as
// often follows the other: a frame's update steps the world for the time the
// one before it took. Leaves the detail as it found it.
void registerDetailBenchmarks(ThalorinHarness& app) {
    const auto inTurn = [&app](benchmark::State& state) {
        using Detail = thalorin::render::ModelDetailOptions;
        int32_t& detail = app.look().render.detail.tentacleDetail;
        const int32_t before = detail;
        double seconds[2] = {0, 0};
        const auto timedFrame = [&](int32_t mode) {
            detail = mode;
            glFinish();
            const auto start = std::chrono::steady_clock::now();
            app.ThalorinApp::update();
            app.draw();
            app.getWindow()->getBackEnd()->finishDraw();
            glFinish();
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            seconds[mode == Detail::kAdaptive ? 1 : 0] += elapsed.count();
            return elapsed.count();
        };
        int64_t i = 0;
        for (auto _ : state) {
            const bool fullFirst = i++ % 2 == 0;
            double both = timedFrame(fullFirst ? Detail::kFull : Detail::kAdaptive);
            both += timedFrame(fullFirst ? Detail::kAdaptive : Detail::kFull);
            state.SetIterationTime(both);
        }
        detail = before;
        const auto iterations = static_cast<double>(std::max<int64_t>(i, 1));
        state.counters["full_ms"] = seconds[0] * 1e3 / iterations;
        state.counters["adaptive_ms"] = seconds[1] * 1e3 / iterations;
        state.counters["adaptive/full"] = seconds[0] > 0 ? seconds[1] / seconds[0] : 0;
    };
    benchmark::RegisterBenchmark("Frame/whole, full and adaptive in turn", inTurn)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(10.0);
}

}  // namespace

// Takes "<flag>VALUE" out of the arguments; `absent` when it is not there.
std::string takeFlag(int* argc, char** argv, const char* flag, const char* absent) {
    const size_t length = std::strlen(flag);
    std::string value = absent;
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp(argv[i], flag, length) == 0) {
            value = argv[i] + length;
        } else {
            argv[kept++] = argv[i];
        }
    }
    *argc = kept;
    return value;
}

// The lush layout of BM_LushUpdate, contacts off.
void makeLush(thalorin::model::AnemoneModel& model, thalorin::model::AnemoneSettings& look) {
    applyLushLayout(look);
    look.tentacles.contacts = false;
    model.rebuild(look);
}

int main(int argc, char** argv) {
    // The renderer's level, 0 for none; 5 as the program's main() asks.
    const int windowAntiAliasing =
        std::atoi(takeFlag(&argc, argv, "--window_antialiasing=", "5").c_str());
    const std::string layout = takeFlag(&argc, argv, "--layout=", "defaults");
    const std::string detail = takeFlag(&argc, argv, "--tentacle_detail=", "full");
    if ((layout != "defaults" && layout != "lush") || (detail != "full" && detail != "adaptive")) {
        std::fprintf(stderr, "--layout=defaults|lush, --tentacle_detail=full|adaptive\n");
        return 2;
    }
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
    const auto script = [&](ThalorinHarness& app) {
        if (layout == "lush") {
            makeLush(app.model(), app.look().anemone);
        }
        if (detail == "adaptive") {
            app.look().render.detail.tentacleDetail =
                thalorin::render::ModelDetailOptions::kAdaptive;
        }
        benchmark::AddCustomContext("layout", layout);
        benchmark::AddCustomContext("tentacle detail", detail);
        benchmark::AddCustomContext("tentacles",
                                    std::to_string(app.model().tentacleChains().size()));
        // One whole frame first, so that light 0 and the targets hold what a
        // running program's passes find there.
        app.ThalorinApp::update();
        app.draw();
        app.getWindow()->getBackEnd()->finishDraw();
        GLint samples = 0;
        glGetIntegerv(GL_SAMPLES, &samples);
        benchmark::AddCustomContext("window samples", std::to_string(samples));
        const thalorin::render::Renderer& renderer = app.renderer();
        benchmark::AddCustomContext("tentacle triangles drawn",
                                    std::to_string(renderer.modelBuffers().drawnTriangles(
                                        thalorin::render::ModelBuffers::Part::Tentacles)));
        // Drawn in full, no tube is given a level.
        if (detail == "adaptive") {
            std::string perLevel;
            for (const size_t tubes : renderer.tentacleDetail().tubesPerLevel()) {
                perLevel += (perLevel.empty() ? "" : " ") + std::to_string(tubes);
            }
            benchmark::AddCustomContext("tubes per level, finest first", perLevel);
        }
        registerBenchmarks(app);
        registerRecordingBenchmarks(app);
        registerDetailBenchmarks(app);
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
