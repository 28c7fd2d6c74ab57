// Seeded random looks. This file is built with floating-point contraction off
// (parameters/CMakeLists.txt): each sum and product is rounded on its own, so no
// compiler fuses them differently on another machine. It calls no function
// of the maths library, whose last bits differ between systems.
//
// [SECTION] The curated ranges
// [SECTION] The generator
// [SECTION] Drawing a look
// [SECTION] Stepping a variation

#include "parameters/RandomLook.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "parameters/LookTable.h"

namespace thalorin::parameters {

// [SECTION] The curated ranges

// Ranges that give a believable anemone, inside the panel's limits. The
// colours rows are the figures of the gradient, drawn dark at the sole and
// light at the tips: the stop count, the hue at the sole (degrees), how far
// the hue turns up to the tips, the saturation at the sole (it fades to a
// quarter at the tips), the brightness at the sole (the tips are at 1), and
// the saturation of the subsurface tint "Diffuse", light and of the tips' hue.
const std::vector<LookRange>& lookRanges() {
    using G = LookGroup;
    static const std::vector<LookRange> ranges = {
        {"r", 50, 95, false, G::Shape},
        {"R", 80, 150, false, G::Shape},
        {"H", 150, 260, false, G::Shape},
        {"middle R", 45, 85, false, G::Shape},
        {"middle R H", 0.55, 0.9, false, G::Shape},
        {"vertical scale", 0.15, 0.4, false, G::Shape},
        {"sole clamp", 0.1, 0.5, false, G::Shape},
        {"wave size", 0, 0.5, false, G::Shape},
        {"num waves", 4, 16, true, G::Shape},
        {"Bend Angle", 0, 35, false, G::Shape},

        {"Hair in line", 14, 36, true, G::Tentacles},
        {"Number of lines", 3, 7, true, G::Tentacles},
        {"hair R", 2, 5, false, G::Tentacles},
        {"hair H", 8, 14, false, G::Tentacles},
        {"hair cylindrical", 0, 1, true, G::Tentacles},

        {"colour stops", 3, 6, true, G::Colours},
        {"hue", 0, 360, false, G::Colours},
        {"hue turn", -50, 50, false, G::Colours},
        {"saturation", 0.35, 0.85, false, G::Colours},
        {"sole brightness", 0.12, 0.35, false, G::Colours},
        {"tint saturation", 0.1, 0.35, false, G::Colours},

        {"texture alpha", 0.5, 0.9, false, G::Shading},
        {"SSAO darkness", 0.4, 0.8, false, G::Shading},
        {"Power", 2, 6, false, G::Shading},
        {"Scale", 6, 11, false, G::Shading},
        {"Disortion", 0.1, 0.3, false, G::Shading},
        {"Ambient", 1.5, 2.6, false, G::Shading},
    };
    return ranges;
}

bool VariedGroups::varies(LookGroup group) const {
    switch (group) {
        case LookGroup::Shape:
            return shape;
        case LookGroup::Tentacles:
            return tentacles;
        case LookGroup::Colours:
            return colours;
        case LookGroup::Shading:
            return shading;
    }
    return false;
}

// [SECTION] The generator

namespace {

uint64_t splitMix(uint64_t& state) {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// FNV-1a over the bytes of `text`.
uint64_t hashOf(const std::string& text) {
    uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    }
    return hash;
}

}  // namespace

LookRandom::LookRandom(uint64_t seed) {
    uint64_t state = seed;
    for (uint64_t& word : state_) {
        word = splitMix(state);
    }
}

LookRandom::LookRandom(uint64_t seed, const std::string& stream)
    : LookRandom(seed ^ hashOf(stream)) {}

uint64_t LookRandom::next() {
    const uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

float LookRandom::unit() {
    return static_cast<float>(next() >> 40) * 0x1.0p-24f;
}

uint64_t LookRandom::below(uint64_t n) {
    assert(n > 0 && "no whole number lies below 0");
    // Values under 2^64 mod n would make the low remainders more likely.
    const uint64_t threshold = (0 - n) % n;
    uint64_t x = next();
    while (x < threshold) {
        x = next();
    }
    return x % n;
}

// [SECTION] Drawing a look

namespace {

double draw(const LookRange& range, LookRandom& random) {
    if (range.whole) {
        const auto lo = static_cast<int64_t>(range.min);
        const auto span = static_cast<uint64_t>(static_cast<int64_t>(range.max) - lo + 1);
        return static_cast<double>(lo + static_cast<int64_t>(random.below(span)));
    }
    return range.min + static_cast<double>(random.unit()) * (range.max - range.min);
}

// `number` as a value of the type `current` holds, held to the entry's limits.
std::optional<ParameterValue> entryValue(const ParameterEntry& entry, const ParameterValue& current,
                                         double number) {
    ParameterValue value = current;
    if (std::holds_alternative<bool>(current)) {
        value = number != 0;
    } else if (std::holds_alternative<int32_t>(current)) {
        value = static_cast<int32_t>(number);
    } else if (std::holds_alternative<float>(current)) {
        value = static_cast<float>(number);
    } else {
        return std::nullopt;
    }
    return limitedValue(entry, value);
}

// Hue in degrees (any), saturation and value in 0..1.
reef::Color hsv(double hue, double saturation, double value) {
    hue -= 360.0 * std::floor(hue / 360.0);
    const double sector = hue / 60.0;
    const int i = static_cast<int>(sector) % 6;
    const double f = sector - std::floor(sector);
    const double p = value * (1.0 - saturation);
    const double q = value * (1.0 - saturation * f);
    const double t = value * (1.0 - saturation * (1.0 - f));
    const double rgb[6][3] = {{value, t, p}, {q, value, p}, {p, value, t},
                              {p, q, value}, {t, p, value}, {value, p, q}};
    return reef::Color(static_cast<float>(rgb[i][0]), static_cast<float>(rgb[i][1]),
                       static_cast<float>(rgb[i][2]));
}

// The colours rows' values by label: a look's figures, or a variation's steps.
struct ColourRows {
    int stops = 0;
    double hue = 0, hueTurn = 0, saturation = 0, soleBrightness = 0, tintSaturation = 0;

    void set(const std::string& label, double value) {
        if (label == "colour stops") {
            stops = static_cast<int>(value);
        } else if (label == "hue") {
            hue = value;
        } else if (label == "hue turn") {
            hueTurn = value;
        } else if (label == "saturation") {
            saturation = value;
        } else if (label == "sole brightness") {
            soleBrightness = value;
        } else if (label == "tint saturation") {
            tintSaturation = value;
        } else {
            assert(false && "a colours row the gradient does not read");
        }
    }
};

// Stops evenly spaced, each inner one moved by up to 0.3 of a gap, so they
// stay in order; brightness rises from the sole to 1 at the tips, quickly at
// first, while the saturation fades to a quarter.
void drawGradient(const ColourRows& figures, int32_t seed, model::GradientSettings& gradient) {
    LookRandom random(static_cast<uint64_t>(seed), "gradient starts");
    const int n = figures.stops;
    gradient.colors.clear();
    gradient.starts.clear();
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        const double rise = t * (2.0 - t);
        const double value = figures.soleBrightness + (1.0 - figures.soleBrightness) * rise;
        const double saturation = figures.saturation * (1.0 - 0.75 * t);
        gradient.colors.push_back(hsv(figures.hue + figures.hueTurn * t, saturation, value));
        const double shift = (i == 0 || i == n - 1) ? 0.0 : 0.3 * (2.0 * random.unit() - 1.0);
        gradient.starts.push_back(static_cast<float>((i + shift) / (n - 1)));
    }
}

}  // namespace

LookSettings randomLook(const LookSettings& base, int32_t seed, const VariedGroups& vary) {
    LookTable table(base);
    LookSettings& look = table.look();
    ColourRows colours;
    for (const LookRange& range : lookRanges()) {
        if (!vary.varies(range.group)) {
            continue;
        }
        LookRandom random(static_cast<uint64_t>(seed), range.label);
        const double number = draw(range, random);
        if (range.group == LookGroup::Colours) {
            colours.set(range.label, number);
            continue;
        }
        const ParameterEntry* entry = table.find(range.label);
        assert(entry && "a row without its entry");
        if (const std::optional<ParameterValue> value =
                entryValue(*entry, *readValue(*entry), number)) {
            storeValue(*entry, *value);
        }
    }
    if (vary.colours) {
        drawGradient(colours, seed, look.anemone.gradient);
        look.render.subsurface.diffuse =
            hsv(colours.hue + colours.hueTurn, colours.tintSaturation, 0.95);
    }
    return look;
}

// [SECTION] Stepping a variation

namespace {

// `from` (held within min..max first) moved by `step`, turned back at an end:
// a value on the edge moves inwards as far as it would have moved out.
double stepWithin(double from, double step, double min, double max) {
    const double start = std::clamp(from, min, max);
    double to = start + step;
    if (to > max || to < min) {
        to = start - step;
    }
    return std::clamp(to, min, max);
}

// The row's step: a whole number from -reach to reach for counts, where reach
// is `share` of the range rounded, at least 1; up to `share` of the range
// for the others.
double drawStep(const LookRange& range, double share, LookRandom& random) {
    const double span = range.max - range.min;
    if (range.whole) {
        const int64_t reach = std::max<int64_t>(1, std::llround(share * span));
        return static_cast<double>(static_cast<int64_t>(random.below(uint64_t(2 * reach + 1))) -
                                   reach);
    }
    return (2.0 * static_cast<double>(random.unit()) - 1.0) * share * span;
}

double numberOf(const ParameterValue& value) {
    if (const bool* b = std::get_if<bool>(&value)) {
        return *b ? 1.0 : 0.0;
    }
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
        return *i;
    }
    if (const float* f = std::get_if<float>(&value)) {
        return *f;
    }
    return 0.0;
}

struct Hsv {
    double hue, saturation, value;
};

Hsv hsvOf(const reef::Color& colour) {
    const double r = colour.r, g = colour.g, b = colour.b;
    const double value = std::max({r, g, b});
    const double chroma = value - std::min({r, g, b});
    double hue = 0.0;
    if (chroma > 0.0) {
        if (value == r) {
            hue = 60.0 * ((g - b) / chroma);
        } else if (value == g) {
            hue = 60.0 * ((b - r) / chroma + 2.0);
        } else {
            hue = 60.0 * ((r - g) / chroma + 4.0);
        }
    }
    return {hue, value > 0.0 ? chroma / value : 0.0, value};
}

double unitClamped(double x) {
    return std::clamp(x, 0.0, 1.0);
}


const LookRange& colourStopsRow() {
    for (const LookRange& range : lookRanges()) {
        if (std::string(range.label) == "colour stops") {
            return range;
        }
    }
    assert(false && "the table has no colour stops row");
    return lookRanges().front();
}

// Adds a stop in the middle of the widest gap, or removes an inner one, until
// the gradient holds `count` stops.
void restop(size_t count, LookRandom& random, model::GradientSettings& gradient) {
    auto& colours = gradient.colors;
    auto& starts = gradient.starts;
    while (colours.size() < count) {
        size_t widest = 0;
        for (size_t i = 1; i + 1 < starts.size(); ++i) {
            if (starts[i + 1] - starts[i] > starts[widest + 1] - starts[widest]) {
                widest = i;
            }
        }
        const reef::Color& a = colours[widest];
        const reef::Color& b = colours[widest + 1];
        const auto at = static_cast<std::ptrdiff_t>(widest + 1);
        colours.insert(colours.begin() + at,
                       reef::Color((a.r + b.r) * 0.5f, (a.g + b.g) * 0.5f, (a.b + b.b) * 0.5f));
        starts.insert(starts.begin() + at, (starts[widest] + starts[widest + 1]) * 0.5f);
    }
    while (colours.size() > count && colours.size() > 2) {
        const auto inner = static_cast<std::ptrdiff_t>(1 + random.below(colours.size() - 2));
        colours.erase(colours.begin() + inner);
        starts.erase(starts.begin() + inner);
    }
}

void stepGradient(const ColourRows& steps, uint64_t streamSeed, model::GradientSettings& gradient) {
    const size_t n = std::min(gradient.colors.size(), gradient.starts.size());
    if (n < 2) {
        return;  // no gradient to step
    }
    gradient.colors.resize(n);
    gradient.starts.resize(n);
    const LookRange& row = colourStopsRow();
    const auto lo = static_cast<size_t>(row.min);
    const auto hi = static_cast<size_t>(row.max);
    size_t count = n;
    if (n < lo) {
        count = n + 1;
    } else if (n > hi) {
        count = n - 1;
    } else {
        count = static_cast<size_t>(
            stepWithin(static_cast<double>(n), steps.stops, row.min, row.max));
    }
    LookRandom random(streamSeed, "variation stop removed");
    restop(std::min(count, kMaxGradientStops), random, gradient);
    for (size_t i = 0; i < gradient.colors.size(); ++i) {
        const double t = unitClamped(gradient.starts[i]);
        const Hsv was = hsvOf(gradient.colors[i]);
        gradient.colors[i] = hsv(was.hue + steps.hue + steps.hueTurn * t,
                                 unitClamped(was.saturation + steps.saturation),
                                 unitClamped(was.value + steps.soleBrightness * (1.0 - t)));
    }
}

}  // namespace

LookSettings variation(const LookSettings& base, int32_t seed, uint32_t index,
                       const VariedGroups& vary, double strength) {
    // NaN goes to the least: no comparison holds for it.
    const double share = strength >= kMinVariationStrength
                             ? std::min(strength, kMaxVariationStrength)
                             : kMinVariationStrength;
    const uint64_t streamSeed = (static_cast<uint64_t>(static_cast<uint32_t>(seed)) << 32) | index;
    LookTable table(base);
    LookSettings& varied = table.look();
    ColourRows colours;
    for (const LookRange& range : lookRanges()) {
        if (!vary.varies(range.group)) {
            continue;
        }
        LookRandom random(streamSeed, std::string("variation ") + range.label);
        if (range.group == LookGroup::Colours) {
            colours.set(range.label, drawStep(range, share, random));
            continue;
        }
        const ParameterEntry* entry = table.find(range.label);
        assert(entry && "a row without its entry");
        const ParameterValue current = *readValue(*entry);
        const double from = numberOf(current);
        double to = from;
        if (range.whole && range.max - range.min == 1) {
            const bool flip = random.unit() < share;
            to = std::clamp(flip ? 1.0 - from : from, range.min, range.max);
        } else {
            to = stepWithin(from, drawStep(range, share, random), range.min, range.max);
        }
        if (const std::optional<ParameterValue> value = entryValue(*entry, current, to)) {
            storeValue(*entry, *value);
        }
    }
    if (vary.colours) {
        stepGradient(colours, streamSeed, varied.anemone.gradient);
        reef::Color& diffuse = varied.render.subsurface.diffuse;
        const Hsv was = hsvOf(diffuse);
        diffuse = hsv(was.hue + colours.hue + colours.hueTurn,
                      unitClamped(was.saturation + colours.tintSaturation), was.value);
    }
    return varied;
}

}  // namespace thalorin::parameters
