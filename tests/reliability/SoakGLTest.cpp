// Soak: the real application, run in-process for many frames while the panel
// is worked the way a user works it: view switches flipped, shape entries
// changed through their store-and-rebuild setters, gradient colours added and
// removed, the normal map changed, the window resized and the ball thrown.
// After a warm-up that has done every one of these twice, resident memory may
// grow by at most 5 MB, and as many GL textures, framebuffers, renderbuffers
// and programs are alive at the end as after start-up and after the warm-up.
//
// The short form (CI) runs 600 frames after the warm-up, THALORIN_LONG_TESTS=1
// 10 000. Frames are unpaced with a fixed 1/60 s clock, in a 200 x 150 window
// so that llvmpipe keeps up.

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "model/AnemoneModel.h"
#include "panel/ColorGradientEditor.h"
#include "tests/reliability/LongTests.h"
#include "tests/support/SettingsFields.h"
#include "tests/support/ThalorinHarness.h"

namespace {

using thalorin::model::AnemoneModel;
using thalorin::test::setAndRebuild;
namespace fields = thalorin::test::fields;
using thalorin::test::longTests;

// llvmpipe's rasteriser threads allocate from malloc arenas of their own,
// whose high-water mark follows thread timing and now and then creeps up by
// some 10 MB; with rendering on the calling thread the resident size measures
// this program. The driver reads this when the first context is made, in
// main(), so it is set during static initialisation; other drivers ignore it.
[[maybe_unused]] const bool kLlvmpipeOnOneThread = setenv("LP_NUM_THREADS", "0", 0) == 0;

// The address sanitizer keeps freed blocks in quarantine (256 MB of them)
// before reusing them, so there the resident size grows with every allocation
// and says nothing about leaks; its leak check at exit covers those.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kResidentSizeMeaningful = false;
#else
constexpr bool kResidentSizeMeaningful = true;
#endif

// Resident set size in bytes: the second field of /proc/self/statm, in pages.
long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Live GL objects of each kind, found by asking about every name up to 4096;
// the application makes a few dozen.
struct GlObjects {
    int textures = 0;
    int framebuffers = 0;
    int renderbuffers = 0;
    int programs = 0;

    static GlObjects count() {
        GlObjects objects;
        for (GLuint name = 1; name <= 4096; ++name) {
            objects.textures += glIsTexture(name) ? 1 : 0;
            objects.framebuffers += glIsFramebuffer(name) ? 1 : 0;
            objects.renderbuffers += glIsRenderbuffer(name) ? 1 : 0;
            objects.programs += glIsProgram(name) ? 1 : 0;
        }
        return objects;
    }
};

struct SoakFigures {
    long residentAfterWarmUp = 0;
    long residentAtEnd = 0;
    GlObjects afterStartUp;
    GlObjects afterWarmUp;
    GlObjects atEnd;
    int colorsAtEnd = 0;
    bool ran = false;
};

// A user's session played into the application's updates: frame f's actions
// run after the application's own update and show in the same frame's draw.
class Soak {
public:
    Soak(int warmUpFrames, int frames)
        : warmUpFrames_(1 + warmUpFrames), lastFrame_(1 + warmUpFrames + frames) {}

    const SoakFigures& figures() const { return figures_; }

    void afterUpdate(ThalorinHarness& app, int frame) {
        // The panel makes its font texture when it is first drawn: start-up
        // ends with the first frame.
        if (frame == 1) {
            figures_.afterStartUp = GlObjects::count();
            app.resizeWindow(200, 150);
            addSession(app);
        }
        for (const Action& action : actions_) {
            if ((frame - 1) % action.period == action.phase) {
                action.run();
            }
        }
        if (frame == warmUpFrames_) {
            figures_.residentAfterWarmUp = residentBytes();
            figures_.afterWarmUp = GlObjects::count();
        }
        if (frame == lastFrame_) {
            figures_.residentAtEnd = residentBytes();
            figures_.atEnd = GlObjects::count();
            figures_.colorsAtEnd = static_cast<int>(app.look().anemone.gradient.colors.size());
            figures_.ran = true;
            app.quit();
        }
    }

private:
    struct Action {
        int period;
        int phase;
        std::function<void()> run;
    };

    // The session is 200 frames long: every action comes round once in it, and
    // at its end the application is back where it started, but for the normal
    // map, which has moved on to the next.
    void addSession(ThalorinHarness& app) {
        AnemoneModel& model = app.model();
        thalorin::model::AnemoneSettings& look = app.look().anemone;
        thalorin::render::RenderOptions& options = app.look().render;
        // View switches: one at a time, on for five frames.
        const std::vector<bool*> switches = {
            &options.bloom.viewBloom,        &options.subsurface.useSss,
            &options.capsules.viewCapsules,  &options.debugImages.viewNormalDepth,
            &options.background.viewTexture, &options.debugImages.viewDepthTexture,
            &options.shading.bumpMapping,    &options.view.viewTriangles,
            &options.view.viewNormals,       &options.view.viewTentacles,
            &options.view.viewModel,
        };
        for (size_t i = 0; i < switches.size(); ++i) {
            bool* flag = switches[i];
            const int phase = static_cast<int>(i) * 18;
            actions_.push_back({kSession, phase, [flag] { *flag = !*flag; }});
            actions_.push_back({kSession, phase + 5, [flag] { *flag = !*flag; }});
        }
        // Shape entries through the panel's setters, each there and back.
        const std::vector<std::function<void(bool)>> shapes = {
            [&model, &look](bool there) {
                setAndRebuild(model, look, fields::radialSegments, there ? 64 : 50);
            },
            [&model, &look](bool there) {
                setAndRebuild(model, look, fields::heightSegments, there ? 27 : 20);
            },
            [&model, &look](bool there) {
                setAndRebuild(model, look, fields::tentaclesInLine, there ? 26 : 20);
            },
            [&model, &look](bool there) {
                setAndRebuild(model, look, fields::numberOfLines, there ? 6 : 4);
            },
            [&model, &look](bool there) {
                setAndRebuild(model, look, fields::tentacleCylindrical, there);
            },
            [&model, &look](bool there) {
                setAndRebuild(model, look, fields::bendAngle, there ? 60.0f : 0.0f);
            },
            [&model, &look](bool there) {
                setAndRebuild(model, look, fields::bendAxis,
                              there ? reef::Vec3f(1, 0, 1) : reef::Vec3f(0, 0, 1));
            },
            [&model, &look](bool there) {
                setAndRebuild(model, look, fields::tentacleRadius, there ? 8.0f : 5.0f);
            },
            [&model, &look](bool there) {
                setAndRebuild(model, look, fields::topRadius, there ? 90.0f : 70.0f);
            },
            [&model, &look](bool there) {
                setAndRebuild(model, look, fields::numWaves, there ? 3 : 10);
            },
        };
        for (size_t i = 0; i < shapes.size(); ++i) {
            const auto& shape = shapes[i];
            const int phase = 2 + static_cast<int>(i) * 10;
            actions_.push_back({kSession, phase, [shape] { shape(true); }});
            actions_.push_back({kSession, phase + 100, [shape] { shape(false); }});
        }
        // Gradient colours: two added, then both removed again.
        auto editor =
            std::make_shared<thalorin::panel::ColorGradientEditor>(*app.params(), look.gradient);
        actions_.push_back({kSession, 30, [editor] { editor->addColor(); }});
        actions_.push_back({kSession, 60, [editor] { editor->addColor(); }});
        actions_.push_back({kSession, 130, [editor] { editor->removeColor(); }});
        actions_.push_back({kSession, 160, [editor] { editor->removeColor(); }});
        // The ball, the normal map and the window size.
        actions_.push_back(
            {kSession / 2, 1, [&app] { app.pressKey(reef::app::KeyEvent::KEY_SPACE, ' '); }});
        int32_t* selection = &options.shading.normalMapSelection;
        const int32_t maps = static_cast<int32_t>(app.renderer().normalMaps().size());
        actions_.push_back({kSession, 75, [selection, maps] {
                                *selection = maps > 0 ? (*selection + 1) % maps : 0;
                            }});
        actions_.push_back({kSession, 50, [&app] { app.resizeWindow(216, 162); }});
        actions_.push_back({kSession, 150, [&app] { app.resizeWindow(200, 150); }});
    }

    static constexpr int kSession = 200;

    int warmUpFrames_;
    int lastFrame_;
    SoakFigures figures_;
    std::vector<Action> actions_;
};

void expectSameObjects(const GlObjects& actual, const GlObjects& expected) {
    EXPECT_EQ(actual.textures, expected.textures);
    EXPECT_EQ(actual.framebuffers, expected.framebuffers);
    EXPECT_EQ(actual.renderbuffers, expected.renderbuffers);
    EXPECT_EQ(actual.programs, expected.programs);
}

TEST(Soak, MemoryAndGlObjectsHoldSteady) {
    const int warmUp = 400;
    const int frames = longTests() ? 10000 : 600;
    Soak soak(warmUp, frames);
    ThalorinHarness::Options options;
    options.fixedClock = true;
    options.afterUpdate = [&soak](ThalorinHarness& app, int frame) {
        soak.afterUpdate(app, frame);
    };
    EXPECT_EQ(ThalorinHarness::run(options).firstProblem(), "");
    const SoakFigures& figures = soak.figures();
    ASSERT_TRUE(figures.ran);

    const long growth = figures.residentAtEnd - figures.residentAfterWarmUp;
    std::printf(
        "%d frames after %d of warm-up: resident %.1f MB -> %.1f MB; textures %d, "
        "framebuffers %d, renderbuffers %d, programs %d after start-up\n",
        frames, warmUp, figures.residentAfterWarmUp / 1048576.0, figures.residentAtEnd / 1048576.0,
        figures.afterStartUp.textures, figures.afterStartUp.framebuffers,
        figures.afterStartUp.renderbuffers, figures.afterStartUp.programs);
    if (kResidentSizeMeaningful) {
        EXPECT_LE(growth, 5L * 1024 * 1024);
    } else {
        std::printf("resident size not checked: freed memory sits in the sanitizer's quarantine\n");
    }
    {
        SCOPED_TRACE("at the end against after start-up");
        expectSameObjects(figures.atEnd, figures.afterStartUp);
    }
    {
        SCOPED_TRACE("at the end against after the warm-up");
        expectSameObjects(figures.atEnd, figures.afterWarmUp);
    }
    // The session ends where it began: the six default stops.
    EXPECT_EQ(figures.colorsAtEnd, 6);
}

}  // namespace
