#pragma once
// A clip as a player reads it, through libav: its codec, size and length,
// and each frame's time and RGB pixels.

#include <cstdint>
#include <string>
#include <vector>

namespace thalorin::test {

struct Playback {
    std::string error;  // why the file could not be opened; empty when it was
    std::string codec;
    int width = 0;
    int height = 0;
    double duration = 0;
    std::vector<double> times;  // seconds, in the order decoded
    std::vector<std::vector<uint8_t>> frames;  // RGB, rows top first
};

Playback play(const std::string& path);

}  // namespace thalorin::test
