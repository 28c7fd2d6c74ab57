// The command line's limits on the time a sequence of stills reaches and on
// each number: refused with one line and exit code 2, before anything is
// rendered.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What the command line makes of `words` (the program's name first): its
// exit code, or none when the program goes on, with what it wrote.
struct Outcome {
    std::optional<int> exitCode;
    thalorin::app::StartOptions options;
    std::string errors;
};

Outcome commandLine(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    Outcome outcome;
    std::ostringstream output, errors;
    outcome.exitCode = thalorin::app::handleCommandLine(static_cast<int>(argv.size()), argv.data(),
                                                        outcome.options, output, errors);
    outcome.errors = errors.str();
    return outcome;
}

// Command lines the program refuses, each with the one line it gives.
struct Refusal {
    const char* name;
    std::vector<std::string> arguments;
    std::string error;
};

void expectEachRefused(const std::vector<Refusal>& refusals) {
    for (const Refusal& c : refusals) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> words = {"thalorin"};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        const Outcome outcome = commandLine(words);
        EXPECT_EQ(outcome.exitCode, std::optional<int>(2));
        EXPECT_EQ(outcome.errors, c.error);
    }
}

TEST(CommandLineLimits, SequenceEndsWithinTheHour) {
    const std::string pattern = testing::TempDir() + "f-%04d.png";
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* error;  // empty when the sequence is accepted
    } cases[] = {
        {"five frames at 0.001 per second: the fifth at 4000 s",
         {"--frames", "5", "--fps", "0.001"},
         "thalorin: --fps: the last of 5 frames would be at 4000 s, past 3600 s (see thalorin "
         "--help)\n"},
        {"the last frame half a second late",
         {"--time", "3599.5", "--frames", "31", "--fps", "30"},
         "thalorin: --fps: the last of 31 frames would be at 3601 s, past 3600 s (see thalorin "
         "--help)\n"},
        {"the last frame at 3600 s", {"--time", "3599", "--frames", "31", "--fps", "30"}, ""},
        {"one frame at 3600 s at any rate",
         {"--time", "3600", "--frames", "1", "--fps", "0.001"},
         ""},
        {"settled past the hour",
         {"--settle", "2", "--time", "3599", "--frames", "1"},
         "thalorin: --settle: the first picture would be at 3601 s, past 3600 s (see thalorin "
         "--help)\n"},
        {"a settled sequence ending past the hour",
         {"--settle", "1", "--time", "3598", "--frames", "61", "--fps", "30"},
         "thalorin: --fps: the last of 61 frames would be at 3601 s, past 3600 s (see thalorin "
         "--help)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> words = {"thalorin", "--render", pattern};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        const Outcome outcome = commandLine(words);
        EXPECT_EQ(outcome.errors, c.error);
        if (*c.error != '\0') {
            EXPECT_EQ(outcome.exitCode, std::optional<int>(2));
        } else {
            EXPECT_EQ(outcome.exitCode, std::nullopt);
            EXPECT_TRUE(outcome.options.render.has_value());
        }
    }
}

// The simulation runs --settle seconds before --time starts counting: the
// job renders from their sum. Without a picture or a mesh to make, it is
// refused.
TEST(CommandLineLimits, SettlingStartsThePicturesLater) {
    const std::string picture = testing::TempDir() + "settled.png";
    const struct {
        std::vector<std::string> arguments;
        double time;
    } cases[] = {
        {{"--settle", "2"}, 2.0},
        {{"--settle", "1.5", "--time", "0.25"}, 1.75},
        {{"--time", "0.25"}, 0.25},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words = {"thalorin", "--render", picture};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        const Outcome outcome = commandLine(words);
        EXPECT_EQ(outcome.exitCode, std::nullopt) << outcome.errors;
        ASSERT_TRUE(outcome.options.render.has_value());
        EXPECT_EQ(outcome.options.render->time, c.time);
    }
    const Outcome alone = commandLine({"thalorin", "--settle", "2"});
    EXPECT_EQ(alone.exitCode, std::optional<int>(2));
    EXPECT_EQ(alone.errors,
              "thalorin: --settle: needs --export or --render (see thalorin --help)\n");
}

// --frame asks the render job to frame the model; without --render there is
// nothing to frame, and the program says so before a window opens.
TEST(CommandLineLimits, FrameGoesWithRender) {
    const std::string picture = testing::TempDir() + "still.png";
    const struct {
        const char* name;
        std::vector<std::string> words;
        bool frame;
    } cases[] = {
        {"with --frame", {"thalorin", "--render", picture, "--frame"}, true},
        {"without", {"thalorin", "--render", picture}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = commandLine(c.words);
        EXPECT_EQ(outcome.exitCode, std::nullopt) << outcome.errors;
        EXPECT_EQ(outcome.options.frameModel, c.frame);
    }
    const Outcome alone = commandLine({"thalorin", "--frame"});
    EXPECT_EQ(alone.exitCode, std::optional<int>(2));
    EXPECT_EQ(alone.errors, "thalorin: --frame requires --render (see thalorin --help)\n");
}

TEST(CommandLineLimits, RangesAreNamedAsTheyAreWritten) {
    const std::string picture = testing::TempDir() + "still.png";
    const std::string pattern = testing::TempDir() + "f-%04d.png";
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* error;
    } cases[] = {
        {"a time past the hour",
         {"--time", "5000"},
         "thalorin: --time: Value 5000 not in range 0 to 3600 (see thalorin --help)\n"},
        {"a negative time as typed",
         {"--time", "-0.50"},
         "thalorin: --time: Value -0.50 not in range 0 to 3600 (see thalorin --help)\n"},
        {"a negative settling time",
         {"--settle", "-1"},
         "thalorin: --settle: Value -1 not in range 0 to 3600 (see thalorin --help)\n"},
        {"no frames",
         {"--frames", "0"},
         "thalorin: --frames: Value 0 not in range 1 to 100000 (see thalorin --help)\n"},
        {"too fast a rate",
         {"--frames", "2", "--fps", "2000"},
         "thalorin: --fps: Value 2000 not in range 0.001 to 1000 (see thalorin --help)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> words = {"thalorin", "--render",
                                          c.arguments[0] == "--frames" ? pattern : picture};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        const Outcome outcome = commandLine(words);
        EXPECT_EQ(outcome.exitCode, std::optional<int>(2));
        EXPECT_EQ(outcome.errors, c.error);
    }
}

// A size is WIDTHxHEIGHT of at least one pixel a side; a large one is left
// to the render job, which asks the driver how large it renders, unless no
// driver could: GL names sizes in int.
TEST(CommandLineLimits, SizesSayWhatIsWrongWithThem) {
    const std::string picture = testing::TempDir() + "still.png";
    const struct {
        const char* size;
        const char* error;  // empty when the size goes to the render job
        int width, height;
    } cases[] = {
        {"1920x1080", "", 1920, 1080},
        {"1234567x1", "", 1234567, 1},  // seven digits: the driver says if it is too wide
        {"0002147483647x0001", "", 2147483647, 1},
        {"2147483648x1",
         "thalorin: --size: 2147483648x1 is too large: no driver renders a side of more than "
         "2147483647 pixels\n",
         0, 0},
        {"1x99999999999999999999",
         "thalorin: --size: 1x99999999999999999999 is too large: no driver renders a side of "
         "more than 2147483647 pixels\n",
         0, 0},
        {"0x5", "thalorin: --size: 0x5 has no pixels; both sides must be at least 1\n", 0, 0},
        {"1920", "thalorin: --size: \"1920\" is not WIDTHxHEIGHT, such as 1920x1080\n", 0, 0},
        {"-5x5", "thalorin: --size: \"-5x5\" is not WIDTHxHEIGHT, such as 1920x1080\n", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const Outcome outcome = commandLine({"thalorin", "--render", picture, "--size", c.size});
        EXPECT_EQ(outcome.errors, c.error);
        if (*c.error != '\0') {
            EXPECT_EQ(outcome.exitCode, std::optional<int>(2));
        } else {
            EXPECT_EQ(outcome.exitCode, std::nullopt);
            ASSERT_TRUE(outcome.options.render.has_value());
            EXPECT_EQ(outcome.options.render->width, c.width);
            EXPECT_EQ(outcome.options.render->height, c.height);
        }
    }
}

// An animation spans more than 0 and at most 600 seconds, ends within the
// hour, takes at most 100000 samples (as many as a sequence's frames), and is
// written as glTF; --fps goes with a sequence or an animation.
TEST(CommandLineLimits, AnimationsAreRefusedWithTheReason) {
    const std::string animation = testing::TempDir() + "sway.glb";
    const std::string ply = testing::TempDir() + "sway.ply";
    expectEachRefused({
        {"no time",
         {"--export", animation, "--duration", "0"},
         "thalorin: --duration: an animation needs more than 0 seconds, up to 600 (see thalorin "
         "--help)\n"},
        {"a negative time",
         {"--export", animation, "--duration", "-1"},
         "thalorin: --duration: Value -1 not in range 0 to 600 (see thalorin --help)\n"},
        {"past ten minutes",
         {"--export", animation, "--duration", "600.5"},
         "thalorin: --duration: Value 600.5 not in range 0 to 600 (see thalorin --help)\n"},
        {"not a plain decimal",
         {"--export", animation, "--duration", "1e1"},
         "thalorin: --duration: \"1e1\" is not a plain decimal number (see thalorin --help)\n"},
        {"no rate",
         {"--export", animation, "--duration", "10", "--fps", "0"},
         "thalorin: --fps: Value 0 not in range 0.001 to 1000 (see thalorin --help)\n"},
        {"600 s at 200 per second: 120001 samples",
         {"--export", animation, "--duration", "600", "--fps", "200"},
         "thalorin: --fps: 120001 samples over 600 s are more than 100000 (see thalorin "
         "--help)\n"},
        {"ending past the hour",
         {"--export", animation, "--duration", "10", "--time", "3595"},
         "thalorin: --duration: the animation would end at 3605 s, past 3600 s (see thalorin "
         "--help)\n"},
        {"without --export",
         {"--duration", "10"},
         "thalorin: --duration requires --export (see thalorin --help)\n"},
        {"a rate without a sequence or an animation",
         {"--export", animation, "--fps", "24"},
         "thalorin: --fps requires --frames or --duration (see thalorin --help)\n"},
        {"as PLY",
         {"--export", ply, "--duration", "10"},
         "thalorin: " + ply +
             ": an animation is written as glTF (.glb or .gltf); PLY and OBJ hold one pose\n"},
    });
}

// A loop blends more than 0 seconds and at most the length it loops (a
// clip's frames / fps, an animation's --duration), of a sequence or an
// animation, and its simulation, B seconds past the end, ends within the hour.
TEST(CommandLineLimits, LoopsFitTheirClipOrAnimation) {
    const std::string pattern = testing::TempDir() + "loop-%03d.png";
    const std::string still = testing::TempDir() + "loop.png";
    const std::string animation = testing::TempDir() + "loop.glb";
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        std::string error;  // empty when accepted
        double loop;        // as the render job is asked for it
    } cases[] = {
        {"half of a 1 s clip",
         {"--render", pattern, "--frames", "10", "--fps", "10", "--loop", "0.5"},
         "",
         0.5},
        {"the whole clip",
         {"--render", pattern, "--frames", "10", "--fps", "10", "--loop", "1"},
         "",
         1},
        {"no loop", {"--render", pattern, "--frames", "10", "--fps", "10"}, "", 0},
        {"longer than the clip",
         {"--render", pattern, "--frames", "10", "--fps", "10", "--loop", "1.5"},
         "thalorin: --loop: 1.5 s is longer than the clip's 1 s (see thalorin --help)\n",
         0},
        {"longer than the animation",
         {"--export", animation, "--duration", "0.25", "--loop", "0.3"},
         "thalorin: --loop: 0.3 s is longer than the animation's 0.25 s (see thalorin --help)\n",
         0},
        {"nothing to blend",
         {"--render", pattern, "--frames", "10", "--loop", "0"},
         "thalorin: --loop: a loop blends more than 0 seconds (see thalorin --help)\n",
         0},
        {"negative",
         {"--render", pattern, "--frames", "10", "--loop", "-1"},
         "thalorin: --loop: Value -1 not in range 0 to 3600 (see thalorin --help)\n",
         0},
        {"not a plain decimal",
         {"--render", pattern, "--frames", "10", "--loop", "1e-1"},
         "thalorin: --loop: \"1e-1\" is not a plain decimal number (see thalorin --help)\n",
         0},
        {"a still",
         {"--render", still, "--loop", "0.5"},
         "thalorin: --loop requires --frames or --duration (see thalorin --help)\n",
         0},
        {"a mesh at one time",
         {"--export", animation, "--loop", "0.5"},
         "thalorin: --loop requires --frames or --duration (see thalorin --help)\n",
         0},
        {"without anything to loop",
         {"--loop", "0.5"},
         "thalorin: --loop requires --frames or --duration (see thalorin --help)\n",
         0},
        // The last frame at 3599.9 s, the tail's simulation to 3601.
        {"the tail past the hour",
         {"--render", pattern, "--time", "3599", "--frames", "10", "--fps", "10", "--loop", "1"},
         "thalorin: --loop: the simulation would run to 3601 s, past 3600 s (see thalorin "
         "--help)\n",
         0},
        {"an animation's tail past the hour",
         {"--export", animation, "--time", "3590", "--duration", "10", "--loop", "0.5"},
         "thalorin: --loop: the simulation would run to 3600.5 s, past 3600 s (see thalorin "
         "--help)\n",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> words = {"thalorin"};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        const Outcome outcome = commandLine(words);
        EXPECT_EQ(outcome.errors, c.error);
        if (!c.error.empty()) {
            EXPECT_EQ(outcome.exitCode, std::optional<int>(2));
            continue;
        }
        EXPECT_EQ(outcome.exitCode, std::nullopt);
        ASSERT_TRUE(outcome.options.render.has_value());
        EXPECT_EQ(outcome.options.render->loop, c.loop);
    }
}

// --units names one of three units and goes with --export.
TEST(CommandLineLimits, UnitsAreRefusedWithTheReason) {
    const std::string mesh = testing::TempDir() + "units.obj";
    expectEachRefused({
        {"an unknown unit",
         {"--export", mesh, "--units", "mm"},
         "thalorin: --units: \"mm\" is not a unit: use m, cm or model (see thalorin --help)\n"},
        {"a unit in capitals",
         {"--export", mesh, "--units", "M"},
         "thalorin: --units: \"M\" is not a unit: use m, cm or model (see thalorin --help)\n"},
        {"no unit",
         {"--export", mesh, "--units", ""},
         "thalorin: --units: \"\" is not a unit: use m, cm or model (see thalorin --help)\n"},
        {"without --export",
         {"--units", "m"},
         "thalorin: --units requires --export (see thalorin --help)\n"},
    });
}

// 770 tentacles (300, 200, 150 and 120 on the four lines): a sample of their
// 21 rings and tips takes 770 (21 (12 + 16) + 12) bytes, 18001 of them (600 s
// at 30 a second) 8.3e9 bytes, 7929 MiB before the meshes.
TEST(CommandLineLimits, AnimationPastAGibibyteIsRefusedBeforeItSteps) {
    const std::string animation = testing::TempDir() + "crowded.glb";
    const std::string crowded = testing::TempDir() + "crowded.json";
    std::ofstream(crowded) << R"({"format": "thalorin-preset",
                                  "values": {"Hair in line": 300, "tentacle contacts": false}})";
    const Outcome outcome =
        commandLine({"thalorin", "--export", animation, "--duration", "600", "--preset", crowded});
    EXPECT_EQ(outcome.exitCode, std::optional<int>(2));
    std::smatch match;
    ASSERT_TRUE(std::regex_match(
        outcome.errors, match,
        std::regex("thalorin: .*crowded.glb: 18001 samples of 770 tentacles would take "
                   "([0-9]+) MB, past 1024 MB; lower --duration or --fps\n")))
        << outcome.errors;
    EXPECT_GE(std::stoi(match[1]), 7929);
    EXPECT_LT(std::stoi(match[1]), 7929 * 1.02);
}

// A GIF's frames wait on disk until its palette is made: a clip whose frames
// would not fit there is refused before anything is drawn. 100000 frames of
// 10000x10000 take 3e13 bytes, more than any test machine's disk.
TEST(CommandLineLimits, AGifThatWouldFillTheDiskIsRefusedBeforeItStarts) {
    const std::string clip = testing::TempDir() + "huge.gif";
    const Outcome outcome =
        commandLine({"thalorin", "--render", clip, "--frames", "100000", "--size", "10000x10000"});
    EXPECT_EQ(outcome.exitCode, std::optional<int>(2));
    EXPECT_TRUE(std::regex_match(
        outcome.errors,
        std::regex("thalorin: cannot write .*huge.gif: its 100000 frames wait in a 30000.0 GB "
                   "scratch file beside it until its palette is made, and the disk has [0-9.]+ "
                   "GB free\n")))
        << outcome.errors;
    // The same clip as MP4 keeps no frames: it goes on to the render job.
    EXPECT_EQ(commandLine({"thalorin", "--render", testing::TempDir() + "huge.mp4", "--frames",
                           "100000", "--size", "10000x10000"})
                  .exitCode,
              std::nullopt);
}

}  // namespace
