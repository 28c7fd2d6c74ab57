// The command line's limits on the time a sequence of stills reaches and on
// each number: refused with one line and exit code 2, before anything is
// rendered.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What the command line makes of `words` (the program's name first): its
// exit code, or none when the program goes on, with what it wrote.
struct Outcome {
    std::optional<int> exitCode;
    StartOptions options;
    std::string errors;
};

Outcome commandLine(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    Outcome outcome;
    std::ostringstream output, errors;
    outcome.exitCode = handleCommandLine(static_cast<int>(argv.size()), argv.data(),
                                         outcome.options, output, errors);
    outcome.errors = errors.str();
    return outcome;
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

}  // namespace
