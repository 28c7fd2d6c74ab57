/*
 * Checks a header's size before either decoder allocates pixels, writing the refusal into the
 * caller's buffer. The 8192 side limit is not enough alone: 8192x2048 is exactly 16,777,216 pixels
 * and passes, while 8192x2049 is refused.
 */
#include "framework/image/ImageDecoders.h"

#include <cstdio>

namespace reef::decoders {

bool imageSizeAllowed(uint32_t width, uint32_t height, char* message, size_t messageSize) {
    if (width == 0 || height == 0) {
        std::snprintf(message, messageSize, "the image has no pixels (%ux%u)", width, height);
        return false;
    }
    if (width > kMaxImageSide || height > kMaxImageSide ||
        static_cast<uint64_t>(width) * height > kMaxImagePixels) {
        std::snprintf(message, messageSize,
                      "%ux%u pixels is above the limit of %u a side and 4096x4096 in all", width,
                      height, kMaxImageSide);
        return false;
    }
    return true;
}

}  // namespace reef::decoders
