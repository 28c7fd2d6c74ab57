#pragma once
// Reading GL state back in GL tests: texels, pixels and texture parameters.

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <vector>

#include "framework/gl/Texture.h"

namespace reef::test {

// Level 0 of the texture in `format` (GL_RGBA, GL_RGB, GL_LUMINANCE...), 8-bit.
// Leaves the texture bound to its target on the active unit.
std::vector<uint8_t> readTexels(const gl::Texture& texture, GLenum format, int channels);

// RGBA of one pixel of the bound read framebuffer (y = 0 is the bottom row).
std::array<uint8_t, 4> readPixel(int x, int y);

// Level 0's parameter and the texture's own; both leave the texture bound.
GLint texLevelParameter(const gl::Texture& texture, GLenum parameter);
GLint texParameter(const gl::Texture& texture, GLenum parameter);

}  // namespace reef::test
