// Recording the real program's window: the key R starts and ends it, the
// video holds the frames as drawn without the panel and the overlays, one a
// frame at the clock's times, and Escape or closing the window while
// recording still writes both files before the program ends.

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/SessionRecorder.h"
#include "tests/support/GltfPoser.h"
#include "tests/support/TestImages.h"
#include "tests/support/ThalorinHarness.h"
#include "tests/support/VideoPlayback.h"

namespace {

std::vector<uint8_t> rgbOf(const Frame& frame) {
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i < frame.rgba.size(); i += 4) {
        rgb.insert(rgb.end(), frame.rgba.begin() + long(i), frame.rgba.begin() + long(i) + 3);
    }
    return rgb;
}

// Share of the pixels of the rectangle x0..x1, y0..y1 (rows from the top) of
// two RGB pictures `width` wide whose colours differ by more than `tolerance`
// in a channel.
double differingShare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width,
                      int x0, int y0, int x1, int y1, int tolerance) {
    size_t differing = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const size_t i = (size_t(y) * width + x) * 3;
            for (size_t c = 0; c < 3; ++c) {
                if (std::abs(int(a[i + c]) - int(b[i + c])) > tolerance) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return double(differing) / double((x1 - x0) * (y1 - y0));
}

// The decoded video keeps the padded column of an odd width: the picture
// `width` wide from it.
std::vector<uint8_t> cropped(const std::vector<uint8_t>& rgb, int fromWidth, int width,
                             int height) {
    std::vector<uint8_t> out;
    for (int y = 0; y < height; ++y) {
        out.insert(out.end(), rgb.begin() + long(size_t(y) * fromWidth * 3),
                   rgb.begin() + long(size_t(y) * fromWidth * 3 + size_t(width) * 3));
    }
    return out;
}

}  // namespace

// R at frame 2 and again at frame 10: frames 2 to 9 are recorded, 1/60 s
// apart on the fixed clock, into a video of 30 frames a second: ticks 0 to 4,
// every other frame. The video's third frame, at 2/30 s, is frame 5 or 6 as
// recorded (which, the rounding of 1.5 ticks decides): the frame without the
// panel and the recording's mark (the still of that frame), and differs from
// the window's picture where those are. The animation holds every frame.
TEST(SessionRecorder, TheVideoHoldsTheSceneAsDrawnFrameByFrame) {
    reef::test::TempDir temp;
    const std::string folder = temp.path() + "/recordings";
    thalorin::render::StillImage still5, still6;
    Frame drawn;
    reef::Rectf panel;
    bool markShown = false;
    int recordedDraws = 0;
    const auto outcome = ThalorinHarness::run([&] {
        ThalorinHarness::Options options;
        options.fixedClock = true;
        options.frames = 16;
        options.beforeUpdate = [&](ThalorinHarness& app, int f) {
            if (f == 1) {
                folderField(app) = folder;
            }
            if (f == 2 || f == 10) {
                app.pressKey('r', 'r');
            }
        };
        options.afterUpdate = [&](ThalorinHarness& app, int f) {
            if (f == 5 || f == 6) {
                (f == 5 ? still5 : still6) =
                    app.renderStill(app.getWindowWidth(), app.getWindowHeight());
            }
        };
        options.afterDraw = [&](ThalorinHarness& app, int f) {
            recordedDraws += app.recorder()->isRecording() ? 1 : 0;
            if (f == 6) {
                drawn = app.readFrame();
                markShown = app.recorder()->elapsedText() == "REC 0:00";
                const auto rows = app.params()->drawnRows();
                panel = rows.front().bounds;
                for (const auto& row : rows) {
                    panel = reef::Rectf(
                        std::min(panel.x1, row.bounds.x1), std::min(panel.y1, row.bounds.y1),
                        std::max(panel.x2, row.bounds.x2), std::max(panel.y2, row.bounds.y2));
                }
            }
        };
        return options;
    }());
    ASSERT_EQ(outcome.firstProblem(), "");
    EXPECT_EQ(recordedDraws, 8);
    EXPECT_TRUE(markShown);

    const std::vector<std::string> files = filesIn(folder);
    ASSERT_EQ(files.size(), 2u);
    const std::string& glb = files[0];
    const std::string& mp4 = files[1];
    EXPECT_EQ(mp4.substr(mp4.size() - 4), ".mp4");
    EXPECT_EQ(glb, mp4.substr(0, mp4.size() - 4) + ".glb");

    const thalorin::test::Playback video = thalorin::test::play(mp4);
    EXPECT_EQ(video.codec, "h264");
    ASSERT_EQ(video.times.size(), 5u);
    for (size_t k = 0; k < video.times.size(); ++k) {
        EXPECT_NEAR(video.times[k], k / 30.0, 1e-4) << k;
    }
    EXPECT_EQ(thalorin::test::GltfPoser(glb).keyTimes("sway").size(), 8u);

    const int w = still6.width;
    const int h = still6.height;
    ASSERT_EQ(drawn.width, w);
    ASSERT_GE(video.width, w);
    const std::vector<uint8_t> recorded = cropped(video.frames[2], video.width, w, h);
    const thalorin::render::StillImage& still =
        differingShare(recorded, still5.pixels, w, 0, 0, w, h, 24) <
                differingShare(recorded, still6.pixels, w, 0, 0, w, h, 24)
            ? still5
            : still6;
    const std::vector<uint8_t> window = rgbOf(drawn);
    // H.264 at its quality setting moves a colour by a few levels, more on
    // sharp edges: the same picture differs in well under 1 % of the pixels
    // by more than 24.
    EXPECT_LT(differingShare(recorded, still.pixels, w, 0, 0, w, h, 24), 0.01);
    const int x0 = std::max(0, int(panel.x1)), x1 = std::min(w, int(panel.x2));
    const int y0 = std::max(0, int(panel.y1)), y1 = std::min(h, int(panel.y2));
    ASSERT_GT(x1 - x0, 50);
    ASSERT_GT(y1 - y0, 50);
    EXPECT_LT(differingShare(recorded, still.pixels, w, x0, y0, x1, y1, 24), 0.01);
    EXPECT_GT(differingShare(recorded, window, w, x0, y0, x1, y1, 24), 0.1);
    // The mark sits in the top right corner.
    EXPECT_LT(differingShare(recorded, still.pixels, w, w - 150, 0, w, 60, 24), 0.01);
    EXPECT_GT(differingShare(recorded, window, w, w - 150, 0, w, 60, 24), 0.01);
}

// Escape or closing the window while recording: both files are written
// before the program ends, with every frame drawn while it recorded: the
// animation a sample of each, the video at 30 frames a second a frame every
// other one of the clock's 1/60 s.
TEST(SessionRecorder, QuittingWhileRecordingWritesBothFiles) {
    using Kind = reef::platform::Message::Kind;
    const struct {
        const char* name;
        bool closeWindow;
    } cases[] = {{"Escape", false}, {"closing the window", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reef::test::TempDir temp;
        const std::string folder = temp.path() + "/recordings";
        int recordedDraws = 0;
        const auto outcome = ThalorinHarness::run([&] {
            ThalorinHarness::Options options;
            options.fixedClock = true;
            options.beforeUpdate = [&](ThalorinHarness& app, int f) {
                if (f == 1) {
                    folderField(app) = folder;
                }
                if (f == 2) {
                    app.pressKey('r', 'r');
                }
                if (f == 7 && c.closeWindow) {
                    app.send(app.messageFor(Kind::CloseRequested));
                } else if (f == 7) {
                    app.pressKey(reef::app::KeyEvent::KEY_ESCAPE, 27);
                }
            };
            // A frame drawn after the quit shows the frame before it once
            // more: without an update of its own, it is no frame of the
            // recording.
            options.afterUpdate = [&](ThalorinHarness& app, int) {
                recordedDraws += app.recorder()->isRecording() ? 1 : 0;
            };
            return options;
        }());
        ASSERT_EQ(outcome.firstProblem(), "");
        ASSERT_GT(recordedDraws, 0);
        const std::vector<std::string> files = filesIn(folder);
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(thalorin::test::play(files[1]).times.size(),
                  size_t(1 + std::lround((recordedDraws - 1) / 2.0)));
        EXPECT_EQ(thalorin::test::GltfPoser(files[0]).keyTimes("sway").size(),
                  size_t(recordedDraws));
    }
}
