#pragma once
// A still: the frame drawn off-screen at a size of its own (render/Stills.cpp).

#include <cstdint>
#include <vector>

#include "framework/Exception.h"

namespace thalorin::render {

// A picture of the frame: 8-bit RGB, or RGBA with straight alpha when its
// background is transparent (StillOptions); rows top first.
struct StillImage {
    int width = 0;
    int height = 0;
    int channels = 3;
    std::vector<uint8_t> pixels;
};

// Why a still could not be rendered, in one line.
class StillExc : public reef::Exception {
public:
    using reef::Exception::Exception;
};

}  // namespace thalorin::render
