// Loading into a target: channels reordered by name, component types converted.

#include "framework/image/ImageSource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/TestImages.h"

namespace reef::test {
namespace {

// A one-pixel source of any layout, standing in for codecs that deliver
// blue-green-red orders.
class OnePixelSource : public ImageSource {
public:
    // One pixel of the given order and type; only Y and YA count as grey, and every other order is
    // RGB.
    OnePixelSource(ChannelOrder order, DataType type, std::vector<uint8_t> bytes)
        : bytes_(std::move(bytes)) {
        setSize(1, 1);
        setChannelOrder(order);
        setDataType(type);
        setColorModel(order == Y || order == YA ? CM_GRAY : CM_RGB);
    }
    void load(ImageTarget& target) override {
        // The single row goes through convertRow, which does the channel reordering and type
        // conversion under test.
        convertRow(bytes_.data(), target, target.getRowPointer(0));
    }

private:
    std::vector<uint8_t> bytes_;
};

// Copies the raw bytes of the values in host order; three floats become 12 bytes.
template <typename T>
std::vector<uint8_t> bytesOf(std::initializer_list<T> values) {
    std::vector<uint8_t> bytes(values.size() * sizeof(T));
    std::memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

TEST(ImageSourceConversion, ReordersChannelsByName) {
    const struct {
        const char* name;
        ImageIo::ChannelOrder from;
        std::vector<uint8_t> pixel;
        ImageIo::ChannelOrder to;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"BGR to RGB", ImageIo::BGR, {3, 2, 1}, ImageIo::RGB, {1, 2, 3}},
        {"BGRA to RGBA", ImageIo::BGRA, {3, 2, 1, 4}, ImageIo::RGBA, {1, 2, 3, 4}},
        {"BGRX to RGB drops the ignored byte",
         ImageIo::BGRX,
         {3, 2, 1, 99},
         ImageIo::RGB,
         {1, 2, 3}},
        {"RGB to RGBA is opaque", ImageIo::RGB, {1, 2, 3}, ImageIo::RGBA, {1, 2, 3, 255}},
        {"grey-alpha to RGBA", ImageIo::YA, {9, 8}, ImageIo::RGBA, {9, 9, 9, 8}},
        {"RGBA copied as it is", ImageIo::RGBA, {1, 2, 3, 4}, ImageIo::RGBA, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnePixelSource source(c.from, ImageIo::UINT8, c.pixel);
        BufferTarget target(1, 1, c.to, ImageIo::UINT8);
        source.load(target);
        // Only as many channels as the target order has are checked: three for RGB targets, four
        // for RGBA.
        for (size_t ch = 0; ch < c.expected.size(); ++ch) {
            EXPECT_EQ(target.at<uint8_t>(0, 0, static_cast<int>(ch)), c.expected[ch])
                << "channel " << ch;
        }
    }
}

TEST(ImageSourceConversion, ConvertsComponentTypes) {
    OnePixelSource eightBit(ImageIo::RGB, ImageIo::UINT8, {0, 128, 255});
    BufferTarget sixteen(1, 1, ImageIo::RGB, ImageIo::UINT16);
    eightBit.load(sixteen);
    EXPECT_EQ(sixteen.at<uint16_t>(0, 0, 0), 0);
    // Widening from 8 to 16 bits multiplies by 257 so that 255 maps to 65535; 128 becomes 32896.
    EXPECT_EQ(sixteen.at<uint16_t>(0, 0, 1), 128 * 257);
    EXPECT_EQ(sixteen.at<uint16_t>(0, 0, 2), 65535);

    BufferTarget floats(1, 1, ImageIo::RGB, ImageIo::FLOAT32);
    eightBit.load(floats);
    // Converting to float divides by 255, so 128 becomes about 0.502 and 255 becomes exactly 1.
    EXPECT_FLOAT_EQ(floats.at<float>(0, 0, 1), 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(floats.at<float>(0, 0, 2), 1.0f);

    OnePixelSource floatSource(ImageIo::RGB, ImageIo::FLOAT32, bytesOf<float>({-0.5f, 0.5f, 2.0f}));
    BufferTarget bytes(1, 1, ImageIo::RGB, ImageIo::UINT8);
    // Converting float to 8 bits clamps to the 0 to 1 range and then rounds; 0.5 * 255 = 127.5
    // rounds to 128.
    floatSource.load(bytes);
    EXPECT_EQ(bytes.at<uint8_t>(0, 0, 0), 0);    // clamped
    EXPECT_EQ(bytes.at<uint8_t>(0, 0, 1), 128);  // rounded
    EXPECT_EQ(bytes.at<uint8_t>(0, 0, 2), 255);  // clamped
}

}  // namespace
}  // namespace reef::test
