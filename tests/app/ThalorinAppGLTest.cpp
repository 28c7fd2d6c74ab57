// The real application, run in-process for a few frames with a script: its
// render targets, resize handling and the GL state a frame leaves behind.

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "panel/ParameterSet.h"
#include "tests/support/ThalorinHarness.h"

namespace {

TEST(ThalorinApp, RenderTargetsFollowTheWindowFromTheFirstFrame) {
    const auto outcome = ThalorinHarness::runAt(0, [](ThalorinHarness& app) {
        const thalorin::render::RenderTargets& targets = app.renderer().windowTargets();
        const auto& nd = targets.normalDepth;
        EXPECT_EQ(nd.getWidth(), 875);
        EXPECT_EQ(nd.getHeight(), 700);
        EXPECT_EQ(nd.getFormat().colorInternalFormat, GLenum(GL_RGBA16F));
        EXPECT_EQ(nd.getFormat().samples, 0);
        EXPECT_EQ(targets.occlusion.getWidth(), 875);
        EXPECT_EQ(targets.occlusion.getFormat().samples,
                  std::min(4, reef::gl::Fbo::getMaxSamples()));
        EXPECT_EQ(targets.scene.getWidth(), 875);
        EXPECT_EQ(targets.gradient.getWidth(), 875);
        EXPECT_EQ(targets.gradient.getHeight(), 1);
        EXPECT_EQ(targets.blurA.getWidth(), 64);
        EXPECT_TRUE(app.renderer().noiseTexture());
        EXPECT_EQ(app.renderer().noiseTexture().getWidth(), 256);
        EXPECT_EQ(app.getWindow()->getTitle(), "Thalorin");
    });
    EXPECT_EQ(outcome.firstProblem(), "");
}

TEST(ThalorinApp, ResizeRecreatesTheWindowSizedTargets) {
    const auto outcome = ThalorinHarness::runAt(0, [](ThalorinHarness& app) {
        const thalorin::render::RenderTargets& targets = app.renderer().windowTargets();
        app.resizeWindow(400, 300);
        EXPECT_EQ(targets.scene.getWidth(), 400);
        EXPECT_EQ(targets.scene.getHeight(), 300);
        EXPECT_EQ(targets.normalDepth.getWidth(), 400);
        EXPECT_EQ(targets.occlusion.getHeight(), 300);
        EXPECT_EQ(targets.gradient.getWidth(), 400);
        EXPECT_EQ(targets.blurA.getWidth(), 64);
        EXPECT_NEAR(app.cameraControl().camera().getAspectRatio(), 400.0f / 300.0f, 1e-6);

        // A minimised window reports 0 x 0: nothing is re-created from it.
        app.resizeWindow(0, 0);
        EXPECT_EQ(targets.scene.getWidth(), 400);
    });
    EXPECT_EQ(outcome.firstProblem(), "");
}

TEST(ThalorinApp, AFrameLeavesCullingDepthAndMatrixStacksAsItFoundThem) {
    const auto outcome = ThalorinHarness::runAt(2, [](ThalorinHarness&) {
        EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
        EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
        GLboolean depthWrites = GL_TRUE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        EXPECT_FALSE(depthWrites);
        GLint projectionDepth = 0, modelViewDepth = 0, program = -1;
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projectionDepth);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelViewDepth);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        EXPECT_EQ(projectionDepth, 1);
        EXPECT_EQ(modelViewDepth, 1);
        EXPECT_EQ(program, 0);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    });
    EXPECT_EQ(outcome.firstProblem(), "");
}

}  // namespace

namespace {

TEST(ThalorinApp, F1AndHToggleTheHelpAndEscapeStillQuits) {
    std::vector<bool> shown;
    ThalorinHarness::Options options;
    options.beforeUpdate = [&](ThalorinHarness& app, int frame) {
        shown.push_back(app.isHelpShown());
        switch (frame) {
            case 1:
                app.pressKey(reef::app::KeyEvent::KEY_F1, 0);
                break;
            case 3:
                app.pressKey('h', 'h');
                break;
            case 4:
                app.pressKey('h', 'h');
                break;
            case 6:
                app.pressKey(reef::app::KeyEvent::KEY_ESCAPE, 27);
                break;
            default:
                break;
        }
    };
    options.frames = 20;
    const auto outcome = ThalorinHarness::run(options);
    EXPECT_EQ(outcome.firstProblem(), "");
    // Escape in frame 6 ends the run after that frame.
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, true, false, true, true}));
}

TEST(ThalorinApp, TheHelpsSecondColumnStartsAtOnePlaceWellClearOfEveryKey) {
    const std::vector<std::string>& lines = thalorin::app::Overlays::helpLines();
    ASSERT_GT(lines.size(), 2u);
    // Key, a gap of two spaces or more, action: one column for every action.
    const std::regex entry("(\\S.*?\\S?) {2,}(\\S.*)");
    std::set<size_t> actionColumns;
    for (size_t i = 2; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[i], match, entry));
        actionColumns.insert(size_t(match.position(2)));
    }
    EXPECT_EQ(actionColumns.size(), 1u);
}

// Every entry of the panel as the program builds it (the table, the
// simulation, presets and output groups) says in one line what it does:
// more than its label, and reaching the panel in its options.
TEST(ThalorinApp, EveryPanelEntryHasAHelpLine) {
    const auto outcome = ThalorinHarness::runAt(0, [](ThalorinHarness& app) {
        std::set<std::string> seen;
        for (const thalorin::parameters::ParameterEntry* entry : app.parameterSet()->entries()) {
            if (std::holds_alternative<std::monostate>(entry->binding)) {
                continue;  // a separator
            }
            SCOPED_TRACE(entry->label);
            seen.insert(entry->label);
            EXPECT_GT(entry->help.size(), entry->label.size() + 10);
            EXPECT_EQ(entry->help.find_first_of("\n\""), std::string::npos);
            EXPECT_EQ(entry->help.back(), '.');
            EXPECT_NE(thalorin::panel::panelOptions(*entry).find("help=\"" + entry->help + "\""),
                      std::string::npos);
        }
        // The groups below the stops are there too.
        for (const char* label : {"r", "KQ", "tentacle contacts", "preset", "Export mesh"}) {
            EXPECT_EQ(seen.count(label), 1u) << label;
        }
    });
    EXPECT_EQ(outcome.firstProblem(), "");
}

// The panel stands 16 pixels from the window's top and ends as far from its
// bottom, whatever the window's height: taller than 700 it shows more rows,
// shorter fewer.
TEST(ThalorinApp, ThePanelFollowsTheWindowsHeight) {
    const struct { int height; } cases[] = {{1000}, {700}, {400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        ThalorinHarness::Options options;
        options.frames = 4;
        options.beforeUpdate = [&](ThalorinHarness& app, int frame) {
            if (frame == 1) {
                app.resizeWindow(875, c.height);
            }
            if (frame != 3) {
                return;
            }
            float lowest = 0;
            for (const auto& row : app.params()->drawnRows()) {
                lowest = std::max(lowest, row.bounds.y2);
            }
            // The panel ends 16 above the window's bottom; its last row shown
            // may be cut there, up to half its height of 19.
            EXPECT_LE(lowest, float(c.height - 16 + 10));
            EXPECT_GT(lowest, float(c.height - 16 - 23 - 8));
        };
        const auto outcome = ThalorinHarness::run(options);
        EXPECT_EQ(outcome.firstProblem(), "");
    }
}

}  // namespace
