// Decoding PNG and JPEG files into the layouts of the loader's table, row order,
// and clean failures on damaged or foreign files.

#include "framework/image/ImageSourceFile.h"

#include <gtest/gtest.h>
#include <png.h>

#include <memory>

#include "framework/DataSource.h"
#include "framework/image/ImageIoExc.h"
#include "framework/image/LoadImage.h"
#include "tests/support/TestImages.h"

namespace reef::test {
namespace {

// rows holds the packed sample bytes of every row in turn; 4-bit grey, for example, packs two
// pixels into one byte.
PngDescription pngOf(int colorType, int bitDepth, int width, int height,
                     std::vector<uint8_t> rows) {
    PngDescription png;
    png.colorType = colorType;
    png.bitDepth = bitDepth;
    png.width = width;
    png.height = height;
    png.rows = std::move(rows);
    return png;
}

// Decodes straight from memory. Bad data already throws here, which the damaged-file cases rely
// on.
ImageSourceFile decode(const std::vector<uint8_t>& bytes) {
    return ImageSourceFile(bytes.data(), bytes.size());
}

TEST(ImageSourceFile, PngLayoutsMapOntoTheTable) {
    // 2 x 1 images; the expected first-pixel RGBA8 values follow the PNG rules
    // for widening samples (a 4-bit 5 is 0x55, a 2-bit 2 is 0xAA, a 1-bit 1 is 0xFF).
    PngDescription palette = pngOf(PNG_COLOR_TYPE_PALETTE, 8, 2, 1, {1, 0});
    // Palette index 1 is 40, 50, 60, which every palette case expects as its first pixel.
    palette.paletteRgb = {10, 20, 30, 40, 50, 60};
    // The byte 0x10 packs index 1 and then index 0, at 4 bits a pixel.
    PngDescription palette4 = pngOf(PNG_COLOR_TYPE_PALETTE, 4, 2, 1, {0x10});
    palette4.paletteRgb = {10, 20, 30, 40, 50, 60};
    PngDescription paletteTrns = palette;
    // Index 1 carries a tRNS alpha of 128, yet the layout stays RGB, so the first pixel loads with
    // alpha 255.
    paletteTrns.paletteAlpha = {0, 128};
    PngDescription interlaced = pngOf(PNG_COLOR_TYPE_RGB, 8, 2, 1, {1, 2, 3, 4, 5, 6});
    interlaced.interlaced = true;

    // Every palette image, and grey below 8 bits, is reported as 8-bit RGB. 16-bit samples narrow
    // to 8 bits when loaded, so 0x8080 becomes 128 and 0xFFFF becomes 255.
    const struct {
        const char* name;
        PngDescription png;
        ImageIo::ColorModel model;
        ImageIo::DataType type;
        ImageIo::ChannelOrder order;
        uint8_t first[4];  // first pixel as RGBA8
    } cases[] = {
        {"rgb8",
         pngOf(PNG_COLOR_TYPE_RGB, 8, 2, 1, {1, 2, 3, 4, 5, 6}),
         ImageIo::CM_RGB,
         ImageIo::UINT8,
         ImageIo::RGB,
         {1, 2, 3, 255}},
        {"rgba8",
         pngOf(PNG_COLOR_TYPE_RGBA, 8, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8}),
         ImageIo::CM_RGB,
         ImageIo::UINT8,
         ImageIo::RGBA,
         {1, 2, 3, 4}},
        {"rgb16",
         pngOf(PNG_COLOR_TYPE_RGB, 16, 2, 1, {0xFF, 0xFF, 0, 0, 0x80, 0x80, 0, 0, 0, 0, 0, 0}),
         ImageIo::CM_RGB,
         ImageIo::UINT16,
         ImageIo::RGB,
         {255, 0, 128, 255}},
        {"rgba16",
         pngOf(PNG_COLOR_TYPE_RGBA, 16, 1, 1, {0, 0, 0xFF, 0xFF, 0, 0, 0x80, 0x80}),
         ImageIo::CM_RGB,
         ImageIo::UINT16,
         ImageIo::RGBA,
         {0, 255, 0, 128}},
        {"grey8",
         pngOf(PNG_COLOR_TYPE_GRAY, 8, 2, 1, {7, 9}),
         ImageIo::CM_GRAY,
         ImageIo::UINT8,
         ImageIo::Y,
         {7, 7, 7, 255}},
        {"grey16",
         pngOf(PNG_COLOR_TYPE_GRAY, 16, 1, 1, {0x80, 0x80}),
         ImageIo::CM_GRAY,
         ImageIo::UINT16,
         ImageIo::Y,
         {128, 128, 128, 255}},
        {"grey-alpha8",
         pngOf(PNG_COLOR_TYPE_GRAY_ALPHA, 8, 1, 1, {7, 9}),
         ImageIo::CM_GRAY,
         ImageIo::UINT8,
         ImageIo::YA,
         {7, 7, 7, 9}},
        {"grey-alpha16",
         pngOf(PNG_COLOR_TYPE_GRAY_ALPHA, 16, 1, 1, {0xFF, 0xFF, 0, 0}),
         ImageIo::CM_GRAY,
         ImageIo::UINT16,
         ImageIo::YA,
         {255, 255, 255, 0}},
        {"palette8", palette, ImageIo::CM_RGB, ImageIo::UINT8, ImageIo::RGB, {40, 50, 60, 255}},
        {"palette4", palette4, ImageIo::CM_RGB, ImageIo::UINT8, ImageIo::RGB, {40, 50, 60, 255}},
        {"palette with tRNS",
         paletteTrns,
         ImageIo::CM_RGB,
         ImageIo::UINT8,
         ImageIo::RGB,
         {40, 50, 60, 255}},
        {"grey4",
         pngOf(PNG_COLOR_TYPE_GRAY, 4, 2, 1, {0x50}),
         ImageIo::CM_RGB,
         ImageIo::UINT8,
         ImageIo::RGB,
         {0x55, 0x55, 0x55, 255}},
        {"grey2",
         pngOf(PNG_COLOR_TYPE_GRAY, 2, 2, 1, {0x80}),
         ImageIo::CM_RGB,
         ImageIo::UINT8,
         ImageIo::RGB,
         {0xAA, 0xAA, 0xAA, 255}},
        {"grey1",
         pngOf(PNG_COLOR_TYPE_GRAY, 1, 2, 1, {0x80}),
         ImageIo::CM_RGB,
         ImageIo::UINT8,
         ImageIo::RGB,
         {255, 255, 255, 255}},
        {"interlaced rgb8",
         interlaced,
         ImageIo::CM_RGB,
         ImageIo::UINT8,
         ImageIo::RGB,
         {1, 2, 3, 255}},
    };
    // Each PNG is decoded twice: once to check the reported layout and once to load into an RGBA8
    // target, which converts from that layout.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ImageSourceFile source = decode(encodePng(c.png));
        EXPECT_EQ(source.getWidth(), c.png.width);
        EXPECT_EQ(source.getHeight(), c.png.height);
        EXPECT_EQ(source.getColorModel(), c.model);
        EXPECT_EQ(source.getDataType(), c.type);
        EXPECT_EQ(source.getChannelOrder(), c.order);

        ImageSourceFile loadable = decode(encodePng(c.png));
        BufferTarget target(c.png.width, c.png.height, ImageIo::RGBA, ImageIo::UINT8);
        loadable.load(target);
        for (int ch = 0; ch < 4; ++ch) {
            EXPECT_EQ(target.at<uint8_t>(0, 0, ch), c.first[ch]) << "channel " << ch;
        }
    }
}

TEST(ImageSourceFile, SixteenBitSamplesArriveInNativeOrder) {
    // The file stores samples big-endian; the bytes 0x12 0x34 must load as the value 0x1234
    // whatever the host's byte order.
    ImageSourceFile source =
        decode(encodePng(pngOf(PNG_COLOR_TYPE_GRAY, 16, 2, 1, {0x12, 0x34, 0xFE, 0xDC})));
    BufferTarget target(2, 1, ImageIo::Y, ImageIo::UINT16);
    source.load(target);
    EXPECT_EQ(target.at<uint16_t>(0, 0, 0), 0x1234);
    EXPECT_EQ(target.at<uint16_t>(1, 0, 0), 0xFEDC);
}

TEST(ImageSourceFile, TopRowIsDeliveredFirst) {
    // 1 x 3 grey image: 10 on top, 20, 30 at the bottom.
    ImageSourceFile png = decode(encodePng(pngOf(PNG_COLOR_TYPE_GRAY, 8, 1, 3, {10, 20, 30})));
    BufferTarget target(1, 3, ImageIo::Y, ImageIo::UINT8);
    png.load(target);
    EXPECT_EQ(target.at<uint8_t>(0, 0, 0), 10);
    EXPECT_EQ(target.at<uint8_t>(0, 2, 0), 30);

    // 8 x 16 JPEG, white over black in two 8-row blocks (lossy: allow 8/255).
    JpegDescription jpeg;
    jpeg.width = 8;
    jpeg.height = 16;
    jpeg.components = 1;
    // 64 white bytes, then black padding up to 128: rows 0 to 7 are white and rows 8 to 15 black,
    // each a whole 8-row block.
    jpeg.pixels.assign(8 * 8, 255);
    jpeg.pixels.resize(8 * 16, 0);
    ImageSourceFile jpg = decode(encodeJpeg(jpeg));
    BufferTarget jpegTarget(8, 16, ImageIo::Y, ImageIo::UINT8);
    jpg.load(jpegTarget);
    EXPECT_NEAR(jpegTarget.at<uint8_t>(4, 0, 0), 255, 8);
    EXPECT_NEAR(jpegTarget.at<uint8_t>(4, 15, 0), 0, 8);
}

TEST(ImageSourceFile, JpegLayouts) {
    const struct {
        const char* name;
        int components;
        bool progressive;
        ImageIo::ColorModel model;
        ImageIo::ChannelOrder order;
    } cases[] = {
        {"rgb baseline", 3, false, ImageIo::CM_RGB, ImageIo::RGB},
        {"rgb progressive", 3, true, ImageIo::CM_RGB, ImageIo::RGB},
        {"grey", 1, false, ImageIo::CM_GRAY, ImageIo::Y},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JpegDescription jpeg;
        jpeg.width = 16;
        jpeg.height = 8;
        jpeg.components = c.components;
        jpeg.progressive = c.progressive;
        // Each pixel takes the first c.components of 200, 100, 50, so the grey image is a flat
        // 200.
        for (int i = 0; i < 16 * 8; ++i) {
            const uint8_t rgb[3] = {200, 100, 50};
            jpeg.pixels.insert(jpeg.pixels.end(), rgb, rgb + c.components);
        }
        ImageSourceFile source = decode(encodeJpeg(jpeg));
        EXPECT_EQ(source.getWidth(), 16);
        EXPECT_EQ(source.getHeight(), 8);
        EXPECT_EQ(source.getColorModel(), c.model);
        EXPECT_EQ(source.getDataType(), ImageIo::UINT8);
        EXPECT_EQ(source.getChannelOrder(), c.order);

        BufferTarget target(16, 8, ImageIo::RGB, ImageIo::UINT8);
        source.load(target);
        // Quality 100 on a flat colour: within 3/255 after the YCbCr round trip.
        EXPECT_NEAR(target.at<uint8_t>(5, 5, 0), 200, 3);
        // A grey source loaded as RGB repeats its one value, so for grey only channel 0 is
        // compared with 200.
        if (c.components == 3) {
            EXPECT_NEAR(target.at<uint8_t>(5, 5, 1), 100, 3);
            EXPECT_NEAR(target.at<uint8_t>(5, 5, 2), 50, 3);
        }
    }
}

// Keeps the first keep bytes, cutting a valid file at a chosen point.
std::vector<uint8_t> truncated(std::vector<uint8_t> bytes, size_t keep) {
    bytes.resize(keep);
    return bytes;
}

TEST(ImageSourceFile, DamagedAndForeignFilesFailToLoad) {
    // A valid PNG and a valid JPEG, from which the damaged cases are cut.
    const std::vector<uint8_t> png = solidRgbPng(16, 16, 1, 2, 3);
    JpegDescription jpegDescription;
    jpegDescription.width = 16;
    jpegDescription.height = 16;
    jpegDescription.pixels.assign(16 * 16 * 3, 77);
    const std::vector<uint8_t> jpeg = encodeJpeg(jpegDescription);
    JpegDescription cmyk = jpegDescription;
    // Four components make a CMYK JPEG, a layout the loader refuses.
    cmyk.components = 4;
    cmyk.pixels.assign(16 * 16 * 4, 77);
    std::vector<uint8_t> badCrc = png;
    badCrc[20] ^= 0x01;  // inside IHDR's height field: its CRC no longer matches

    const std::string text = "this is a text file, not an image\n";
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"text named .png", std::vector<uint8_t>(text.begin(), text.end())},
        {"empty file", {}},
        {"PNG signature only", truncated(png, 8)},
        {"PNG cut inside the image data", truncated(png, png.size() / 2)},
        {"PNG without its end chunk", truncated(png, png.size() - 12)},
        {"PNG header with a bad CRC", badCrc},
        {"PNG wider than 8192 pixels",
         encodePng(pngOf(PNG_COLOR_TYPE_GRAY, 8, 8193, 1, std::vector<uint8_t>(8193, 0)))},
        {"JPEG start marker only", truncated(jpeg, 3)},
        {"JPEG cut inside the scan", truncated(jpeg, jpeg.size() / 2)},
        {"JPEG without its end marker", truncated(jpeg, jpeg.size() - 2)},
        {"JPEG taller than 8192 pixels",
         [] {
             JpegDescription tall;
             tall.width = 1;
             tall.height = 8193;
             tall.components = 1;
             tall.pixels.assign(8193, 0);
             return encodeJpeg(tall);
         }()},
        {"CMYK JPEG", encodeJpeg(cmyk)},
        {"GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case fails twice: decoded from memory and loaded from a file named .png, so the
        // extension cannot rescue it.
        EXPECT_THROW(decode(c.bytes), ImageIoFailedLoadExc);
        const std::string path = dir.write("image.png", c.bytes);
        EXPECT_THROW(loadImage(path), ImageIoFailedLoadExc);
    }
}

// A PNG whose header claims width x height, its CRC valid, followed by the image data of a 1 x 1
// picture: only a decoder that trusts the header goes on to allocate.
std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height) {
    // Starts from a valid 1 x 1 PNG. Bytes 16 to 23 are the width and height in IHDR, written here
    // big-endian.
    std::vector<uint8_t> bytes = solidRgbPng(1, 1, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
        bytes[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    // The standard PNG CRC-32, reflected and one bit at a time, over bytes 12 to 28: the IHDR type
    // and its data.
    uint32_t crc = 0xFFFFFFFFu;  // over the chunk type and the 13 bytes of IHDR data
    for (size_t i = 12; i < 29; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            // 0u - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is XORed in only then.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    // Final inversion, then the CRC is stored big-endian at byte 29, just after the IHDR data.
    crc = ~crc;
    for (int i = 0; i < 4; ++i) {
        bytes[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    }
    return bytes;
}

// A baseline JPEG whose frame header claims width x height.
std::vector<uint8_t> jpegClaiming(uint16_t width, uint16_t height) {
    JpegDescription jpeg;
    jpeg.components = 1;
    jpeg.pixels = {0};
    std::vector<uint8_t> bytes = encodeJpeg(jpeg);
    // Looks for the SOF0 marker FF C0. The 2-byte length and the precision byte follow it, so
    // height sits at offset 5 and width at offset 7, both big-endian. The bound keeps offset 8
    // inside the buffer.
    for (size_t i = 2; i + 9 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            bytes[i + 5] = static_cast<uint8_t>(height >> 8);
            bytes[i + 6] = static_cast<uint8_t>(height);
            bytes[i + 7] = static_cast<uint8_t>(width >> 8);
            bytes[i + 8] = static_cast<uint8_t>(width);
            break;
        }
    }
    return bytes;
}

TEST(ImageSourceFile, ImagesAboveTheSizeLimitAreRefusedByTheirHeader) {
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"PNG of 16000 x 16000", pngClaiming(16000, 16000),
         "PNG: 16000x16000 pixels is above the limit of 8192 a side and 4096x4096 in all"},
        {"PNG one pixel wider than 8192", pngClaiming(8193, 1),
         "PNG: 8193x1 pixels is above the limit of 8192 a side and 4096x4096 in all"},
        {"PNG within the sides, above the area", pngClaiming(4097, 4097),
         "PNG: 4097x4097 pixels is above the limit of 8192 a side and 4096x4096 in all"},
        {"JPEG of 60000 x 60000", jpegClaiming(60000, 60000),
         "JPEG: 60000x60000 pixels is above the limit of 8192 a side and 4096x4096 in all"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is named big.png whatever it holds, so the JPEG case is read by its content.
        const std::string path = dir.write("big.png", c.bytes);
        try {
            loadImage(path);
            ADD_FAILURE() << "loaded";
        } catch (const ImageIoFailedLoadExc& e) {
            // The message is the path, then the format, the claimed size and both limits. 4097 x
            // 4097 is within 8192 a side but over 4096 * 4096 = 16777216 pixels.
            EXPECT_EQ(std::string(e.what()), path + ": " + c.message);
        }
    }
}

TEST(ImageSourceFile, ImageAtTheSizeLimitLoads) {
    // 8192 x 2048: the longest side and the largest area allowed at once.
    const std::vector<uint8_t> png = encodePng(
        pngOf(PNG_COLOR_TYPE_GRAY, 8, 8192, 2048, std::vector<uint8_t>(8192 * 2048, 200)));
    // 8192 x 2048 = 16777216 pixels, exactly the area limit, with 8192 on the longer side.
    const ImageSourceFile image = decode(png);
    EXPECT_EQ(image.getWidth(), 8192);
    EXPECT_EQ(image.getHeight(), 2048);
    // The last byte of getPixels is the bottom-right grey sample, so the whole image was decoded.
    EXPECT_EQ(image.getPixels()[8192 * 2048 - 1], 200);
}

TEST(ImageSourceFile, MissingFileFailsToLoad) {
    TempDir dir;
    EXPECT_THROW(loadImage(dir.path() + "/absent.png"), ImageIoFailedLoadExc);
    // A directory exists but is not a readable image, and must fail the same way.
    EXPECT_THROW(loadImage(dir.path()), ImageIoFailedLoadExc);
}

TEST(ImageSourceFile, ContentDecidesTheFileTypeNotTheName) {
    JpegDescription jpeg;
    jpeg.width = 8;
    jpeg.height = 8;
    jpeg.pixels.assign(8 * 8 * 3, 128);
    TempDir dir;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int width;
    } cases[] = {
        {"skin.tga", solidRgbPng(3, 2, 0, 0, 0), 3},
        {"photo.PNG", encodeJpeg(jpeg), 8},
        {"plain", solidRgbPng(5, 1, 0, 0, 0), 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each file is written under its case name, so a PNG named .tga, a JPEG named .PNG and a
        // file with no extension must all be recognised by their bytes.
        const ImageSourceRef source = loadImage(dir.write(c.name, c.bytes));
        ASSERT_TRUE(source);
        EXPECT_EQ(source->getWidth(), c.width);
    }
}

}  // namespace
}  // namespace reef::test
