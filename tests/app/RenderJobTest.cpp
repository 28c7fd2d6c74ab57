// Frame names of a rendered sequence: the pattern's one counter becomes the
// frame number, "%%" a percent sign; anything else is refused with a reason.

#include <gtest/gtest.h>

#include "app/RenderJob.h"

// A width narrower than the number keeps every digit, so 12345 under %02d gives "f-12345.png";
// "%%" becomes one percent sign beside the counter.
TEST(FramePattern, TheCounterBecomesTheFrameNumber) {
    const struct {
        const char* pattern;
        int number;
        const char* path;
    } cases[] = {
        {"frames/f-%04d.png", 7, "frames/f-0007.png"},
        {"f%d.png", 123, "f123.png"},
        {"f-%02d.png", 12345, "f-12345.png"},
        {"100%%-%03d.png", 5, "100%-005.png"},
        {"%d", 1, "1"},
    };
    for (const auto& c : cases) {
        // An empty string means the pattern is accepted, so framePath is only checked on patterns
        // the check lets through.
        EXPECT_EQ(thalorin::app::framePatternError(c.pattern), "") << c.pattern;
        EXPECT_EQ(thalorin::app::framePath(c.pattern, c.number), c.path) << c.pattern;
    }
}

// A "%%" pair alone counts as no counter; a width without a leading zero, "%00d", a trailing "%"
// and any conversion but d are all malformed counters.
TEST(FramePattern, PatternsWithoutExactlyOneCounterAreRefused) {
    const struct {
        const char* pattern;
        const char* reason;
    } cases[] = {
        {"still.png", "no frame counter"},
        {"100%%.png", "no frame counter"},
        {"a%d-%d.png", "more than one frame counter"},
        {"f-%s.png", "a counter is %d or %0Nd"},
        {"f-%4d.png", "a counter is %d or %0Nd"},
        {"f-%00d.png", "a counter is %d or %0Nd"},
        {"f-%", "a counter is %d or %0Nd"},
        {"f-%n.png", "a counter is %d or %0Nd"},
    };
    for (const auto& c : cases) {
        // The reason only has to appear somewhere in the error text, not match it whole.
        EXPECT_NE(thalorin::app::framePatternError(c.pattern).find(c.reason), std::string::npos)
            << c.pattern << ": " << thalorin::app::framePatternError(c.pattern);
    }
}
