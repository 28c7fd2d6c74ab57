// Start-up of the real application, measured in-process under an X server:
// from the application's construction to the end of its first presented
// frame (window, context, setup with shader compilation and image loading,
// the first resize, update, draw and buffer swap). Then stills, and the
// thumbnails of the grid of variations.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <functional>
#include <string>

#include "app/VariationGallery.h"
#include "parameters/LookModel.h"
#include "render/Lights.h"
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
            const thalorin::render::StillImage still = app.renderStill(width, height);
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

namespace {

// [SECTION] The grid of variations
// Its cells at the window's launch size (875 x 700), laid out beside the
// panel as the program lays them out, with the defaults at the centre.

bool allReady(const thalorin::app::VariationGallery& gallery) {
    for (const thalorin::app::VariationGallery::Cell& cell : gallery.cells()) {
        if (cell.thumbnail != thalorin::app::VariationGallery::Thumbnail::Ready) {
            return false;
        }
    }
    return true;
}

// Runs `body` after the draw of frame 2, once the panel has been drawn.
void inApplication(benchmark::State& state, const std::function<void(ThalorinHarness&)>& body) {
    ThalorinHarness::Options options;
    options.fixedClock = true;
    options.antiAliasing = 5;
    options.recordGl = false;
    options.afterDraw = [&](ThalorinHarness& app, int frame) {
        if (frame == 2) {
            body(app);
            app.quit();
        }
    };
    const std::string problem = ThalorinHarness::run(options).firstProblem();
    if (!problem.empty()) {
        state.SkipWithError(("the application could not start: " + problem).c_str());
    }
}

// The nine thumbnails of a grid opened afresh, drawn in one go (the program
// draws one a frame): each a model built from the cell's values and brought
// to rest, its still at the cell's size and the upload into a texture.
void BM_GalleryNineThumbnails(benchmark::State& state) {
    inApplication(state, [&](ThalorinHarness& app) {
        thalorin::app::VariationGallery& gallery = *app.gallery();
        const reef::Vec2i window = app.getWindowSize();
        for (auto _ : state) {
            gallery.close();
            gallery.open();
            gallery.update(window, app.params().get(), app.cameraControl().camera(),
                           thalorin::app::VariationGallery::kCells);
            glFinish();
            if (!allReady(gallery)) {
                state.SkipWithError("a thumbnail was not drawn");
                break;
            }
        }
        const reef::Rectf cell = gallery.cells().front().bounds;
        state.SetLabel(std::to_string(int(cell.getWidth())) + "x" +
                       std::to_string(int(cell.getHeight())) + " cells");
    });
}
BENCHMARK(BM_GalleryNineThumbnails)->Unit(benchmark::kMillisecond)->Iterations(5);

// Where a thumbnail's time goes, each part as the gallery runs it, for the
// centre's look at the cell size: the model's rebuild and its update to the
// rest pose ("model_ms"), the still ("still_ms", glFinish included) and the
// texture ("upload_ms").
void BM_GalleryThumbnailParts(benchmark::State& state) {
    inApplication(state, [&](ThalorinHarness& app) {
        thalorin::app::VariationGallery& gallery = *app.gallery();
        gallery.open();
        gallery.update(app.getWindowSize(), app.params().get(), app.cameraControl().camera(), 0);
        const reef::Rectf cell = gallery.cells().front().bounds;
        const int width = int(cell.getWidth());
        const int height = int(cell.getHeight());
        thalorin::parameters::LookModel values;
        const thalorin::parameters::LookSettings look = app.parameterSet()->look();
        using Clock = std::chrono::steady_clock;
        const auto ms = [](Clock::duration d) {
            return std::chrono::duration<double, std::milli>(d).count();
        };
        double model = 0, still = 0, upload = 0;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            values.store(look);
            values.model().update(thalorin::app::VariationGallery::kThumbnailTime);
            const auto t1 = Clock::now();
            const thalorin::render::StillImage image = app.renderer().renderStill(
                {values.model(), values.look().anemone.gradient, values.look().render,
                 app.cameraControl().camera(),
                 thalorin::render::lightRigAt(thalorin::app::VariationGallery::kThumbnailTime)},
                width, height);
            glFinish();
            const auto t2 = Clock::now();
            reef::gl::Texture texture(image.width, image.height);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGB,
                            GL_UNSIGNED_BYTE, image.pixels.data());
            glFinish();
            const auto t3 = Clock::now();
            model += ms(t1 - t0);
            still += ms(t2 - t1);
            upload += ms(t3 - t2);
        }
        gallery.close();
        const auto average = benchmark::Counter::kAvgIterations;
        state.counters["model_ms"] = benchmark::Counter(model, average);
        state.counters["still_ms"] = benchmark::Counter(still, average);
        state.counters["upload_ms"] = benchmark::Counter(upload, average);
    });
}
BENCHMARK(BM_GalleryThumbnailParts)->Unit(benchmark::kMillisecond)->Iterations(9);

// From "v" to the last thumbnail shown, through the program's own frames
// (one thumbnail a frame, the panel drawn in each), frames unpaced.
void BM_GalleryOpenToAllShown(benchmark::State& state) {
    for (auto _ : state) {
        double opened = -1, shown = -1;
        int frames = 0;
        ThalorinHarness::Options options;
        options.antiAliasing = 5;
        options.recordGl = false;
        options.beforeUpdate = [&](ThalorinHarness& app, int frame) {
            if (frame == 2) {
                app.pressKey('v', 'v');
                opened = app.getElapsedSeconds();
            }
        };
        options.afterDraw = [&](ThalorinHarness& app, int frame) {
            if (opened >= 0 && allReady(*app.gallery())) {
                shown = app.getElapsedSeconds();
                frames = frame - 1;  // from the frame "v" came in
                app.quit();
            } else if (frame > 200) {
                app.quit();
            }
        };
        const std::string problem = ThalorinHarness::run(options).firstProblem();
        if (!problem.empty() || shown < 0) {
            state.SkipWithError(problem.empty() ? "the thumbnails were never all shown"
                                                : problem.c_str());
            break;
        }
        state.SetIterationTime(shown - opened);
        state.counters["frames"] = frames;
    }
}
BENCHMARK(BM_GalleryOpenToAllShown)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
