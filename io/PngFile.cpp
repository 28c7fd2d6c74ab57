/*
 * Encodes 8-bit RGB or RGBA pixels as PNG into a string with libpng, and writes them atomically.
 * encodePng checks the channels and sizes, then writeRows drives libpng: appendBytes adds each
 * output chunk to the string that PngOutput points to, and keepError copies a failure message into
 * PngOutput and longjmps back to writeRows. writePngFile adds the path to encoder failures.
 */
#include "io/PngFile.h"

#include <png.h>

#include <cstdio>
#include <new>
#include <stdexcept>

#include "io/AtomicFile.h"

namespace thalorin::io {

namespace {

// Shared by the callbacks through libpng's io and error pointers; the fixed array stores a message
// without allocating.
struct PngOutput {
    std::string* bytes;
    char error[200];
};

// A C++ exception must not cross libpng's C frames, so bad_alloc is caught here and turned into a
// libpng error.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
    bool appended = true;
    try {
        out->bytes->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        appended = false;
    }
    // Outside the handler: png_error does not return.
    if (!appended) {
        png_error(png, "out of memory");
    }
}

// The bytes stay in memory, so there is nothing to flush.
void flushNothing(png_structp) {}

void keepError(png_structp png, png_const_charp message) {
    auto* out = static_cast<PngOutput*>(png_get_error_ptr(png));
    std::snprintf(out->error, sizeof out->error, "%s", message);
    // keepError must not return; png_longjmp goes back to the setjmp in writeRows. Longer messages
    // are cut to 199 bytes.
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// libpng leaves this function by longjmp on an error: it holds no C++ object
// whose destructor that would skip.
bool writeRows(int width, int height, int channels, const uint8_t* pixels, PngOutput* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, out, keepError, ignoreWarning);
    if (png == nullptr) {
        std::snprintf(out->error, sizeof out->error, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(out->error, sizeof out->error, "out of memory");
        return false;
    }
    // A nonzero result means an error jumped back here; both structs are freed and out->error
    // holds the message.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, appendBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are packed with no padding: at 640 pixels wide, RGB, each row is 1920 bytes and row y
    // starts at y * 1920.
    const size_t rowBytes = size_t(width) * size_t(channels);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, pixels + size_t(y) * rowBytes);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::string encodePng(int width, int height, const std::vector<uint8_t>& pixels, int channels) {
    if (channels != 3 && channels != 4) {
        throw std::invalid_argument(std::to_string(channels) + " channels: a PNG is RGB or RGBA");
    }
    if (width < 1 || height < 1) {
        throw std::invalid_argument("a PNG of " + std::to_string(width) + " x " +
                                    std::to_string(height) + " pixels has no pixels");
    }
    // Computed in 64 bits so that the product cannot overflow before the comparison.
    if (uint64_t(pixels.size()) != uint64_t(width) * uint64_t(height) * uint64_t(channels)) {
        throw std::invalid_argument(std::to_string(pixels.size()) + " bytes for an " +
                                    (channels == 4 ? "RGBA" : "RGB") + " image of " +
                                    std::to_string(width) + " x " + std::to_string(height));
    }
    std::string bytes;
    PngOutput out{&bytes, ""};
    if (!writeRows(width, height, channels, pixels.data(), &out)) {
        throw std::runtime_error(std::string("PNG encoding failed: ") + out.error);
    }
    return bytes;
}

void writePngFile(const std::string& path, int width, int height,
                  const std::vector<uint8_t>& pixels, int channels) {
    std::string bytes;
    try {
        bytes = encodePng(width, height, pixels, channels);
    } catch (const std::runtime_error& e) {
        throw FileWriteExc(path + ": " + e.what());
    }
    writeFileAtomically(path, bytes);
}

}  // namespace thalorin::io
