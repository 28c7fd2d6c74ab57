// What a clip costs a frame at 1280x720, beside a PNG still: 30 frames of the
// default view, drawn once by the real application under an X server, then
// encoded into each container (the GIF's palette and the file's completion
// included) or written as 30 PNG files. "per frame" is the wall time of one
// frame: the encoders work on threads of their own.

#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>
#include <string>
#include <vector>

#include "io/PngFile.h"
#include "io/VideoEncoder.h"
#include "tests/support/ThalorinHarness.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFrames = 30;

// The frames of a second of the sway at 30 frames a second, drawn on the first call.
const std::vector<thalorin::render::StillImage>& clipFrames() {
    static std::vector<thalorin::render::StillImage> frames;
    if (!frames.empty()) {
        return frames;
    }
    ThalorinHarness::Options options;
    options.fixedClock = true;
    options.antiAliasing = 5;
    options.recordGl = false;
    // The fixed clock steps 1/60 s a frame: every other frame is drawn off-screen.
    options.afterDraw = [](ThalorinHarness& app, int frame) {
        if (frame >= 2 && frame % 2 == 0) {
            frames.push_back(app.renderStill(kWidth, kHeight));
        }
        if (frames.size() == size_t(kFrames)) {
            app.quit();
        }
    };
    if (!ThalorinHarness::run(options).firstProblem().empty()) {
        frames.clear();
    }
    return frames;
}

// A folder of the run's own, removed at exit.
struct Scratch {
    boost::filesystem::path folder = boost::filesystem::temp_directory_path() /
                                     boost::filesystem::unique_path("clip-bench-%%%%");
    Scratch() { boost::filesystem::create_directories(folder); }
    ~Scratch() { boost::filesystem::remove_all(folder); }
};

std::string scratchFolder() {
    static const Scratch scratch;
    return scratch.folder.string();
}

void perFrame(benchmark::State& state) {
    state.counters["per frame"] = benchmark::Counter(
        kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void encodeClip(benchmark::State& state, thalorin::io::VideoFormat format, const char* name) {
    const std::vector<thalorin::render::StillImage>& frames = clipFrames();
    if (frames.empty()) {
        state.SkipWithError("the application could not draw the frames");
        return;
    }
    const std::string path = scratchFolder() + "/" + name;
    for (auto _ : state) {
        thalorin::io::VideoEncoder clip(path, format, kWidth, kHeight, 30);
        for (int k = 0; k < kFrames; ++k) {
            clip.addFrame(frames[k].pixels.data(), frames[k].channels, k / 30.0);
        }
        clip.finish();
    }
    state.counters["MB"] = double(boost::filesystem::file_size(path)) / 1e6;
    perFrame(state);
}

void BM_ClipMp4(benchmark::State& state) {
    encodeClip(state, thalorin::io::VideoFormat::Mp4, "clip.mp4");
}
void BM_ClipWebM(benchmark::State& state) {
    encodeClip(state, thalorin::io::VideoFormat::WebM, "clip.webm");
}
void BM_ClipGif(benchmark::State& state) {
    encodeClip(state, thalorin::io::VideoFormat::Gif, "clip.gif");
}

// The PNG sequence's cost for the same frames: encoding and the atomic write.
void BM_PngStills(benchmark::State& state) {
    const std::vector<thalorin::render::StillImage>& frames = clipFrames();
    if (frames.empty()) {
        state.SkipWithError("the application could not draw the frames");
        return;
    }
    const std::string folder = scratchFolder();
    for (auto _ : state) {
        for (int k = 0; k < kFrames; ++k) {
            thalorin::io::writePngFile(folder + "/f-" + std::to_string(k) + ".png", kWidth, kHeight,
                                       frames[k].pixels, frames[k].channels);
        }
    }
    state.counters["MB"] =
        double(boost::filesystem::file_size(folder + "/f-0.png")) * kFrames / 1e6;
    perFrame(state);
}

BENCHMARK(BM_ClipMp4)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ClipWebM)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ClipGif)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_PngStills)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
