/*
 * Tests the PNG encoder and file writer. Output is decoded with libpng's simplified API to check
 * size, format and exact pixels, and its chunk list is walked to check that the encoding holds no
 * varying data. Sizes that do not match the buffer must throw invalid_argument. Encoding and write
 * failures must throw FileWriteExc naming the path and leave an existing file unchanged.
 */
#include "io/PngFile.h"

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "io/AtomicFile.h"
#include "tests/support/TestImages.h"

namespace {

using thalorin::io::encodePng;

// Pixels that tell rows, columns and channels apart.
std::vector<uint8_t> pattern(int width, int height) {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The uint8_t conversions wrap modulo 256, so wide images repeat red values. For
            // example, pixel (1, 2) is 40, 180, 252.
            rgb.insert(rgb.end(), {uint8_t(x * 40), uint8_t(y * 90), uint8_t(255 - x - y)});
        }
    }
    return rgb;
}

struct Decoded {
    std::string error;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    png_uint_32 format = 0;
    std::vector<uint8_t> rgb;
};

Decoded decode(const std::string& bytes) {
    Decoded d;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // begin_read parses only the header; d.format records the file's own format before it is
    // overridden.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        d.error = image.message;
        return d;
    }
    d.width = image.width;
    d.height = image.height;
    d.format = image.format;
    // Asking for RGB makes libpng convert whatever the file holds. A row stride of 0 in
    // finish_read means tightly packed rows, matching PNG_IMAGE_SIZE.
    image.format = PNG_FORMAT_RGB;
    d.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, d.rgb.data(), 0, nullptr)) {
        d.error = image.message;
    }
    return d;
}

// The chunk types in file order.
std::vector<std::string> chunks(const std::string& bytes) {
    std::vector<std::string> types;
    size_t at = 8;  // the signature
    while (at + 8 <= bytes.size()) {
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        // Each chunk is a big-endian four-byte length, a four-byte type, the data and a four-byte
        // CRC, so the next one starts 12 + length bytes on.
        const size_t length = size_t(b[0]) << 24 | size_t(b[1]) << 16 | size_t(b[2]) << 8 | b[3];
        types.push_back(bytes.substr(at + 4, 4));
        at += 12 + length;
    }
    // The walk must end exactly at the last byte; an overshoot means a length ran past the data.
    EXPECT_EQ(at, bytes.size()) << "a chunk runs past the end";
    return types;
}

TEST(PngFile, EncodesRgbPixelsExactly) {
    const std::vector<uint8_t> rgb = pattern(5, 3);
    const std::string bytes = encodePng(5, 3, rgb);
    const Decoded d = decode(bytes);
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.width, 5u);
    EXPECT_EQ(d.height, 3u);
    EXPECT_EQ(d.format, png_uint_32(PNG_FORMAT_RGB));  // 8-bit, colour, no alpha
    EXPECT_EQ(d.rgb, rgb);
}

// No time or text chunk: the same pixels give the same bytes.
TEST(PngFile, SamePixelsGiveTheSameBytes) {
    const std::string first = encodePng(64, 48, pattern(64, 48));
    EXPECT_EQ(encodePng(64, 48, pattern(64, 48)), first);
    const std::vector<std::string> types = chunks(first);
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types.front(), "IHDR");
    EXPECT_EQ(types.back(), "IEND");
    // Only IDAT chunks may sit between IHDR and IEND, so no time or text chunk makes two encodings
    // differ.
    for (size_t i = 1; i + 1 < types.size(); ++i) {
        EXPECT_EQ(types[i], "IDAT");
    }
}

TEST(PngFile, SizesThatDoNotMatchAreRefused) {
    const struct {
        const char* name;
        int width, height;
        size_t bytes;
    } cases[] = {
        {"no width", 0, 3, 0},
        {"negative height", 2, -1, 6},
        {"a byte short", 2, 2, 11},
        {"a byte over", 2, 2, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(encodePng(c.width, c.height, std::vector<uint8_t>(c.bytes)),
                     std::invalid_argument);
    }
}

// A failing encoder (wider than libpng writes) and a failing write both name
// the path; an existing file stays.
TEST(PngFile, FailuresNameThePathAndKeepTheOldFile) {
    reef::test::TempDir dir;
    // kept holds "old" and is checked after every case, including the one that targets it
    // directly.
    const std::string kept = dir.write("kept.png", {'o', 'l', 'd'});
    const int tooWide = 2000000;
    const struct {
        const char* name;
        std::string path;
        int width;
        std::string start;
    } cases[] = {
        {"too wide", kept, tooWide, kept + ": PNG encoding failed: "},
        {"missing folder", dir.path() + "/none/a.png", 2,
         dir.path() + "/none/a.png: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            thalorin::io::writePngFile(c.path, c.width, 1,
                                       std::vector<uint8_t>(size_t(c.width) * 3));
            ADD_FAILURE() << "no exception";
        } catch (const thalorin::io::FileWriteExc& e) {
            // rfind(start, 0) == 0 tests that the message begins with start.
            EXPECT_EQ(std::string(e.what()).rfind(c.start, 0), 0u) << e.what();
        }
        std::ifstream in(kept, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        EXPECT_EQ(s.str(), "old");
    }
}

TEST(PngFile, WritesTheEncodedBytes) {
    reef::test::TempDir dir;
    const std::string path = dir.path() + "/a.png";
    thalorin::io::writePngFile(path, 5, 3, pattern(5, 3));
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    // The file must hold exactly the bytes encodePng gives for the same pixels.
    EXPECT_EQ(s.str(), encodePng(5, 3, pattern(5, 3)));
}

}  // namespace
