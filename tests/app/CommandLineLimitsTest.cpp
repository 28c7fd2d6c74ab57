// The command line's limits on the time a sequence of stills reaches: refused
// with one line and exit code 2, before anything is rendered.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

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
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        StartOptions options;
        std::ostringstream output, errors;
        const std::optional<int> exitCode =
            handleCommandLine(static_cast<int>(argv.size()), argv.data(), options, output, errors);
        EXPECT_EQ(errors.str(), c.error);
        if (*c.error != '\0') {
            EXPECT_EQ(exitCode, std::optional<int>(2));
        } else {
            EXPECT_EQ(exitCode, std::nullopt);
            EXPECT_TRUE(options.render.has_value());
        }
    }
}

}  // namespace
