// Entry values: clamping to min and max, normalised directions, rejected
// values, read-only rules and the digits shown. No GL needed.
#include "tweakbar/Entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace thalorin::tweakbar {
namespace {

// Builds an entry as a bar would: typeInfo supplies the kind and byte size of the type, the id is
// 1 and the name is "value" (so hover texts start with "value"), then parsed options are applied.
// It uses EXPECT and not ASSERT, since gtest's ASSERT macros need a function that returns void.
Entry makeEntry(TwType type, const char* options) {
    auto info = typeInfo(type, false);
    EXPECT_TRUE(info.has_value());
    Entry entry(1, "value", type, info->kind, info->size);
    Problems problems;
    entry.applyOptions(readEntryOptions(parseOptions(options, problems), problems));
    EXPECT_TRUE(problems.empty());
    return entry;
}

// Copies the raw bytes of a value into a ValueBuffer; the value must fit in the buffer's bytes.
// valueOf copies them back out.
template <typename T>
ValueBuffer bufferOf(const T& value) {
    ValueBuffer buffer;
    std::memcpy(buffer.bytes, &value, sizeof value);
    return buffer;
}

template <typename T>
T valueOf(const ValueBuffer& buffer) {
    T value;
    std::memcpy(&value, buffer.bytes, sizeof value);
    return value;
}

// A reversed pair, min=1 max=0, is applied as 0 to 1, so 2 clamps to 1. An unsigned type with no
// options still clamps -5 to 0, the lowest value its type holds.
TEST(Entry, NumbersAreClampedToTheirOptions) {
    const struct {
        const char* name;
        TwType type;
        const char* options;
        double value, expected;
    } cases[] = {
        {"num waves above its max", TW_TYPE_INT32, "min=0 max=20 step=1", 25, 20},
        {"radial segments below its min", TW_TYPE_INT32, "min=1 step=10", 0, 1},
        {"R below its min", TW_TYPE_FLOAT, "min=0.1 step=5", 0.05, 0.1},
        {"bend angle inside its range", TW_TYPE_FLOAT, "min=0. max=180. step=1.", 90, 90},
        {"bend angle above its range", TW_TYPE_FLOAT, "min=0. max=180. step=1.", 200, 180},
        {"no bounds", TW_TYPE_DOUBLE, "", -1e6, -1e6},
        {"reversed bounds", TW_TYPE_FLOAT, "min=1 max=0", 2, 1},
        {"unsigned below zero", TW_TYPE_UINT16, "", -5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Entry entry = makeEntry(c.type, c.options);
        ValueBuffer value;
        setNumberValue(c.type, value, c.value);
        // The assertion requires sanitize to accept each value; the clamped result is then read
        // back out of the same buffer.
        ASSERT_TRUE(entry.sanitize(value));
        EXPECT_FLOAT_EQ(float(numberValue(c.type, value)), float(c.expected));
    }
}

// A NaN is refused outright, not clamped. A zero direction, or one with a NaN component, is
// refused because it has no length to normalise by.
TEST(Entry, RejectsValuesThatWouldPoisonTheModel) {
    Entry number = makeEntry(TW_TYPE_FLOAT, "min=0 step=5");
    ValueBuffer nan = bufferOf(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(number.sanitize(nan));

    // An unbounded float field never hands out an infinity.
    Entry unbounded = makeEntry(TW_TYPE_FLOAT, "");
    ValueBuffer huge = bufferOf(std::numeric_limits<float>::infinity());
    ASSERT_TRUE(unbounded.sanitize(huge));
    EXPECT_TRUE(std::isfinite(valueOf<float>(huge)));

    Entry direction = makeEntry(TW_TYPE_DIR3F, "opened=1");
    float zero[3] = {0, 0, 0};
    ValueBuffer zeroBuffer = bufferOf(zero);
    EXPECT_FALSE(direction.sanitize(zeroBuffer));
    float nanDirection[3] = {std::nanf(""), 0, 1};
    ValueBuffer nanBuffer = bufferOf(nanDirection);
    EXPECT_FALSE(direction.sanitize(nanBuffer));
}

// Typed text is read in full, whatever the field's type; what the widgets
// take as a sum or no number is left to them.
TEST(Entry, TypedNumbersAreReadInFull) {
    const struct {
        const char* typed;
        std::optional<double> number;
    } cases[] = {
        {"17", 17},
        {"-12", -12},
        {" 12", std::nullopt},  // the widgets take no blanks
        {"4294967303", 4294967303.0},  // past int32: not wrapped to 7
        {"99999999999", 99999999999.0},
        {"2.5", 2.5},
        {"1e39", 1e39},  // past the float range
        {".5", 0.5},
        {"+5", std::nullopt},  // the widgets' "add 5"
        {"*2", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1-2", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
    };
    // typedNumber ignores the field's type, so a number like 4294967303 comes back whole; whether
    // it fits a type is left to fitsType.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(typedNumber(c.typed), c.number);
    }
}

// fitsType rounds before checking the range: 2147483647.4 rounds to the int32 maximum and fits,
// while 2147483648 does not.
TEST(Entry, NumbersFitTheirTypesOnceRounded) {
    const struct {
        const char* name;
        TwType type;
        double number;
        bool fits;
    } cases[] = {
        {"int32 max", TW_TYPE_INT32, 2147483647, true},
        {"one past int32", TW_TYPE_INT32, 2147483648.0, false},
        {"int32 min", TW_TYPE_INT32, -2147483648.0, true},
        {"rounds to int32 max", TW_TYPE_INT32, 2147483647.4, true},
        {"uint8 below zero", TW_TYPE_UINT8, -1, false},
        {"float max", TW_TYPE_FLOAT, double(std::numeric_limits<float>::max()), true},
        {"past float", TW_TYPE_FLOAT, 1e39, false},
        {"a large double", TW_TYPE_DOUBLE, 1e300, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fitsType(c.type, c.number), c.fits);
    }
}

// Normalising divides by the length: (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8); (-2, 0, 0)
// becomes (-1, 0, 0).
TEST(Entry, DirectionsAreNormalised) {
    Entry single = makeEntry(TW_TYPE_DIR3F, "");
    float f[3] = {0, 3, 4};
    ValueBuffer value = bufferOf(f);
    ASSERT_TRUE(single.sanitize(value));
    std::memcpy(f, value.bytes, sizeof f);
    EXPECT_FLOAT_EQ(f[0], 0.0f);
    EXPECT_FLOAT_EQ(f[1], 0.6f);
    EXPECT_FLOAT_EQ(f[2], 0.8f);

    Entry twice = makeEntry(TW_TYPE_DIR3D, "");
    double d[3] = {-2, 0, 0};
    value = bufferOf(d);
    ASSERT_TRUE(twice.sanitize(value));
    std::memcpy(d, value.bytes, sizeof d);
    EXPECT_DOUBLE_EQ(d[0], -1.0);
    EXPECT_DOUBLE_EQ(d[1], 0.0);
}

// Each component is clamped on its own: 1.5 becomes 1, -0.5 becomes 0, and 0.5 is kept.
TEST(Entry, ColoursStayInsideZeroToOne) {
    Entry colour = makeEntry(TW_TYPE_COLOR3F, "");
    float c[3] = {1.5f, -0.5f, 0.5f};
    ValueBuffer value = bufferOf(c);
    ASSERT_TRUE(colour.sanitize(value));
    std::memcpy(c, value.bytes, sizeof c);
    EXPECT_EQ(c[0], 1.0f);
    EXPECT_EQ(c[1], 0.0f);
    EXPECT_EQ(c[2], 0.5f);
}

// A stored 7 must come back as exactly 1 at each width. It is read back at the type's own width
// into a zeroed uint32, so bytes past that width are not compared.
TEST(Entry, BooleansOfEveryWidth) {
    const struct {
        TwType type;
        size_t size;
    } cases[] = {{TW_TYPE_BOOLCPP, sizeof(bool)},
                 {TW_TYPE_BOOL8, 1},
                 {TW_TYPE_BOOL16, 2},
                 {TW_TYPE_BOOL32, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        Entry entry = makeEntry(c.type, "");
        ValueBuffer value;
        value.bytes[0] = 7;
        ASSERT_TRUE(entry.sanitize(value));
        uint32_t stored = 0;
        std::memcpy(&stored, value.bytes, c.size);
        EXPECT_EQ(stored, 1u);
    }
}

// An entry is read-only when it is bound read-only, when it has the readonly option, or when its
// callbacks have a getter but no setter. bindCallbacks takes the setter first, so the null first
// argument here means no setter.
TEST(Entry, ReadOnlyRules) {
    float x = 0;
    Entry rw = makeEntry(TW_TYPE_FLOAT, "");
    rw.bindVariable(&x, false);
    EXPECT_FALSE(rw.readOnly());

    Entry ro = makeEntry(TW_TYPE_FLOAT, "");
    ro.bindVariable(&x, true);
    EXPECT_TRUE(ro.readOnly());

    Entry option = makeEntry(TW_TYPE_FLOAT, "readonly=true");
    option.bindVariable(&x, false);
    EXPECT_TRUE(option.readOnly());

    Entry getterOnly = makeEntry(TW_TYPE_FLOAT, "");
    getterOnly.bindCallbacks(
        nullptr, [](void*, void*) {}, nullptr);
    EXPECT_TRUE(getterOnly.readOnly());
}

// The text is the label (or the name), then a range line, then the help. A negative step is shown
// without its sign. The int32 maximum counts as no upper limit, and a colour gets no range line at
// all.
TEST(Entry, HoverTextGivesTheWholeLabelTheRangeAndTheHelp) {
    const struct {
        TwType type;
        const char* options;
        const char* text;
    } cases[] = {
        {TW_TYPE_FLOAT, "min=0.1 step=5", "value\n0.1 ... no upper limit, step 5"},
        {TW_TYPE_FLOAT, "min=0 max=1.0 step=0.05", "value\n0 ... 1, step 0.05"},
        {TW_TYPE_FLOAT, "max=-2.5", "value\nno lower limit ... -2.5"},
        {TW_TYPE_FLOAT, "min=1 max=0", "value\n0 ... 1"},  // a reversed pair applies swapped
        {TW_TYPE_INT32, "step=-10", "value\nno limits, step 10"},
        // A count without a limit of its own is held only by its type.
        {TW_TYPE_INT32, "min=0 max=2147483647 step=1", "value\n0 ... no upper limit, step 1"},
        {TW_TYPE_INT32, "min=3 max=500 step=1 label='Radial segments'",
         "Radial segments\n3 ... 500, step 1"},
        {TW_TYPE_FLOAT, "", "value"},
        {TW_TYPE_FLOAT, "min=0.0001 max=1e6 help='Keeps the sole down.'",
         "value\n0.0001 ... 1000000\nKeeps the sole down."},
        {TW_TYPE_BOOLCPP, "help='Shows the capsules.'", "value\nShows the capsules."},
        {TW_TYPE_COLOR3F, "min=0 max=1 step=0.1", "value"},  // no numbers to bound
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        EXPECT_EQ(makeEntry(c.type, c.options).hoverText(), c.text);
    }
}

// The change a drag makes: a step for every 8 pixels, but a whole range in
// no less than 250; ten times that with Shift, a tenth with Alt or Ctrl.
TEST(Entry, DragPaceFollowsTheStepTheRangeAndTheModifierKeys) {
    // The pace is the smaller of step/8 and range/250 per pixel. R: 5/8 = 0.625 per pixel, far
    // below 100000/250, giving 62.5 per 100. Num waves: 1/8 = 0.125 against 20/250 = 0.08, giving
    // 8. Shift and Alt together cancel out, while Ctrl and Alt together apply the tenth only once.
    // The defaults imply a step of 0.01 for a real and 1 for an integer.
    const int alt = TW_KMOD_ALT, ctrl = TW_KMOD_CTRL, shift = TW_KMOD_SHIFT;
    const struct {
        const char* name;
        TwType type;
        const char* options;
        int modifiers;
        double per100Pixels;
    } cases[] = {
        {"R", TW_TYPE_FLOAT, "min=0.1 max=100000 step=5", 0, 62.5},
        {"R with Shift", TW_TYPE_FLOAT, "min=0.1 max=100000 step=5", shift, 625},
        {"R with Alt", TW_TYPE_FLOAT, "min=0.1 max=100000 step=5", alt, 6.25},
        {"R with Ctrl", TW_TYPE_FLOAT, "min=0.1 max=100000 step=5", ctrl, 6.25},
        {"R with Ctrl and Alt", TW_TYPE_FLOAT, "min=0.1 max=100000 step=5", ctrl | alt, 6.25},
        {"R with Shift and Alt", TW_TYPE_FLOAT, "min=0.1 max=100000 step=5", shift | alt, 62.5},
        {"hair R", TW_TYPE_FLOAT, "min=0.1 max=100000 step=0.5", 0, 6.25},
        {"Power, no upper limit", TW_TYPE_FLOAT, "min=0 step=1", 0, 12.5},
        {"Bend Angle", TW_TYPE_FLOAT, "min=0 max=180 step=1", 0, 12.5},
        {"KQ, a fine step", TW_TYPE_FLOAT, "min=0 max=1 step=0.0001", 0, 0.00125},
        // The range, not the step, sets the pace: 8 pixels a step would cross it in 80.
        {"middle R H", TW_TYPE_FLOAT, "min=0 max=1 step=0.1", 0, 0.4},
        {"middle R H with Shift", TW_TYPE_FLOAT, "min=0 max=1 step=0.1", shift, 4},
        {"num waves", TW_TYPE_INT32, "min=0 max=20 step=1", 0, 8},
        {"a reversed pair", TW_TYPE_FLOAT, "min=1 max=0 step=0.1", 0, 0.4},
        {"default step of a real", TW_TYPE_FLOAT, "", 0, 0.125},
        {"default step of an integer", TW_TYPE_INT32, "", 0, 12.5},
        {"Meta alone changes nothing", TW_TYPE_FLOAT, "min=0 step=1", TW_KMOD_META, 12.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The tolerance is relative, one part in a billion of the expected value, so both 0.00125
        // and 625 are checked just as strictly.
        EXPECT_NEAR(100 * makeEntry(c.type, c.options).dragPerPixel(c.modifiers), c.per100Pixels,
                    1e-9 * c.per100Pixels);
    }
}

// Digits follow the step through decimalsOf, but a float with the whole step 5 still shows one,
// and a float with no options shows three. An explicit precision overrides the step, and an
// integer shows none.
TEST(Entry, DigitsShownFollowTheStep) {
    const struct {
        TwType type;
        const char* options;
        int precision;
    } cases[] = {
        {TW_TYPE_FLOAT, "min=0.0 max=1.0 step=0.0001", 4},  // "KQ"
        {TW_TYPE_FLOAT, "min=0.0 max=1.0 step=0.001", 3},   // "SSAO offset"
        {TW_TYPE_FLOAT, "min=0 step=5", 1},
        {TW_TYPE_FLOAT, "", 3},
        {TW_TYPE_FLOAT, "step=0.01 precision=6", 6},
        {TW_TYPE_INT32, "min=1 step=10", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        EXPECT_EQ(makeEntry(c.type, c.options).precision(), c.precision);
    }
}

// read() calls the getter exactly once and never the setter. call() passes the buffer to the
// setter, which receives the value pointer first and the client data second.
TEST(Entry, CallbackEntriesReadThroughTheGetterAndWriteThroughTheSetter) {
    struct Client {
        float value = 4.0f;
        int gets = 0, sets = 0;
    } client;
    Entry entry = makeEntry(TW_TYPE_FLOAT, "");
    entry.bindCallbacks(
        [](const void* v, void* data) {
            auto* c = static_cast<Client*>(data);
            std::memcpy(&c->value, v, sizeof c->value);
            ++c->sets;
        },
        [](void* v, void* data) {
            auto* c = static_cast<Client*>(data);
            std::memcpy(v, &c->value, sizeof c->value);
            ++c->gets;
        },
        &client);
    EXPECT_FLOAT_EQ(valueOf<float>(entry.read()), 4.0f);
    EXPECT_EQ(client.gets, 1);
    EXPECT_EQ(client.sets, 0);
    entry.call(bufferOf(9.0f));
    EXPECT_EQ(client.sets, 1);
    EXPECT_FLOAT_EQ(client.value, 9.0f);
}

}  // namespace
}  // namespace thalorin::tweakbar
