#pragma once
// Pictures the program saves, as PNG: 8-bit RGB or RGBA, no time or text
// chunks, so the same pixels always give the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace thalorin::io {

// `pixels`: width * height * channels bytes, top row first; 3 channels are
// RGB, 4 RGBA with straight (not premultiplied) alpha. Throws
// std::invalid_argument when the sizes do not match, std::runtime_error when
// the encoder fails (too large for PNG, out of memory).
std::string encodePng(int width, int height, const std::vector<uint8_t>& pixels, int channels = 3);

// Encodes and writes atomically; throws FileWriteExc ("path: reason") when
// the encoder or the writing fails.
void writePngFile(const std::string& path, int width, int height,
                  const std::vector<uint8_t>& pixels, int channels = 3);

}  // namespace thalorin::io
