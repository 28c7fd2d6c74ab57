#pragma once
// How much memory a still takes, and how large one may be. With a software
// rasteriser every target lives in main memory, several samples to a pixel,
// so a large still can take more than the machine has. Estimates count
// the targets and the copies read back, not the driver's own working memory.

#include <cstdint>

#include "framework/math/Vector.h"

namespace thalorin::render {

// At most this much for the targets of one still, whatever the machine has.
constexpr uint64_t kStillMemoryBudget = 4000000000;  // 4 GB

// Bytes one pixel of a still holds at once: the still's own target at the
// window's samples (colour, depth and the resolved colour), the targets made
// for the still (render/RenderTargets.h: the scene's colour and depth, the
// occlusion target at its samples and the single-sampled normal-depth target,
// both RGBA16F), and the picture read back, turned the right way up and
// encoded, at `channels` bytes a pixel (3, or 4 for a transparent still).
uint64_t stillBytesPerPixel(int windowSamples, int occlusionSamples, int channels);

// What a still may take now: the budget above, half the physical memory, and
// half of what the address-space limit (ulimit -v) leaves, whichever is least.
uint64_t stillMemoryAllowance();

// The largest still of the aspect of width x height within `allowedBytes`,
// at `bytesPerPixel`; 0x0 when not even one pixel fits.
reef::Vec2i largestStillWithin(int width, int height, uint64_t bytesPerPixel,
                               uint64_t allowedBytes);

}  // namespace thalorin::render
