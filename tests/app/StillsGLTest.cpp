// Stills drawn off-screen: at the window's size a still is the frame the
// window shows without the panel, at other sizes it shows the anemone, and
// the window's own frames go on as if no still had been taken. The panel's
// "Output" group saves stills and meshes into its folder.

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <png.h>

#include <boost/filesystem.hpp>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/OutputActions.h"
#include "app/PresetsAndUndo.h"
#include "framework/gl/State.h"
#include "tests/support/MeshFileReader.h"
#include "tests/support/TestImages.h"
#include "tests/support/ThalorinHarness.h"

namespace {

// Tests that render stills off-screen and save screenshots and meshes through the panel's output
// actions, all run through a harness that draws a fixed number of frames on a fixed clock. Each
// test installs a hook that the harness calls after drawing, or before updating, a chosen frame.
// The hook writes frames, stills, messages or notices into locals captured by reference. The
// assertions on those locals run after `run` returns, next to a check that
// `outcome.firstProblem()` is empty. Pixels are compared as RGB through `rgbOf` and
// `differingShare`, and saved files are found with `filesIn`.
ThalorinHarness::Options fixedFrames(int frames) {
    ThalorinHarness::Options options;
    // The fixed clock makes runs repeatable, which the two-run, byte-for-byte comparison in
    // TheWindowsNextFramesAreAsWithoutTheStill depends on.
    options.fixedClock = true;
    options.frames = frames;
    return options;
}

std::vector<uint8_t> rgbOf(const Frame& frame) {
    // Each 4-byte RGBA pixel becomes 3 bytes, so a 2x2 frame of 16 bytes reserves 12.
    std::vector<uint8_t> rgb;
    rgb.reserve(frame.rgba.size() / 4 * 3);
    // Steps one whole pixel at a time, copying red, green and blue and skipping the fourth byte.
    // This gives the same 3-bytes-per-pixel layout as a still's `pixels`.
    for (size_t i = 0; i < frame.rgba.size(); i += 4) {
        rgb.insert(rgb.end(), frame.rgba.begin() + i, frame.rgba.begin() + i + 3);
    }
    return rgb;
}

// Share of pixels whose colour differs by more than `tolerance` in a channel.
double differingShare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance) {
    size_t differing = 0;
    // `i + 2 < a.size()` visits only complete pixels. `b` must be at least as long as `a`.
    for (size_t i = 0; i + 2 < a.size(); i += 3) {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(int(a[i + c]) - int(b[i + c])) > tolerance) {
                ++differing;
                // A pixel is counted once, however many of its channels differ.
                break;
            }
        }
    }
    // The share is taken over `a`'s pixel count: 4 pixels with 1 differing gives 0.25. An empty
    // `a` divides zero by zero.
    return double(differing) / double(a.size() / 3);
}

}  // namespace

TEST(Stills, AtTheWindowsSizeAStillIsTheFrameWithoutThePanel) {
    thalorin::render::StillImage still;
    Frame frame;
    const auto outcome = ThalorinHarness::run([&] {
        auto options = fixedFrames(4);
        options.afterDraw = [&](ThalorinHarness& app, int f) {
            if (f == 2) {
                // The frame once more without the panel, as the window's draw makes it.
                thalorin::render::Renderer& renderer = app.renderer();
                // Draws into the window's own targets, so the following `readFrame` gets a
                // panel-free picture. The still is taken only after that read, so it cannot
                // disturb the frame being compared.
                renderer.draw(app.frameInputs(), renderer.windowTargets());
                frame = app.readFrame();
                still = app.renderStill(app.getWindowWidth(), app.getWindowHeight());
            }
        };
        return options;
    }());
    ASSERT_EQ(outcome.firstProblem(), "");
    ASSERT_EQ(still.width, frame.width);
    ASSERT_EQ(still.height, frame.height);
    // The window's buffer and the still's target are different formats to the
    // driver, which may round a blended channel the other way.
    EXPECT_EQ(differingShare(still.pixels, rgbOf(frame), 1), 0.0);
    // With a tolerance of 0, fewer than 0.1% of pixels may differ at all.
    EXPECT_LT(differingShare(still.pixels, rgbOf(frame), 0), 0.001);
}

TEST(Stills, TheWindowsNextFramesAreAsWithoutTheStill) {
    // Each call is a complete, separate run, so the two frames differ only in whether a still was
    // taken at frame 2.
    const auto frameAt = [](bool takeStill) {
        Frame frame;
        auto options = fixedFrames(5);
        options.afterDraw = [&](ThalorinHarness& app, int f) {
            if (f == 2 && takeStill) {
                app.renderStill(640, 360);
            }
            // The frame is read two frames after the still, so any state the still left behind
            // would show up in it.
            if (f == 4) {
                frame = app.readFrame();
            }
        };
        const auto outcome = ThalorinHarness::run(options);
        EXPECT_EQ(outcome.firstProblem(), "");
        return frame;
    };
    const Frame plain = frameAt(false);
    const Frame afterStill = frameAt(true);
    ASSERT_FALSE(plain.rgba.empty());
    // Compares whole byte buffers, alpha included, with no tolerance.
    EXPECT_TRUE(plain.rgba == afterStill.rgba);
}

// A still draws through targets of its own: the window keeps its targets,
// the area of their last pre-pass, its lens, its framebuffer and viewport.
TEST(Stills, AStillLeavesTheWindowsTargetsAndLensAsTheyWere) {
    const auto outcome = ThalorinHarness::run([&] {
        auto options = fixedFrames(3);
        options.afterDraw = [&](ThalorinHarness& app, int f) {
            if (f != 1) {
                return;
            }
            const thalorin::render::RenderTargets& window = app.renderer().windowTargets();
            // Re-reads the ids through the same reference, so any target the still replaced would
            // show a new id.
            const auto ids = [&] {
                return std::vector<GLuint>{window.scene.getId(),     window.blurA.getId(),
                                           window.blurB.getId(),     window.normalDepth.getId(),
                                           window.occlusion.getId(), window.gradient.getId()};
            };
            const std::vector<GLuint> before = ids();
            const std::optional<reef::Area> area = window.lastPrePassArea;
            // Without a recorded area, the comparison below would pass trivially as nullopt
            // against nullopt.
            ASSERT_TRUE(area);
            app.renderStill(640, 360);
            EXPECT_EQ(ids(), before);
            // The still is 640x360 while the window is 875x700. Neither the targets' width nor
            // their height may take the still's size.
            EXPECT_EQ(window.width(), 875);
            EXPECT_EQ(window.normalDepth.getHeight(), 700);
            EXPECT_EQ(window.lastPrePassArea, area);
            // The still's aspect, 640/360, differs from the window's 1.25, so this checks that the
            // camera was put back.
            EXPECT_FLOAT_EQ(app.cameraControl().camera().getAspectRatio(), 875.0f / 700.0f);
            GLint framebuffer = -1;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
            // 0 is the default framebuffer, so the still must rebind it when done.
            EXPECT_EQ(framebuffer, 0);
            EXPECT_EQ(reef::gl::getViewport(), reef::Area(0, 0, 875, 700));
        };
        return options;
    }());
    EXPECT_EQ(outcome.firstProblem(), "");
}

TEST(Stills, ALargeStillHasItsSizeAndShowsTheAnemone) {
    thalorin::render::StillImage withModel, withoutModel;
    const auto outcome = ThalorinHarness::run([&] {
        auto options = fixedFrames(3);
        options.antiAliasing = 5;  // multisampled, as the program draws
        options.afterDraw = [&](ThalorinHarness& app, int f) {
            if (f != 2) {
                return;
            }
            withModel = app.renderStill(1920, 1080);
            // Changes the look between the two stills, so the second still, at the same size,
            // shows the scene without model and tentacles.
            thalorin::render::ModelViewOptions& view = app.look().render.view;
            view.viewModel = false;
            view.viewTentacles = false;
            withoutModel = app.renderStill(1920, 1080);
        };
        return options;
    }());
    ASSERT_EQ(outcome.firstProblem(), "");
    ASSERT_EQ(withModel.width, 1920);
    ASSERT_EQ(withModel.height, 1080);
    // RGB without padding: 1920 * 1080 * 3 = 6,220,800 bytes.
    ASSERT_EQ(withModel.pixels.size(), size_t(1920) * 1080 * 3);
    // The anemone fills a good part of the picture at the start view.
    EXPECT_GT(differingShare(withModel.pixels, withoutModel.pixels, 8), 0.05);
}

TEST(Stills, SizesOutsideTheDriversRangeAreRefusedAndTheFramesGoOn) {
    std::vector<std::string> messages;
    const auto outcome = ThalorinHarness::run([&] {
        auto options = fixedFrames(4);
        options.afterDraw = [&](ThalorinHarness& app, int f) {
            if (f != 1) {
                return;
            }
            // Only the lower bounds are fixed, since the maximum comes from the driver.
            const reef::Vec2i largest = app.maxStillSize();
            EXPECT_GE(largest.x, 1920);
            EXPECT_GE(largest.y, 1080);
            // Zero and negative sides, and one pixel past the maximum in each direction.
            const std::vector<std::pair<int, int>> sizes = {
                {0, 10}, {10, 0}, {-5, 10}, {largest.x + 1, 10}, {10, largest.y + 1}};
            for (const auto& [w, h] : sizes) {
                try {
                    app.renderStill(w, h);
                    // Reached only when `renderStill` returned instead of throwing.
                    ADD_FAILURE() << "a still of " << w << "x" << h << " was rendered";
                } catch (const thalorin::render::StillExc& e) {
                    messages.emplace_back(e.what());
                }
            }
        };
        return options;
    }());
    EXPECT_EQ(outcome.firstProblem(), "");
    // All five sizes must be refused, and only the first message's wording is checked. The empty
    // `firstProblem` shows that the frames after the refusals still ran.
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_NE(messages[0].find("0x10 is outside what this driver renders"), std::string::npos)
        << messages[0];
}

TEST(Stills, StillsTooLargeForMemoryAreRefusedNamingOneThatFits) {
    // 8192x8192 took 10.9 GB; 4 GB is the most a still may take.
    std::string message;
    const auto outcome = ThalorinHarness::run([&] {
        auto options = fixedFrames(3);
        options.afterDraw = [&](ThalorinHarness& app, int f) {
            if (f != 1) {
                return;
            }
            try {
                app.renderStill(8192, 8192);
                ADD_FAILURE() << "a still of 8192x8192 was rendered";
            } catch (const thalorin::render::StillExc& e) {
                message = e.what();
            }
        };
        return options;
    }());
    EXPECT_EQ(outcome.firstProblem(), "");
    int side = 0, otherSide = 0;
    // Finds where the suggested size starts, so `sscanf` below can parse from there.
    const std::string::size_type fits = message.find("the largest of its shape that fits is ");
    ASSERT_NE(fits, std::string::npos) << message;
    // `rfind` with position 0 checks that the message starts with this text.
    EXPECT_EQ(message.rfind("a still of 8192x8192 needs about ", 0), 0u) << message;
    // Parses the two numbers of the suggested size. A result of 2 means both were read.
    ASSERT_EQ(std::sscanf(message.c_str() + fits, "the largest of its shape that fits is %dx%d",
                          &side, &otherSide),
              2)
        << message;
    // The request was square, so a suggestion of the same shape is square too, and smaller than
    // 8192.
    EXPECT_EQ(side, otherSide);
    EXPECT_GT(side, 1000);
    EXPECT_LT(side, 8192);
}

namespace {

// Width and height of a PNG file, or 0x0 when it is not one.
std::pair<int, int> pngSize(const std::string& path) {
    png_image image{};
    // The simplified libpng reader needs the version set before it starts.
    image.version = PNG_IMAGE_VERSION;
    // Begin-read reads only the header, so the size is known without decoding any pixels. On
    // failure there is nothing to free.
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return {0, 0};
    }
    png_image_free(&image);
    return {int(image.width), int(image.height)};
}

}  // namespace

TEST(OutputGroup, ScreenshotAndMeshExportSaveIntoTheFolderAndSayWhere) {
    reef::test::TempDir temp;
    // Neither folder exists yet, and the name holds a space, so saving must create both levels.
    const std::string folder = temp.path() + "/made/on demand";
    std::vector<std::string> notices;
    reef::Vec2i windowSize;
    const auto outcome = ThalorinHarness::run([&] {
        auto options = fixedFrames(6);
        options.beforeUpdate = [&](ThalorinHarness& app, int f) {
            thalorin::app::OutputActions& output = *app.output();
            if (f == 1) {
                folderField(app) = folder;  // as typed into "folder"
                // The screenshot is only requested here. The notice read at frame 2 shows it was
                // saved by then.
                output.requestScreenshot();
                // Kept so the PNG's size can be compared to the window's.
                windowSize = app.getWindowSize();
            }
            if (f == 2) {
                // Read before `exportMesh`, so this is the screenshot's notice.
                notices.push_back(output.notice().empty() ? "" : output.notice().front());
                output.exportMesh();
                // Read right after `exportMesh`, so the export's notice appears in the same frame.
                notices.push_back(output.notice().empty() ? "" : output.notice().front());
            }
        };
        return options;
    }());
    ASSERT_EQ(outcome.firstProblem(), "");
    const std::vector<std::string> files = filesIn(folder);
    ASSERT_EQ(files.size(), 2u);
    // The file order from `filesIn` is not relied on, so each file is picked by its extension.
    const std::string& mesh = files[0].find(".glb") != std::string::npos ? files[0] : files[1];
    const std::string& picture = files[0].find(".png") != std::string::npos ? files[0] : files[1];
    EXPECT_EQ(pngSize(picture), std::make_pair(windowSize.x, windowSize.y));
    std::ifstream in(mesh, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    // A binary glTF file starts with the four bytes "glTF".
    EXPECT_EQ(std::string(magic, 4), "glTF");
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0], "Saved screenshot " + picture);
    EXPECT_EQ(notices[1], "Exported mesh " + mesh);
}

// The notice names what stands in the folder's way.
TEST(OutputGroup, AFolderThatCannotBeMadeIsNoticedAndNothingIsWritten) {
    reef::test::TempDir temp;
    const std::string blocker = temp.path() + "/a file";
    // A plain file where a folder is expected, used to block folder creation.
    std::ofstream(blocker) << "not a folder";
    const struct {
        const char* name;
        std::string folder;
        std::string why;
    } cases[] = {
        {"below a file", blocker + "/inside", blocker + " is a file, not a folder"},
        {"a file", blocker, blocker + " is a file, not a folder"},
        {"a device", "/dev/null", "/dev/null is a device, not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> notices;
        const auto outcome = ThalorinHarness::run([&] {
            auto options = fixedFrames(4);
            options.beforeUpdate = [&](ThalorinHarness& app, int f) {
                thalorin::app::OutputActions& output = *app.output();
                if (f == 1) {
                    folderField(app) = c.folder;
                    output.requestScreenshot();
                    output.exportMesh();
                    // Read after both calls in frame 1, this is the mesh export's notice. The
                    // screenshot's failure is only noticed at frame 2.
                    notices.push_back(output.notice().empty() ? "" : output.notice().front());
                }
                if (f == 2) {
                    notices.push_back(output.notice().empty() ? "" : output.notice().front());
                }
            };
            return options;
        }());
        ASSERT_EQ(outcome.firstProblem(), "");
        // The order is mesh first, screenshot second, because of when each notice is read.
        EXPECT_EQ(notices, (std::vector<std::string>{"Could not export the mesh: " + c.why,
                                                     "Could not save the screenshot: " + c.why}));
        // Only the blocker remains in the temp folder, so no folder or file was created, even
        // partly.
        EXPECT_EQ(filesIn(temp.path()), std::vector<std::string>{blocker});
    }
}

// Clicks faster than the clock's seconds: every one gets a file of its own,
// none replaces another, and the names of one second sort in click order.
// "~" in the folder is the home folder.
TEST(OutputGroup, QuickScreenshotsEachGetAFileThatSortsInOrder) {
    reef::test::TempDir temp;
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    // Points HOME at the temp folder so "~/shots" resolves inside it.
    setenv("HOME", temp.path().c_str(), 1);
    const std::string folder = temp.path() + "/shots";
    const auto outcome = ThalorinHarness::run([&] {
        auto options = fixedFrames(4);
        options.beforeUpdate = [&](ThalorinHarness& app, int f) {
            thalorin::app::OutputActions& output = *app.output();
            if (f == 1) {
                folderField(app) = "~/shots";
                // Fifteen requests in one frame and five in the next should give exactly 20
                // distinct files.
                for (int click = 0; click < 15; ++click) {
                    output.requestScreenshot();
                }
            }
            if (f == 2) {
                for (int click = 0; click < 5; ++click) {
                    output.requestScreenshot();
                }
            }
        };
        return options;
    }());
    // HOME is restored before any ASSERT can return from the test, and unset again if it had no
    // value.
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
    ASSERT_EQ(outcome.firstProblem(), "");
    const std::vector<std::string> files = filesIn(folder);
    ASSERT_EQ(files.size(), 20u);
    // Within one second, in name order: -002, -003, ... ascending.
    std::map<std::string, std::vector<int>> numbersBySecond;
    // The length of the name up to the per-second number, measured on a sample name of the same
    // form.
    const size_t stamp = std::strlen("thalorin-2026-12-12-234501");
    for (const std::string& file : files) {
        const std::string name = boost::filesystem::path(file).stem().string();
        // Names no longer than the stamp have no number and are skipped.
        if (name.size() > stamp) {
            // `stamp + 1` skips the separator, so a name ending in "-003" records 3 under its
            // second.
            numbersBySecond[name.substr(0, stamp)].push_back(std::stoi(name.substr(stamp + 1)));
        }
    }
    for (const auto& [second, numbers] : numbersBySecond) {
        SCOPED_TRACE(second);
        // `filesIn` lists names in sorted order, so their numbers must ascend within each second.
        EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    }
}

// "Export mesh" in a window narrower than the start size and --export of the
// same preset colour every vertex alike: the colours come from the gradient's
// stops, not from a strip as wide as some window. The stops change colour
// sharply, where a strip of fewer texels would read other colours.
TEST(OutputGroup, ThePanelAndTheCommandLineExportTheSameColours) {
    reef::test::TempDir temp;
    const std::string preset = temp.path() + "/sharp.json";
    // The blue and green stops sit only 0.01 apart, which a coarse lookup would blend or skip.
    std::ofstream(preset) << R"({"format": "thalorin-preset", "version": 1, "values": {},
        "gradient": [{"color": [1, 0, 0], "start": 0}, {"color": [0, 0, 1], "start": 0.3},
                     {"color": [0, 1, 0], "start": 0.31}, {"color": [1, 1, 1], "start": 1}]})";
    const std::string folder = temp.path() + "/panel";
    const auto outcome = ThalorinHarness::run([&] {
        auto options = fixedFrames(3);
        options.beforeUpdate = [&](ThalorinHarness& app, int f) {
            if (f == 1) {
                // Resized before the preset is loaded and the mesh exported, so the export happens
                // at the narrow size.
                app.resizeWindow(333, 280);
                ASSERT_TRUE(app.presetsAndUndo()->load(preset));
                folderField(app) = folder;
            }
            if (f == 2) {
                // Confirms that the resize took effect, otherwise the test would not exercise a
                // narrow window.
                ASSERT_NE(app.getWindowWidth(), 875);
                app.output()->exportMesh();
            }
        };
        return options;
    }());
    ASSERT_EQ(outcome.firstProblem(), "");
    const std::vector<std::string> panelFiles = filesIn(folder);
    ASSERT_EQ(panelFiles.size(), 1u);

    const std::string commandLineFile = temp.path() + "/command-line.glb";
    std::vector<std::string> args = {"thalorin", "--export", commandLineFile, "--preset", preset};
    std::vector<char*> argv;
    for (std::string& arg : args) {
        // `data()` gives the writable `char*` that argv needs. The pointers stay valid while
        // `args` lives.
        argv.push_back(arg.data());
    }
    thalorin::app::StartOptions options;
    std::ostringstream output, errors;
    // An optional holding 0 means the command line did the export and asks for exit code 0. The
    // error stream is printed if it did not.
    EXPECT_EQ(
        thalorin::app::handleCommandLine(int(argv.size()), argv.data(), options, output, errors),
        std::optional<int>(0))
        << errors.str();

    thalorin::test::MeshFileContents panel, commandLine;
    ASSERT_EQ(thalorin::test::readMeshFile(panelFiles[0], panel), "");
    ASSERT_EQ(thalorin::test::readMeshFile(commandLineFile, commandLine), "");
    // One colour per vertex, so the colours can be compared index by index.
    ASSERT_EQ(panel.colors.size(), panel.positions.size());
    ASSERT_EQ(commandLine.colors.size(), panel.colors.size());
    for (size_t i = 0; i < panel.colors.size(); ++i) {
        ASSERT_EQ(panel.colors[i], commandLine.colors[i]) << "vertex " << i;
    }
    // Both end stops, red and white, must appear, so the colours span the gradient instead of one
    // flat value.
    EXPECT_NE(std::count(panel.colors.begin(), panel.colors.end(), reef::Color(1, 0, 0)), 0);
    EXPECT_NE(std::count(panel.colors.begin(), panel.colors.end(), reef::Color(1, 1, 1)), 0);
}
