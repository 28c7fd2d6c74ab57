// A render job draws only the frames of its stills and steps the model through
// the rest: its pictures are byte for byte those of a run that draws every
// frame of the job's clock, and it draws no other frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/RenderJob.h"
#include "io/PngFile.h"
#include "tests/support/ThalorinHarness.h"

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The job's clock: ticks of 1/60 s from 0, with each still's own time among
// them; a tick within 1e-9 s of a still's time is that time.
std::vector<double> jobClock(const thalorin::app::RenderRequest& request) {
    std::vector<double> stills;
    const int count = request.frames > 0 ? request.frames : 1;
    for (int k = 0; k < count; ++k) {
        stills.push_back(request.time + k / request.fps);
    }
    std::vector<double> times;
    for (long tick = 0; tick * (1.0 / 60.0) < stills.back() + 1e-9; ++tick) {
        const double t = tick * (1.0 / 60.0);
        if (std::none_of(stills.begin(), stills.end(),
                         [t](double s) { return std::fabs(s - t) < 1e-9; })) {
            times.push_back(t);
        }
    }
    times.insert(times.end(), stills.begin(), stills.end());
    std::sort(times.begin(), times.end());
    return times;
}

// Every frame of the job's clock drawn, and a still taken at each still's time.
std::vector<std::string> drawnPath(const thalorin::app::RenderRequest& request) {
    const std::vector<double> times = jobClock(request);
    const int count = request.frames > 0 ? request.frames : 1;
    size_t frame = 0;
    int written = 0;
    std::vector<std::string> paths;
    ThalorinHarness::Options options;
    options.beforeUpdate = [&](ThalorinHarness& app, int f) {
        if (f == 0) {
            app.setElapsedSecondsSource([&] { return times[frame]; });
        }
    };
    options.afterDraw = [&](ThalorinHarness& app, int) {
        const double due = request.time + written / request.fps;
        if (std::fabs(times[frame] - due) < 1e-9) {
            const thalorin::render::StillImage still =
                app.renderStill(request.width, request.height);
            paths.push_back(testing::TempDir() + "drawn-" + std::to_string(++written) + ".png");
            thalorin::io::writePngFile(paths.back(), still.width, still.height, still.pixels,
                                       still.channels);
        }
        if (written == count) {
            app.quit();
        } else {
            ++frame;
        }
    };
    EXPECT_EQ(ThalorinHarness::run(options).firstProblem(), "");
    return paths;
}

// The job itself, after each frame the harness draws.
std::vector<std::string> steppedPath(thalorin::app::RenderRequest request, int& framesDrawn) {
    std::ostringstream progress;
    auto job = std::make_shared<thalorin::app::RenderJob>(request, progress, false);
    ThalorinHarness::Options options;
    framesDrawn = 0;
    options.beforeUpdate = [&](ThalorinHarness& app, int f) {
        if (f == 0) {
            app.setElapsedSecondsSource([job] { return job->now(); });
        }
    };
    options.afterDraw = [&](ThalorinHarness& app, int) {
        ++framesDrawn;
        if (!job->afterFrame(app)) {
            app.quit();
        }
    };
    EXPECT_EQ(ThalorinHarness::run(options).firstProblem(), "");
    EXPECT_EQ(job->exitCode(), 0) << progress.str();
    std::vector<std::string> paths;
    for (int k = 1; k <= std::max(request.frames, 1); ++k) {
        paths.push_back(request.frames > 0 ? thalorin::app::framePath(request.path, k)
                                           : request.path);
    }
    return paths;
}

}  // namespace

TEST(RenderJob, StillsMatchEveryFrameDrawnAndOnlyTheirFramesAreDrawn) {
    const struct {
        const char* name;
        double time;
        int frames;
        double fps;
        int framesDrawn;  // the first frame at 0 s, then one per still
    } cases[] = {
        {"a still at 0.75 s: 45 ticks stepped", 0.75, 0, 30, 2},
        {"a still at 0 s: nothing stepped", 0, 0, 30, 1},
        // 0.25 s, then 0.29167 and 0.33333 s, between the ticks of 1/60 s.
        {"three frames at 24/s from 0.25 s", 0.25, 3, 24, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        thalorin::app::RenderRequest request;
        request.width = 160;
        request.height = 120;
        request.time = c.time;
        request.frames = c.frames;
        request.fps = c.fps;
        request.path = testing::TempDir() + (c.frames > 0 ? "stepped-%d.png" : "stepped.png");
        const std::vector<std::string> drawn = drawnPath(request);
        int framesDrawn = 0;
        const std::vector<std::string> stepped = steppedPath(request, framesDrawn);
        EXPECT_EQ(framesDrawn, c.framesDrawn);
        ASSERT_EQ(drawn.size(), stepped.size());
        for (size_t k = 0; k < drawn.size(); ++k) {
            const std::string a = fileBytes(drawn[k]);
            EXPECT_FALSE(a.empty()) << drawn[k];
            EXPECT_TRUE(a == fileBytes(stepped[k])) << stepped[k] << " differs from " << drawn[k];
        }
    }
}
