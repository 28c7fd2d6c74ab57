// The progress line on a clock the test moves: nothing within the quiet
// time, then plain lines at most a second apart off a terminal, one line
// rewritten at most ten times a second on one, and the last state at the end.

#include "app/ProgressLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

const struct {
    const char* name;
    bool terminal;
    double quiet;
    std::vector<double> updates;  // the clock at each update, from 0
    const char* shown;
} cases[] = {
    {"work within its quiet time shows nothing", false, 1.0, {0.2, 0.5, 0.9}, ""},
    // Due at 1.2 and 2.3; 1.7 and 2.9 come less than a second after a line.
    {"a line a second off a terminal",
     false,
     1.0,
     {0.5, 1.2, 1.7, 2.3, 2.9},
     "at 1.2\nat 2.3\ndone\n"},
    // Due at 1.0 and 1.15; 1.05 comes 0.05 s after a line.
    {"one line rewritten on a terminal",
     true,
     1.0,
     {0.5, 1.0, 1.05, 1.15},
     "\rat 1.0\033[K\rat 1.1\033[K\rdone\033[K\n"},
    // A sequence's frames: the first shows at once, the last always.
    {"no quiet time", false, 0.0, {0.0, 0.5, 1.0}, "at 0.0\nat 1.0\ndone\n"},
};

TEST(ProgressLine, ShowsLongWorkOnly) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double now = 0;
        std::ostringstream out;
        thalorin::app::ProgressLine line(out, c.terminal, c.quiet, [&now] { return now; });
        for (double t : c.updates) {
            now = t;
            if (line.due()) {
                char text[32];
                std::snprintf(text, sizeof text, "at %.1f", t);
                line.show(text);
            }
        }
        line.finish("done");
        EXPECT_EQ(out.str(), c.shown);
    }
}

TEST(ProgressLine, Texts) {
    EXPECT_EQ(thalorin::app::steppingText(3599, 0.456), "Stepping to 3599.0 s: 45 %");
    EXPECT_EQ(thalorin::app::steppingText(2, 1.2), "Stepping to 2.0 s: 100 %");
    // 12 of 120 in 4 s: 3 a second, 108 left take 36 s.
    EXPECT_EQ(thalorin::app::countText("sample", 12, 120, 4.0),
              "sample 12 of 120, 3.0 samples/s, 36 s left");
}

}  // namespace
