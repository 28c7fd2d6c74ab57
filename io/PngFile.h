#pragma once
// Pictures the program saves, as PNG: 8-bit RGB, no time or text chunks, so
// the same pixels always give the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace thalorin::io {

// `rgb`: width * height * 3 bytes, top row first. Throws std::invalid_argument
// when the sizes do not match, std::runtime_error when the encoder fails (too
// large for PNG, out of memory).
std::string encodePng(int width, int height, const std::vector<uint8_t>& rgb);

// Encodes and writes atomically; throws FileWriteExc ("path: reason") when
// the encoder or the writing fails.
void writePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);

}  // namespace thalorin::io
