/*
 * Reads GL objects back for test checks: level 0 of a texture, one pixel of the read framebuffer,
 * and texture parameters. The texture readers bind the texture to its own target on the active
 * unit and leave it bound; the two image readers set GL_PACK_ALIGNMENT to 1 and leave it there, so
 * rows arrive tightly packed.
 */
#include "tests/support/GlTestUtil.h"

namespace reef::test {

std::vector<uint8_t> readTexels(const gl::Texture& texture, GLenum format, int channels) {
    // Sized for tightly packed rows, so channels must match the component count of format: a 2 x 2
    // texture read as GL_RGBA needs 4 channels, 16 bytes.
    std::vector<uint8_t> texels(static_cast<size_t>(texture.getWidth()) * texture.getHeight() *
                                channels);
    glBindTexture(texture.getTarget(), texture.getId());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(texture.getTarget(), 0, format, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

std::array<uint8_t, 4> readPixel(int x, int y) {
    std::array<uint8_t, 4> rgba{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

GLint texLevelParameter(const gl::Texture& texture, GLenum parameter) {
    GLint value = 0;
    glBindTexture(texture.getTarget(), texture.getId());
    glGetTexLevelParameteriv(texture.getTarget(), 0, parameter, &value);
    return value;
}

GLint texParameter(const gl::Texture& texture, GLenum parameter) {
    GLint value = 0;
    glBindTexture(texture.getTarget(), texture.getId());
    glGetTexParameteriv(texture.getTarget(), parameter, &value);
    return value;
}

}  // namespace reef::test
