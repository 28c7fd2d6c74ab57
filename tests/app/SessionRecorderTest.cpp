// The recorder fed made-up frames of a real model, as the window hands them
// over (rows bottom first), and its files read back: the video as a player
// reads it, the animation through our own glTF reader. No GL: the read-back
// itself is the GL tests' (SessionRecorderGLTest.cpp).

#include "app/SessionRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <ctime>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/AnemoneModel.h"
#include "tests/support/GltfPoser.h"
#include "tests/support/VideoPlayback.h"

namespace {

namespace fs = boost::filesystem;
using thalorin::model::AnemoneModel;

constexpr int kWidth = 33;  // odd: the video pads it to 34
constexpr int kHeight = 41;

// A grey frame with a white bar at rows 4k to 4k + 3 from the top, handed
// over bottom row first as glReadPixels reads it.
std::vector<uint8_t> barFrame(int k, int width = kWidth, int height = kHeight) {
    std::vector<uint8_t> rgb(size_t(width) * height * 3, 64);
    for (int y = 4 * k; y < 4 * k + 4 && y < height; ++y) {
        const int bottomUp = height - 1 - y;
        std::fill_n(rgb.begin() + size_t(bottomUp) * width * 3, size_t(width) * 3, uint8_t(255));
    }
    return rgb;
}

// The row whose red channel is brightest on average: where the bar came out.
int brightestRow(const std::vector<uint8_t>& rgb, int width, int height) {
    const auto mean = [&](int y) {
        double sum = 0;
        for (int x = 0; x < width; ++x) {
            sum += rgb[(size_t(y) * width + x) * 3];
        }
        return sum / width;
    };
    int best = 0;
    for (int y = 1; y < height; ++y) {
        if (mean(y) > mean(best)) {
            best = y;
        }
    }
    return best;
}

class SessionRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / fs::unique_path("thalorin-recordings-%%%%%%%%");
        fs::create_directories(dir_);
        model_->rebuild(look_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    thalorin::app::SessionRecorder::Hooks hooks() {
        thalorin::app::SessionRecorder::Hooks hooks;
        hooks.folder = [this] { return folder_; };
        hooks.notify = [this](const std::string& line) { notices_.push_back(line); };
        return hooks;
    }
    // The model moved on to `time`, and its frame handed over.
    void frameAt(thalorin::app::SessionRecorder& recorder, double time, int k, int width = kWidth,
                 int height = kHeight) {
        model_->update(float(time));
        recorder.addFrame(*model_, thalorin::model::GradientSettings(), time, width, height,
                          barFrame(k, width, height));
    }
    // The folder's names in order, so that a left-over temporary file shows.
    std::set<std::string> listing() const {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    std::string lastNotice() const { return notices_.empty() ? "" : notices_.back(); }

    fs::path dir_;
    std::string folder_ = "";
    std::unique_ptr<AnemoneModel> model_ = std::make_unique<AnemoneModel>();
    thalorin::model::AnemoneSettings look_;
    std::vector<std::string> notices_;

    void useTempFolder() { folder_ = dir_.string(); }
};

// Frames at uneven times, as a window paced by a busy machine draws them:
// the video plays at a constant 30 frames a second, right way up, each tick
// showing the first frame whose time rounds to it, or the one before again;
// the animation holds a sample at each frame's own time. Both files share a
// new timestamped name, which the notice gives.
TEST_F(SessionRecorderTest, TheVideoKeepsItsRateAndTheAnimationTheRealTimes) {
    useTempFolder();
    const double start = 1.25;
    // In ticks: 0, 0.3, 1.2, 2.1, 4.8, 6, 6.3, 7.8.
    const std::vector<double> offsets = {0, 0.01, 0.04, 0.07, 0.16, 0.2, 0.21, 0.26};
    // The frame each tick shows.
    const std::vector<int> shown = {0, 2, 3, 3, 3, 4, 5, 5, 7};
    thalorin::app::SessionRecorder recorder(hooks());
    recorder.toggle(*model_, kWidth, kHeight);
    ASSERT_TRUE(recorder.isRecording()) << lastNotice();
    EXPECT_EQ(recorder.elapsedText(), "REC 0:00");
    for (size_t k = 0; k < offsets.size(); ++k) {
        frameAt(recorder, start + offsets[k], int(k));
    }
    recorder.toggle(*model_, kWidth, kHeight);
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(recorder.elapsedText(), "");
    recorder.finishAll();

    const thalorin::app::SessionRecorder::Status status = recorder.status();
    EXPECT_FALSE(status.active);
    EXPECT_EQ(status.frames, int(shown.size()));
    EXPECT_NEAR(status.seconds, 0.26, 1e-9);
    ASSERT_EQ(status.filesWritten.size(), 2u) << lastNotice();
    const std::string mp4 = status.filesWritten[0];
    const std::string glb = status.filesWritten[1];
    const std::string stem = mp4.substr(0, mp4.size() - 4);
    EXPECT_EQ(mp4, stem + ".mp4");
    EXPECT_EQ(glb, stem + ".glb");
    EXPECT_EQ(fs::path(stem).parent_path(), dir_);
    EXPECT_EQ(fs::path(stem).filename().string().rfind("thalorin-20", 0), 0u) << stem;
    EXPECT_EQ(listing(), (std::set<std::string>{fs::path(mp4).filename().string(),
                                                fs::path(glb).filename().string()}));
    EXPECT_EQ(lastNotice(), "Saved recording " + mp4 + " and " + glb + " (9 frames, 0.26 s)");

    const thalorin::test::Playback video = thalorin::test::play(mp4);
    EXPECT_EQ(video.codec, "h264");
    EXPECT_EQ(video.width, 34);
    EXPECT_EQ(video.height, 42);
    ASSERT_EQ(video.times.size(), shown.size());
    for (size_t tick = 0; tick < shown.size(); ++tick) {
        SCOPED_TRACE(tick);
        EXPECT_NEAR(video.times[tick], tick / 30.0, 1e-4);
        const int bar = brightestRow(video.frames[tick], video.width, video.height);
        EXPECT_GE(bar, 4 * shown[tick]);
        EXPECT_LE(bar, 4 * shown[tick] + 3);
    }

    const thalorin::test::GltfPoser animation(glb);
    ASSERT_EQ(animation.error(), "");
    EXPECT_EQ(animation.animationNames(), std::vector<std::string>{"sway"});
    const std::vector<double> keys = animation.keyTimes("sway");
    ASSERT_EQ(keys.size(), offsets.size());
    for (size_t k = 0; k < offsets.size(); ++k) {
        EXPECT_NEAR(keys[k], offsets[k], 1e-6) << k;
    }
}

// What ends a recording before it is asked to: its length, its glb's
// size, a rebuilt model (new tubes at rest, or other counts: the bind pose
// no longer holds) and another window size. The frames before the end are
// written, with a notice of why it ended, and the next recording starts at
// once while the first is still being written.
TEST_F(SessionRecorderTest, LimitsAndChangesEndTheRecording) {
    enum class Change { None, LongerTentacles, MoreTentacles, WindowSize };
    const struct {
        const char* name;
        double seconds;
        double framesThatFit;  // in the glb; 0: no limit on them
        Change change;         // before frame 3
        int frames;
        const char* notice;
    } cases[] = {
        // Frames a tick of the video, 1/30 s, apart: 0 to 3/30 are within 0.11 s.
        {"length", 0.11, 0, Change::None, 4, "Recording stopped at its limit of 0.11 s; saved "},
        {"the glb's size", 300, 5.5, Change::None, 5, " MB it may take; saved "},
        {"a shape value", 300, 0, Change::LongerTentacles, 3,
         "Recording stopped: the shape changed; saved "},
        {"a count", 300, 0, Change::MoreTentacles, 3,
         "Recording stopped: the shape changed; saved "},
        {"the window's size", 300, 0, Change::WindowSize, 3,
         "Recording stopped: the window's size changed; saved "},
    };
    useTempFolder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        notices_.clear();
        model_ = std::make_unique<AnemoneModel>();
        look_ = thalorin::model::AnemoneSettings();
        model_->rebuild(look_);
        thalorin::app::SessionRecorder::Limits limits;
        limits.seconds = c.seconds;
        if (c.framesThatFit > 0) {
            const double none = thalorin::app::SessionRecorder::animationBytes(*model_, 0);
            limits.animationBytes =
                none + c.framesThatFit *
                           (thalorin::app::SessionRecorder::animationBytes(*model_, 1) - none);
        }
        thalorin::app::SessionRecorder recorder(hooks(), limits);
        recorder.toggle(*model_, kWidth, kHeight);
        int width = kWidth;
        for (int k = 0; k < 10 && recorder.isRecording(); ++k) {
            if (k == 3 && c.change == Change::LongerTentacles) {
                look_.tentacles.height += 2;
                model_->rebuild(look_);
            } else if (k == 3 && c.change == Change::MoreTentacles) {
                look_.tentacles.inLine += 1;
                model_->rebuild(look_);
            } else if (k == 3 && c.change == Change::WindowSize) {
                width += 2;
            }
            frameAt(recorder, 2.0 + k / 30.0, k, width);
        }
        EXPECT_FALSE(recorder.isRecording());
        // At once, while the first recording may still be written.
        recorder.toggle(*model_, width, kHeight);
        ASSERT_TRUE(recorder.isRecording()) << lastNotice();
        frameAt(recorder, 3.0, 0, width);
        frameAt(recorder, 3.02, 1, width);
        recorder.toggle(*model_, width, kHeight);
        recorder.finishAll();

        const std::vector<std::string> files = recorder.status().filesWritten;
        ASSERT_EQ(files.size(), 4u) << lastNotice();
        ASSERT_EQ(notices_.size(), 4u)
            << ::testing::PrintToString(notices_);  // two starts, two ends
        EXPECT_NE(notices_[2].find(c.notice), std::string::npos) << notices_[2];
        EXPECT_NE(notices_[2].find(files[0] + " and " + files[1]), std::string::npos);
        EXPECT_EQ(thalorin::test::play(files[0]).times.size(), size_t(c.frames));
        EXPECT_EQ(thalorin::test::GltfPoser(files[1]).keyTimes("sway").size(), size_t(c.frames));
        EXPECT_EQ(thalorin::test::play(files[2]).times.size(), 2u);
        EXPECT_EQ(thalorin::test::GltfPoser(files[3]).keyTimes("sway").size(), 2u);
        EXPECT_EQ(listing().size(), 4u);  // no temporary file left
    }
}

// What writes nothing says so in one line and leaves nothing behind: a
// recording stopped before its first frame, a folder that cannot take the
// video, a folder gone by the time the files are written. The recorder goes
// on: the next recording works.
TEST_F(SessionRecorderTest, NothingHalfWrittenAndTheRecorderGoesOn) {
    useTempFolder();
    thalorin::app::SessionRecorder recorder(hooks());

    recorder.toggle(*model_, kWidth, kHeight);
    recorder.toggle(*model_, kWidth, kHeight);
    recorder.finishAll();
    EXPECT_EQ(lastNotice(), "The recording holds no frame; nothing saved");
    EXPECT_TRUE(listing().empty());

    folder_ = (dir_ / "no such folder").string();
    recorder.toggle(*model_, kWidth, kHeight);
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(lastNotice().rfind("Could not start recording: " + folder_ + "/thalorin-", 0), 0u)
        << lastNotice();
    EXPECT_NE(lastNotice().find(": No such file or directory"), std::string::npos);

    folder_ = (dir_ / "gone").string();
    fs::create_directories(folder_);
    recorder.toggle(*model_, kWidth, kHeight);
    frameAt(recorder, 1.0, 0);
    frameAt(recorder, 1.1, 1);
    fs::remove_all(folder_);
    recorder.toggle(*model_, kWidth, kHeight);
    recorder.finishAll();
    // The video's muxer or the rename finds the folder gone, whichever comes first.
    EXPECT_EQ(lastNotice().rfind("Could not save the recording: ", 0), 0u) << lastNotice();
    EXPECT_NE(lastNotice().find(folder_ + "/thalorin-"), std::string::npos) << lastNotice();
    EXPECT_TRUE(recorder.status().filesWritten.empty());
    EXPECT_TRUE(listing().empty());

    useTempFolder();
    recorder.toggle(*model_, kWidth, kHeight);
    frameAt(recorder, 2.0, 0);
    recorder.toggle(*model_, kWidth, kHeight);
    recorder.finishAll();
    EXPECT_EQ(recorder.status().filesWritten.size(), 2u) << lastNotice();
}

// Files of the same second that are there already stay as they are: the
// recording takes the next name free for both of its files.
TEST_F(SessionRecorderTest, NeverWritesOverAFile) {
    useTempFolder();
    thalorin::app::SessionRecorder recorder(hooks());
    recorder.toggle(*model_, kWidth, kHeight);
    // The names of this second and the next few, taken by others meanwhile.
    std::vector<std::string> taken;
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now - 1; t <= now + 5; ++t) {
        char stamp[64];
        std::tm local{};
        localtime_r(&t, &local);
        std::strftime(stamp, sizeof stamp, "thalorin-%Y-%m-%d-%H%M%S", &local);
        taken.push_back((dir_ / (std::string(stamp) + ".glb")).string());
        std::ofstream(taken.back()) << "someone else's";
    }
    frameAt(recorder, 1.0, 0);
    frameAt(recorder, 1.1, 1);
    recorder.toggle(*model_, kWidth, kHeight);
    recorder.finishAll();
    const std::vector<std::string> files = recorder.status().filesWritten;
    ASSERT_EQ(files.size(), 2u) << lastNotice();
    EXPECT_EQ(files[0].substr(0, files[0].size() - 4), files[1].substr(0, files[1].size() - 4));
    EXPECT_EQ(files[1].substr(files[1].size() - 8), "-002.glb") << files[1];
    for (const std::string& path : taken) {
        std::ifstream in(path);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "someone else's") << path;
    }
}

}  // namespace
