/*
 * Reads an encoded file whole into memory, decodes it once into a malloc'd buffer this object
 * owns, and records size, colour model, component type and channel order from the decoder's
 * result. The format is chosen by signature bytes, PNG tested before JPEG. load() then passes each
 * stored row to convertRow with the matching target row.
 */
#include "framework/image/ImageSourceFile.h"

#include <cassert>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/image/ImageDecoders.h"
#include "framework/image/ImageIoExc.h"

namespace reef {

namespace {

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ImageIoFailedLoadExc(path + ": cannot open file");
    }
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw ImageIoFailedLoadExc(path + ": cannot read file");
    }
    return bytes;
}

}  // namespace

void ImageSourceFile::FreeDeleter::operator()(uint8_t* p) const {
    std::free(p);
}

ImageSourceFile::ImageSourceFile(const DataSource& dataSource) {
    if (!dataSource.isFilePath()) {
        throw ImageIoFailedLoadExc("image source is not a file");
    }
    const std::string& path = dataSource.getFilePath();
    const std::vector<uint8_t> bytes = readFile(path);
    try {
        decode(bytes.data(), bytes.size());
    } catch (const ImageIoFailedLoadExc& e) {
        // The path is prefixed here so the message names the file; the in-memory constructor has
        // no path to add.
        throw ImageIoFailedLoadExc(path + ": " + e.what());
    }
}

ImageSourceFile::ImageSourceFile(const uint8_t* data, size_t size) {
    decode(data, size);
}

ImageSourceRef ImageSourceFile::create(DataSourceRef dataSource, Options) {
    if (!dataSource) {
        throw ImageIoFailedLoadExc("no image source given");
    }
    return std::make_shared<ImageSourceFile>(*dataSource);
}

void ImageSourceFile::decode(const uint8_t* data, size_t size) {
    decoders::DecodedImage image;
    bool ok = false;
    if (decoders::isPng(data, size)) {
        ok = decoders::decodePng(data, size, &image);
    } else if (decoders::isJpeg(data, size)) {
        ok = decoders::decodeJpeg(data, size, &image);
    } else {
        throw ImageIoFailedLoadExc(size == 0 ? "file is empty" : "not a PNG or JPEG image");
    }
    if (!ok) {
        throw ImageIoFailedLoadExc(image.error);
    }
    // Ownership passes to pixels_ only after success; on failure the decoders leave pixels null,
    // so nothing is held.
    pixels_.reset(image.pixels);

    // Indexed by channels - 1: 1 grey, 2 grey-alpha, 3 RGB, 4 RGBA, the range the decoders
    // deliver.
    static const ChannelOrder kOrders[] = {Y, YA, RGB, RGBA};
    setSize(static_cast<int32_t>(image.width), static_cast<int32_t>(image.height));
    setColorModel(image.channels <= 2 ? CM_GRAY : CM_RGB);
    setDataType(image.bitDepth == 16 ? UINT16 : UINT8);
    setChannelOrder(kOrders[image.channels - 1]);
    // For example, a 256-pixel-wide 16-bit RGBA image gives 256 * 4 * 2 = 2048 bytes per row,
    // matching the decoders' tightly packed rows.
    rowBytes_ = static_cast<size_t>(image.width) * image.channels * (image.bitDepth / 8);
}

void ImageSourceFile::load(ImageTarget& target) {
    assert(target.getWidth() >= getWidth() && target.getHeight() >= getHeight() &&
           "the target must hold the whole image");
    for (int32_t row = 0; row < getHeight(); ++row) {
        // Each source row starts at row * rowBytes_; a larger target keeps its extra rows and
        // columns untouched by this loop.
        convertRow(pixels_.get() + static_cast<size_t>(row) * rowBytes_, target,
                   target.getRowPointer(row));
    }
}

}  // namespace reef
