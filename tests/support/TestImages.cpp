/*
 * Encodes PNG and JPEG images in memory from plain descriptions, writes bytes into per-object
 * temporary directories, and provides a buffer-backed image target and a one-row raw image source.
 * Both encoders keep the library calls in plain functions that report failure by returning false
 * after a longjmp, and the public wrappers turn that into std::runtime_error. The PNG writer
 * appends its output to a vector through a write callback. The JPEG writer lets libjpeg fill a
 * memory buffer, which the wrapper copies into a vector and frees.
 */
#include "tests/support/TestImages.h"

#include <png.h>
// jpeglib.h needs size_t and FILE declared first.
#include <cstdio>

#include <jpeglib.h>

#include <atomic>
#include <csetjmp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>

#include <unistd.h>

namespace reef::test {

namespace {

// [SECTION] PNG: the libpng calls live in a function without C++ objects, so
// a longjmp out of libpng crosses no destructor.

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    // libpng write callback: the io pointer is the vector given to png_set_write_fn, so each chunk
    // of output is appended in order.
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Output goes to memory, so there is nothing to flush.
void flushNothing(png_structp) {}

bool writePng(const PngDescription* d, std::vector<uint8_t>* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // rows is volatile because it changes after setjmp and is read again on the longjmp path,
    // where the error branch frees whatever was allocated, nullptr included.
    png_bytep* volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::free(rows);
        return false;
    }
    png_set_write_fn(png, out, appendBytes, flushNothing);
    png_set_IHDR(png, info, d->width, d->height, d->bitDepth, d->colorType,
                 d->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!d->paletteRgb.empty()) {
        png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(d->paletteRgb.data()),
                     static_cast<int>(d->paletteRgb.size() / 3));
    }
    if (!d->paletteAlpha.empty()) {
        png_set_tRNS(png, info, d->paletteAlpha.data(), static_cast<int>(d->paletteAlpha.size()),
                     nullptr);
    }
    png_write_info(png, info);
    // The row stride comes from the buffer length: 6 bytes over 2 rows gives 3 bytes a row, so
    // rows must hold height equal rows exactly.
    const size_t rowBytes = d->rows.size() / d->height;
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * d->height));
    for (int y = 0; y < d->height; ++y) {
        // libpng takes non-const row pointers, hence the const_cast.
        rows[y] = const_cast<png_bytep>(d->rows.data() + y * rowBytes);
    }
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::free(rows);
    return true;
}

// [SECTION] JPEG

struct JpegErrorJump {
    jpeg_error_mgr pub;
    jmp_buf jump;
};

void jumpOnError(j_common_ptr cinfo) {
    // cinfo->err points at errors.pub, the first member of JpegErrorJump, so the cast reaches the
    // jump buffer; jumping replaces libjpeg's default exit on error.
    std::longjmp(reinterpret_cast<JpegErrorJump*>(cinfo->err)->jump, 1);
}

bool writeJpeg(const JpegDescription* d, unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct cinfo;
    JpegErrorJump errors;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = jumpOnError;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, buffer, size);
    cinfo.image_width = d->width;
    cinfo.image_height = d->height;
    cinfo.input_components = d->components;
    // The component count picks the colour space: 1 is grey, 4 is CMYK and any other count is RGB.
    cinfo.in_color_space =
        d->components == 1 ? JCS_GRAYSCALE : (d->components == 4 ? JCS_CMYK : JCS_RGB);
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    if (d->progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    const size_t rowBytes = static_cast<size_t>(d->width) * d->components;
    while (cinfo.next_scanline < cinfo.image_height) {
        // Each scanline starts next_scanline times width times components bytes in; one row is
        // written per call until all image_height rows are in.
        JSAMPROW row = const_cast<JSAMPROW>(d->pixels.data() + cinfo.next_scanline * rowBytes);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

std::vector<uint8_t> encodePng(const PngDescription& png) {
    std::vector<uint8_t> bytes;
    if (!writePng(&png, &bytes)) {
        throw std::runtime_error("test PNG could not be encoded");
    }
    return bytes;
}

std::vector<uint8_t> encodeJpeg(const JpegDescription& jpeg) {
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = writeJpeg(&jpeg, &buffer, &size);
    std::vector<uint8_t> bytes;
    if (ok) {
        bytes.assign(buffer, buffer + size);
    }
    // The buffer is freed before any throw, on success and failure alike; freeing nullptr does
    // nothing.
    std::free(buffer);
    if (!ok) {
        throw std::runtime_error("test JPEG could not be encoded");
    }
    return bytes;
}

std::vector<uint8_t> solidRgbPng(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    PngDescription png;
    png.width = width;
    png.height = height;
    png.colorType = PNG_COLOR_TYPE_RGB;
    // Each pixel appends r, g and b, so a 2 by 2 image gives 12 bytes.
    for (int i = 0; i < width * height; ++i) {
        png.rows.insert(png.rows.end(), {r, g, b});
    }
    return encodePng(png);
}

TempDir::TempDir() {
    // The process id plus a counter shared by every TempDir keeps names distinct between objects
    // in one process and between processes running at once.
    static std::atomic<int> counter{0};
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("reef-image-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    path_ = dir.string();
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Removal errors are ignored, so the destructor never throws.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string full = (std::filesystem::path(path_) / name).string();
    // A file of the same name is truncated and overwritten; failures to open or write are not
    // reported.
    std::ofstream out(full, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return full;
}

// rowBytes_ is width times channels times dataTypeBytes(type), and the buffer holds height such
// rows back to back with no padding.
BufferTarget::BufferTarget(int32_t width, int32_t height, ChannelOrder order, DataType type)
    : channels_(channelOrderNumChannels(order)),
      rowBytes_(static_cast<size_t>(width) * channels_ * dataTypeBytes(type)),
      data_(rowBytes_ * height) {
    setSize(width, height);
    setChannelOrder(order);
    setDataType(type);
    // Only the Y and YA orders mark the target grey; every other order is RGB.
    setColorModel(order == Y || order == YA ? CM_GRAY : CM_RGB);
}

void* BufferTarget::getRowPointer(int32_t row) {
    return data_.data() + row * rowBytes_;
}

RawImageSource::RawImageSource(int32_t width, ColorModel model, DataType type, ChannelOrder order,
                               std::vector<uint8_t> bytes)
    : bytes_(std::move(bytes)) {
    // The source is always one row high, which is why load fills row 0 only.
    setSize(width, 1);
    setColorModel(model);
    setDataType(type);
    setChannelOrder(order);
}

void RawImageSource::load(ImageTarget& target) {
    convertRow(bytes_.data(), target, target.getRowPointer(0));
}

}  // namespace reef::test
