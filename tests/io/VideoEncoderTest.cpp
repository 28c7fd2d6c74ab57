// Clips of made-up frames, read back through libav as a player reads them:
// each frame at its own time and in its order, the padding and the
// transparency as the header says, and the file whole or not there.

#include "io/VideoEncoder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <boost/filesystem.hpp>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "io/AtomicFile.h"
#include "tests/support/PeakMemory.h"
#include "tests/support/VideoPlayback.h"

namespace {

namespace fs = boost::filesystem;
using thalorin::io::VideoEffort;
using thalorin::io::VideoEncoder;
using thalorin::io::VideoFormat;
using thalorin::io::VideoPacing;
using thalorin::test::play;
using thalorin::test::Playback;

// A grey frame with a white bar 4 rows high at rows 4k to 4k + 3: each frame
// of a clip is told from the others by where its bar is.
std::vector<uint8_t> barFrame(int width, int height, int k) {
    std::vector<uint8_t> rgb(size_t(width) * height * 3, 64);
    for (int y = 4 * k; y < 4 * k + 4 && y < height; ++y) {
        std::fill_n(rgb.begin() + size_t(y) * width * 3, size_t(width) * 3, uint8_t(255));
    }
    return rgb;
}

// The mean of the red channel along row y.
double rowMean(const std::vector<uint8_t>& rgb, int width, int y) {
    double sum = 0;
    for (int x = 0; x < width; ++x) {
        sum += rgb[(size_t(y) * width + x) * 3];
    }
    return sum / width;
}

// The row whose mean is brightest: where the bar came out.
int brightestRow(const std::vector<uint8_t>& rgb, int width, int height) {
    int best = 0;
    for (int y = 1; y < height; ++y) {
        if (rowMean(rgb, width, y) > rowMean(rgb, width, best)) {
            best = y;
        }
    }
    return best;
}

class VideoEncoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / fs::unique_path("thalorin-clips-%%%%%%%%");
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    // The folder's names in order, so that a left-over temporary file shows.
    std::string listing() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        std::string text;
        for (const std::string& name : names) {
            text += name + " ";
        }
        return text;
    }
    fs::path dir_;
};

const struct {
    const char* name;
    VideoFormat format;
    const char* file;
    const char* codec;
} kClips[] = {
    {"MP4", VideoFormat::Mp4, "clip.mp4", "h264"},
    {"WebM", VideoFormat::WebM, "clip.webm", "vp9"},
    {"GIF", VideoFormat::Gif, "clip.gif", "gif"},
};

// Frames at uneven times, as a live recording hands them over: each keeps its
// own time to the tick of 1 / fps, one on the tick of the frame before is left
// out, and the clip ends a tick after the last. Paced at every tick, a tick
// without a frame of its own shows the one before again.
TEST_F(VideoEncoderTest, EachFrameAtItsOwnTimeAndInItsOrder) {
    constexpr int kWidth = 64, kHeight = 48;
    // At 20 frames a second the ticks are 0.05 s: 0.16 s is 0.15 s's tick.
    const struct {
        double seconds;
        bool kept;
    } handed[] = {{0.0, true}, {0.1, true}, {0.15, true}, {0.16, false}, {0.4, true}};
    const struct {
        const char* name;
        VideoPacing pacing;
        // The time of each frame in the clip, and which frame kept it shows.
        std::vector<double> times;
        std::vector<int> shown;
    } pacings[] = {
        {"as timed", VideoPacing::AsTimed, {0.0, 0.1, 0.15, 0.4}, {0, 1, 2, 3}},
        {"every tick",
         VideoPacing::EveryTick,
         {0.0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4},
         {0, 0, 1, 2, 2, 2, 2, 2, 3}},
    };
    for (const auto& pacing : pacings) {
        for (const auto& c : kClips) {
            SCOPED_TRACE(std::string(pacing.name) + ", " + c.name);
            {
                VideoEncoder encoder(path(c.file), c.format, kWidth, kHeight, 20,
                                     VideoEffort::Thorough, pacing.pacing);
                int k = 0;
                for (const auto& frame : handed) {
                    const std::vector<uint8_t> rgb = barFrame(kWidth, kHeight, k);
                    EXPECT_EQ(encoder.addFrame(rgb.data(), 3, frame.seconds), frame.kept)
                        << frame.seconds << " s";
                    k += frame.kept ? 1 : 0;
                }
                EXPECT_EQ(encoder.frameCount(), int(pacing.times.size()));
                encoder.finish();
            }
            const Playback clip = play(path(c.file));
            EXPECT_EQ(clip.codec, c.codec);
            EXPECT_EQ(clip.width, kWidth);
            EXPECT_EQ(clip.height, kHeight);
            // 0.4 s and one tick.
            EXPECT_NEAR(clip.duration, 0.45, 1e-3);
            ASSERT_EQ(clip.times.size(), pacing.times.size());
            for (size_t k = 0; k < pacing.times.size(); ++k) {
                SCOPED_TRACE(k);
                // WebM keeps milliseconds, GIF hundredths.
                EXPECT_NEAR(clip.times[k] - clip.times[0], pacing.times[k], 1e-3);
                // The bar of frame k spans rows 4k to 4k + 3.
                const int row = brightestRow(clip.frames[k], clip.width, clip.height);
                EXPECT_GE(row, 4 * pacing.shown[k]);
                EXPECT_LE(row, 4 * pacing.shown[k] + 3);
            }
        }
    }
}

// The same frames make the same bytes, in every format.
TEST_F(VideoEncoderTest, TheSameFramesMakeTheSameBytes) {
    const auto bytes = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const auto& c : kClips) {
        SCOPED_TRACE(c.name);
        std::string made[2];
        for (std::string& clip : made) {
            {
                VideoEncoder encoder(path(c.file), c.format, 48, 32, 20);
                for (int k = 0; k < 4; ++k) {
                    const std::vector<uint8_t> rgb = barFrame(48, 32, k);
                    encoder.addFrame(rgb.data(), 3, k / 20.0);
                }
                encoder.finish();
            }
            clip = bytes(path(c.file));
        }
        EXPECT_FALSE(made[0].empty());
        EXPECT_TRUE(made[0] == made[1]);
    }
}

// H.264 gets even sides by the last column and row drawn twice, not black;
// the others keep odd sides. RGBA is drawn over black: half transparent is half
// as bright.
TEST_F(VideoEncoderTest, OddSidesAndTransparency) {
    constexpr int kWidth = 33, kHeight = 17;
    const struct {
        const char* name;
        VideoFormat format;
        const char* file;
        int width, height;
    } cases[] = {
        {"MP4", VideoFormat::Mp4, "odd.mp4", 34, 18},
        {"WebM", VideoFormat::WebM, "odd.webm", 33, 17},
        {"GIF", VideoFormat::Gif, "odd.gif", 33, 17},
    };
    // Opaque white frames, then a half transparent orange one.
    const std::vector<uint8_t> white(size_t(kWidth) * kHeight * 4, 255);
    std::vector<uint8_t> orange(size_t(kWidth) * kHeight * 4);
    for (size_t i = 0; i < orange.size(); i += 4) {
        orange[i] = 240, orange[i + 1] = 120, orange[i + 2] = 0, orange[i + 3] = 128;
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            VideoEncoder encoder(path(c.file), c.format, kWidth, kHeight, 10);
            EXPECT_EQ(encoder.encodedWidth(), c.width);
            EXPECT_EQ(encoder.encodedHeight(), c.height);
            encoder.addFrame(white.data(), 4, 0.0);
            encoder.addFrame(white.data(), 4, 0.1);
            encoder.addFrame(orange.data(), 4, 0.2);
            encoder.finish();
        }
        const Playback clip = play(path(c.file));
        ASSERT_EQ(clip.frames.size(), 3u);
        EXPECT_EQ(clip.width, c.width);
        EXPECT_EQ(clip.height, c.height);
        // The bottom-right pixel is padding in the MP4; video range and the
        // codec's loss: within 6 of 255 is white, black would be 0.
        const std::vector<uint8_t>& first = clip.frames[0];
        const size_t corner = (size_t(clip.height) * clip.width - 1) * 3;
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_GE(first[corner + channel], 249) << "channel " << channel;
        }
        // 240 * 128 / 255 = 120.5, 120 * 128 / 255 = 60.2; GIF's palette and
        // yuv420p both keep flat colours within a few steps.
        const std::vector<uint8_t>& last = clip.frames[2];
        const size_t middle = (size_t(clip.height / 2) * clip.width + clip.width / 2) * 3;
        EXPECT_NEAR(last[middle], 120, 6);
        EXPECT_NEAR(last[middle + 1], 60, 6);
        EXPECT_NEAR(last[middle + 2], 0, 6);
    }
}

// The file is there whole once finished, and never before: an unfinished
// clip leaves nothing, not even its temporary file, and an older file of the
// same name as it was until the new one replaces it.
TEST_F(VideoEncoderTest, WholeOrNotAtAll) {
    const std::vector<uint8_t> rgb = barFrame(32, 32, 1);
    for (const auto& c : kClips) {
        SCOPED_TRACE(c.name);
        const std::string target = path(c.file);
        std::ofstream(target) << "older";
        {
            VideoEncoder encoder(target, c.format, 32, 32, 30);
            encoder.addFrame(rgb.data(), 3, 0.0);
            encoder.addFrame(rgb.data(), 3, 0.5);
            EXPECT_NE(listing().find(".thalorin-"), std::string::npos) << listing();
        }
        EXPECT_EQ(listing(), std::string(c.file) + " ");
        std::ifstream older(target);
        std::string text;
        older >> text;
        EXPECT_EQ(text, "older");

        {
            VideoEncoder encoder(target, c.format, 32, 32, 30);
            encoder.addFrame(rgb.data(), 3, 0.0);
            encoder.finish();
        }
        EXPECT_EQ(listing(), std::string(c.file) + " ");
        EXPECT_EQ(play(target).frames.size(), 1u);
        fs::remove(target);
    }
}

TEST_F(VideoEncoderTest, RefusedClips) {
    const struct {
        const char* name;
        std::string path;
        const char* message;
    } cases[] = {
        {"no such folder", path("no/such/clip.mp4"), "No such file or directory"},
        {"a folder", path(""), "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            VideoEncoder encoder(c.path, VideoFormat::Mp4, 32, 32, 30);
            ADD_FAILURE() << "no error";
        } catch (const thalorin::io::FileWriteExc& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // libav's own words say why, without the addresses of its objects.
    try {
        VideoEncoder encoder(path("wide.webm"), VideoFormat::WebM, 70000, 2, 30);
        ADD_FAILURE() << "no error";
    } catch (const thalorin::io::VideoExc& e) {
        EXPECT_EQ(std::string(e.what()).find("@ 0x"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("libvpx-vp9: "), std::string::npos) << e.what();
    }
    // A clip of no frames is no clip, and leaves no file.
    {
        VideoEncoder encoder(path("empty.webm"), VideoFormat::WebM, 32, 32, 30);
        EXPECT_THROW(encoder.finish(), thalorin::io::VideoExc);
    }
    EXPECT_EQ(listing(), "");
}

// A GIF counts its delays in hundredths of a second, and browsers play one
// hundredth as ten: every delay is two hundredths or more, and they add up to
// the clip's length. Faster rates are refused.
TEST_F(VideoEncoderTest, GifDelaysAreTwoHundredthsOrMoreAndSumRight) {
    constexpr int kFrames = 12;
    const std::vector<uint8_t> rgb = barFrame(16, 16, 0);
    for (const double fps : {50.0, 40.0, 30.0, 24.0}) {
        SCOPED_TRACE(fps);
        {
            VideoEncoder encoder(path("rate.gif"), VideoFormat::Gif, 16, 16, fps);
            for (int k = 0; k < kFrames; ++k) {
                ASSERT_TRUE(encoder.addFrame(rgb.data(), 3, k / fps));
            }
            encoder.finish();
        }
        const Playback clip = play(path("rate.gif"));
        ASSERT_EQ(clip.times.size(), size_t(kFrames));
        for (size_t k = 1; k < clip.times.size(); ++k) {
            EXPECT_GE(clip.times[k] - clip.times[k - 1], 0.02 - 1e-9) << "frame " << k;
        }
        EXPECT_GE(clip.duration - clip.times.back(), 0.02 - 1e-9);
        // The delays are whole hundredths: the sum is the length to one.
        EXPECT_NEAR(clip.duration, kFrames / fps, 0.005 + 1e-9);
    }
    for (const double fps : {51.0, 60.0, 100.0}) {
        SCOPED_TRACE(fps);
        try {
            VideoEncoder encoder(path("fast.gif"), VideoFormat::Gif, 16, 16, fps);
            ADD_FAILURE() << "no error";
        } catch (const thalorin::io::VideoExc& e) {
            EXPECT_NE(std::string(e.what()).find("a GIF keeps at most 50 frames a second"),
                      std::string::npos)
                << e.what();
        }
    }
    EXPECT_EQ(listing(), "rate.gif ");
}

// A GIF's frames wait on disk, not in memory, until its palette is made:
// the peak grows by far less than the frames' size. Measured in a child
// process, whose peak is its own.
TEST_F(VideoEncoderTest, AGifsMemoryStaysFlatInItsLength) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine: the peak is not "
                    "the program's own";
#endif
    constexpr int kWidth = 640, kHeight = 480, kFrames = 150;
    constexpr double kFramesMb = double(kWidth) * kHeight * 3 * kFrames / (1 << 20);  // 132
    const pid_t child = fork();
    if (child == 0) {
        std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
        int exitCode = 0;
        try {
            VideoEncoder encoder(path("long.gif"), VideoFormat::Gif, kWidth, kHeight, 25);
            thalorin::test::resetPeakResident();
            const long before = thalorin::test::peakResidentKb();
            for (int k = 0; k < kFrames; ++k) {
                // Frames that differ everywhere, so that none is kept as a copy.
                for (size_t i = 0; i < rgb.size(); ++i) {
                    rgb[i] = uint8_t(i * 7 + size_t(k) * 13);
                }
                encoder.addFrame(rgb.data(), 3, k / 25.0);
            }
            encoder.finish();
            const double grewMb = double(thalorin::test::peakResidentKb() - before) / 1024;
            exitCode = grewMb < kFramesMb / 4 ? 0 : 1;
            if (exitCode != 0) {
                std::fprintf(stderr, "the peak grew by %.0f MB for %.0f MB of frames\n", grewMb,
                             kFramesMb);
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            exitCode = 2;
        }
        std::fflush(stderr);
        _exit(exitCode);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(play(path("long.gif")).frames.size(), size_t(kFrames));
}

// A clip is looked at again when it is complete, as a file written whole is:
// what took the target's name meanwhile is refused or followed, never replaced
// by the clip.
TEST_F(VideoEncoderTest, ATargetChangedWhileTheClipIsMadeIsLookedAtAgain) {
    const std::vector<uint8_t> rgb = barFrame(16, 16, 0);
    const struct {
        const char* name;
        std::function<void(const std::string& target)> change;
        const char* message;  // empty: the clip is written through the link
    } cases[] = {
        {"a FIFO", [](const std::string& t) { mkfifo(t.c_str(), 0600); }, "not a regular file"},
        {"a folder", [](const std::string& t) { fs::create_directory(t); }, "Is a directory"},
        {"a link to a device", [](const std::string& t) { fs::create_symlink("/dev/null", t); },
         "not a regular file"},
        {"a link to a file beside it",
         [this](const std::string& t) {
             std::ofstream(path("linked.mp4")) << "older";
             fs::create_symlink("linked.mp4", t);
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = path("clip.mp4");
        {
            VideoEncoder encoder(target, VideoFormat::Mp4, 16, 16, 30);
            encoder.addFrame(rgb.data(), 3, 0.0);
            c.change(target);
            if (*c.message != '\0') {
                try {
                    encoder.finish();
                    ADD_FAILURE() << "no error";
                } catch (const thalorin::io::FileWriteExc& e) {
                    EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
                }
            } else {
                encoder.finish();
            }
        }
        if (*c.message == '\0') {
            EXPECT_TRUE(fs::is_symlink(target));
            EXPECT_EQ(play(path("linked.mp4")).frames.size(), 1u);
        }
        EXPECT_EQ(listing().find(".thalorin-"), std::string::npos) << listing();
        fs::remove_all(target);
        fs::remove(path("linked.mp4"));
    }
}

TEST(VideoFormats, ByExtension) {
    const struct {
        const char* path;
        std::optional<VideoFormat> format;
    } cases[] = {
        {"a.mp4", VideoFormat::Mp4},   {"dir.x/A.MP4", VideoFormat::Mp4},
        {"a.webm", VideoFormat::WebM}, {"a.GiF", VideoFormat::Gif},
        {"a.png", std::nullopt},       {"mp4", std::nullopt},
        {"a.mp4.part", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(thalorin::io::videoFormatForPath(c.path), c.format);
    }
    for (const VideoFormat format : {VideoFormat::Mp4, VideoFormat::WebM, VideoFormat::Gif}) {
        EXPECT_EQ(thalorin::io::missingVideoSupport(format), "")
            << "this machine's libav lacks " << thalorin::io::videoFormatName(format);
    }
}

}  // namespace
