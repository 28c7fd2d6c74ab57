/*
 * Estimates a still's memory per pixel from the targets it makes and the copies read back, and
 * bounds it by a fixed budget, physical memory and the address-space limit. checkStillSize
 * multiplies the per-pixel bytes by the pixels, compares the result with the allowance, and asks
 * largestStillWithin for the size it names when the still does not fit.
 */
#include "render/StillBudget.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace thalorin::render {

namespace {

// Colour (RGBA8 or RGBA16F) and 24-bit depth, each sample held on its own, and
// the single-sampled texture a multisampled target resolves into.
uint64_t targetBytes(int samples, uint64_t colourBytes, bool resolvedDepthTexture) {
    constexpr uint64_t kDepthBytes = 4;
    if (samples <= 0) {
        return colourBytes + kDepthBytes;
    }
    // Four RGBA16F samples: 4 * (8 + 4) + 8 = 56 bytes, plus 4 when the depth is resolved too.
    return static_cast<uint64_t>(samples) * (colourBytes + kDepthBytes) + colourBytes +
           (resolvedDepthTexture ? kDepthBytes : 0);
}

uint64_t addressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    // The first field of statm is the total program size in pages; an unreadable file leaves 0.
    statm >> pages;
    return pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

uint64_t stillBytesPerPixel(int windowSamples, int occlusionSamples, int channels) {
    constexpr uint64_t kRgba8 = 4;
    constexpr uint64_t kRgba16f = 8;
    // As read, turned over, encoded (at most).
    const uint64_t readBack = 3 * static_cast<uint64_t>(std::max(channels, 0));
    const uint64_t still = targetBytes(windowSamples, kRgba8, false);
    const uint64_t scene = targetBytes(0, kRgba8, false);
    const uint64_t occlusion = targetBytes(occlusionSamples, kRgba16f, false);
    const uint64_t normalDepth = targetBytes(0, kRgba16f, false);
    // At 4 window samples, 4 occlusion samples and 3 channels: 36 + 8 + 56 + 12 + 9 = 121 bytes.
    return still + scene + occlusion + normalDepth + readBack;
}

uint64_t stillMemoryAllowance() {
    uint64_t allowed = kStillMemoryBudget;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0) {
        allowed = std::min(allowed, static_cast<uint64_t>(pages) * pageSize / 2);
    }
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const uint64_t inUse = addressSpaceInUse();
        // Use already past the limit leaves nothing, and the allowance drops to 0.
        const uint64_t left = limit.rlim_cur > inUse ? limit.rlim_cur - inUse : 0;
        allowed = std::min(allowed, left / 2);
    }
    return allowed;
}

reef::Vec2i largestStillWithin(int width, int height, uint64_t bytesPerPixel,
                               uint64_t allowedBytes) {
    if (width < 1 || height < 1 || bytesPerPixel == 0) {
        return reef::Vec2i(0, 0);
    }
    // At 10000 x 5000, 121 bytes a pixel and 4 GB: 33057851 pixels, scale about 0.813, giving 8131
    // x 4065.
    const double pixels = static_cast<double>(allowedBytes / bytesPerPixel);
    const double scale = std::sqrt(pixels / (static_cast<double>(width) * height));
    int w = std::min(width, static_cast<int>(std::floor(width * scale)));
    int h = std::min(height, static_cast<int>(std::floor(height * scale)));
    // Rounding of the square root may leave one row too many.
    while (w > 0 && h > 0 && static_cast<uint64_t>(w) * h * bytesPerPixel > allowedBytes) {
        w = static_cast<int>(std::floor(w * 0.999));
        h = static_cast<int>(std::floor(h * 0.999));
    }
    return w > 0 && h > 0 ? reef::Vec2i(w, h) : reef::Vec2i(0, 0);
}

}  // namespace thalorin::render
