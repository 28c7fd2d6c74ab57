// The memory a still takes and the largest one that fits: no GL needed.

#include "render/StillBudget.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace thalorin::test {
namespace {

TEST(StillBudget, BytesPerPixelCountEveryTarget) {
    const struct {
        const char* name;
        int windowSamples, occlusionSamples, channels;
        uint64_t bytes;
    } cases[] = {
        // Still 4 x (4 + 4) + 4, scene 4 + 4, occlusion 4 x (8 + 4) + 8,
        // normal-depth 8 + 4, read back 9.
        {"the window's 4 samples", 4, 4, 3, 36 + 8 + 56 + 12 + 9},
        // Still 4 + 4, scene 4 + 4, occlusion and normal-depth 8 + 4 each, read back 9.
        {"no multisampling", 0, 0, 3, 8 + 8 + 24 + 9},
        // RGBA read back, turned over and encoded: 12.
        {"transparent", 4, 4, 4, 36 + 8 + 56 + 12 + 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(render::stillBytesPerPixel(c.windowSamples, c.occlusionSamples, c.channels),
                  c.bytes);
    }
}

TEST(StillBudget, LargestStillKeepsTheShapeAndFits) {
    const struct {
        const char* name;
        int width, height;
        uint64_t allowed;
        int fitsWidth, fitsHeight;
    } cases[] = {
        // 4e9 / 165 = 24242424 pixels, 4923.66 a side.
        {"8192 square in 4 GB", 8192, 8192, 4000000000, 4923, 4923},
        // The same pixels at 16:9: a scale of 0.4103.
        {"16000x9000 in 4 GB", 16000, 9000, 4000000000, 6564, 3692},
        {"already fits", 1920, 1080, 4000000000, 1920, 1080},
        {"not one pixel", 100, 100, 100, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const reef::Vec2i fits = render::largestStillWithin(c.width, c.height, 165, c.allowed);
        EXPECT_EQ(fits.x, c.fitsWidth);
        EXPECT_EQ(fits.y, c.fitsHeight);
        EXPECT_LE(uint64_t(fits.x) * uint64_t(fits.y) * 165, c.allowed);
    }
}

// Ends the process with 0 when, 1 GB of address space past what it uses, the
// allowance is at most half of that (and not nothing).
void allowanceUnderAnAddressSpaceLimit() {
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    statm >> pages;
    const uint64_t pageSize = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    const rlimit limit{pages * pageSize + (1ull << 30), RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
    const uint64_t allowed = render::stillMemoryAllowance();
    std::exit(allowed <= (1ull << 29) && allowed > (1ull << 28) ? 0 : 1);
}

TEST(StillBudget, AllowanceHeedsTheBudgetAndTheAddressSpaceLimit) {
    EXPECT_LE(render::stillMemoryAllowance(), render::kStillMemoryBudget);
    EXPECT_GT(render::stillMemoryAllowance(), 0u);
    // In a child: 1 GB of address space beyond what it uses leaves at most half of that.
    EXPECT_EXIT(allowanceUnderAnAddressSpaceLimit(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace thalorin::test
