// Writes a small seed corpus for the image fuzzer: one file per decoded
// layout (PNG colour types and bit depths, palette, interlaced; baseline,
// progressive and grey JPEG) and either side of the size limit.
// Usage: fuzz_write_seeds <directory>

#include <png.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/TestImages.h"

namespace {

using reef::test::JpegDescription;
using reef::test::PngDescription;

// Fills `bytesPerRow * height` bytes with the low byte of i*37, so neighbouring bytes differ. The
// caller works out the row length as width times channels times bit depth over 8: RGB 8-bit at
// width 4 is 4*3 = 12, RGBA 16-bit at width 3 is 3*4*2 = 24, and grey 2-bit at width 8 is 8*2/8 =
// 2.
PngDescription png(int colorType, int bitDepth, int width, int height, int bytesPerRow) {
    PngDescription d;
    d.colorType = colorType;
    d.bitDepth = bitDepth;
    d.width = width;
    d.height = height;
    for (int i = 0; i < bytesPerRow * height; ++i) {
        d.rows.push_back(static_cast<uint8_t>(i * 37));
    }
    return d;
}

// Always 16 by 16, with `components` channels per pixel, filled with the low byte of i*13.
JpegDescription jpeg(int components, bool progressive) {
    JpegDescription d;
    d.width = 16;
    d.height = 16;
    d.components = components;
    d.progressive = progressive;
    for (int i = 0; i < 16 * 16 * components; ++i) {
        d.pixels.push_back(static_cast<uint8_t>(i * 13));
    }
    return d;
}

}  // namespace

int main(int argc, char** argv) {
    // Anything but exactly one argument prints the usage line and exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
        return 2;
    }
    // At 4 bits and width 8 a row takes 8*4/8 = 4 bytes. The 16 palette entries cover every 4-bit
    // index. Only the first three entries get transparency values.
    PngDescription palette = png(PNG_COLOR_TYPE_PALETTE, 4, 8, 4, 4);
    palette.paletteRgb.assign(16 * 3, 90);
    palette.paletteAlpha = {0, 255, 128};
    // RGB 8-bit at width 9 takes 9*3 = 27 bytes a row.
    PngDescription interlaced = png(PNG_COLOR_TYPE_RGB, 8, 9, 9, 27);
    interlaced.interlaced = true;

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } seeds[] = {
        {"rgb8.png", reef::test::encodePng(png(PNG_COLOR_TYPE_RGB, 8, 4, 4, 12))},
        {"rgba16.png", reef::test::encodePng(png(PNG_COLOR_TYPE_RGBA, 16, 3, 2, 24))},
        {"grey2.png", reef::test::encodePng(png(PNG_COLOR_TYPE_GRAY, 2, 8, 2, 2))},
        {"grey-alpha8.png", reef::test::encodePng(png(PNG_COLOR_TYPE_GRAY_ALPHA, 8, 4, 4, 8))},
        {"palette4.png", reef::test::encodePng(palette)},
        {"interlaced.png", reef::test::encodePng(interlaced)},
        {"rgb.jpg", reef::test::encodeJpeg(jpeg(3, false))},
        {"progressive.jpg", reef::test::encodeJpeg(jpeg(3, true))},
        {"grey.jpg", reef::test::encodeJpeg(jpeg(1, false))},
        // Either side of the largest width the decoders take.
        {"grey-widest.png", reef::test::encodePng(png(PNG_COLOR_TYPE_GRAY, 8, 8192, 1, 8192))},
        {"grey-too-wide.png", reef::test::encodePng(png(PNG_COLOR_TYPE_GRAY, 8, 8193, 1, 8193))},
    };
    for (const auto& seed : seeds) {
        // The directory must already exist, since the stream does not create it.
        std::ofstream out(std::string(argv[1]) + "/" + seed.name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(seed.bytes.data()),
                  static_cast<std::streamsize>(seed.bytes.size()));
        // A failed open or write both leave the stream false. The run stops at the first such seed
        // and keeps the files written before it.
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", seed.name);
            return 1;
        }
    }
    return 0;
}
