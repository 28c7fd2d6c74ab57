/*
 * Implements entries and the value helpers they use. Values travel in a ValueBuffer: read() fills
 * it from the bound variable or the getter, sanitize() coerces it in place to the entry's type and
 * options, and writeVariable() or call() hands it back. typeInfo decides an entry's kind and byte
 * size, and that size is the copy length read and writeVariable use. Numbers of every width pass
 * through double via numberValue and setNumberValue. applyOptions overwrites only the fields an
 * option gives.
 */
#include "tweakbar/Entry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "tweakbar/NumberText.h"

namespace thalorin::tweakbar {
namespace {

// load and store go through memcpy rather than a cast pointer, so the byte array can be read as
// any type without breaking alignment or aliasing rules.
template <typename T>
T load(const ValueBuffer& value) {
    T v;
    std::memcpy(&v, value.bytes, sizeof(T));
    return v;
}

template <typename T>
void store(ValueBuffer& value, T v) {
    std::memcpy(value.bytes, &v, sizeof(T));
}

// Rounds and saturates to the range of an integer type.
template <typename T>
T toInteger(double number) {
    // Rounding comes before clamping: 300.4 for int8_t rounds to 300 and becomes 127, and -0.6 for
    // uint8_t rounds to -1 and becomes 0.
    double lo = double(std::numeric_limits<T>::min());
    double hi = double(std::numeric_limits<T>::max());
    return T(std::clamp(std::round(number), lo, hi));
}

template <typename T>
bool fitsInteger(double number) {
    // This rounds first, like toInteger, so 127.4 fits int8_t but 127.5, which rounds to 128, does
    // not.
    const double rounded = std::round(number);
    return rounded >= double(std::numeric_limits<T>::min()) &&
           rounded <= double(std::numeric_limits<T>::max());
}

bool isIntegerType(TwType type) {
    // Every TwType value from TW_TYPE_INT8 through TW_TYPE_UINT32 counts as an integer type.
    return type >= TW_TYPE_INT8 && type <= TW_TYPE_UINT32;
}

// Lengths are measured in double whatever the stored precision, so the
// normalised float components are as close to unit length as floats allow.
template <typename T>
bool normalize(T* v) {
    double x = v[0], y = v[1], z = v[2];
    double length = std::sqrt(x * x + y * y + z * z);
    // The negated test also catches a NaN length, since NaN > 0 is false. A zero vector has no
    // direction to keep.
    if (!(length > 0) || !std::isfinite(length)) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        v[i] = T(double(v[i]) / length);
    }
    return true;
}

}  // namespace

std::optional<TypeInfo> typeInfo(TwType type, bool isEnumType) {
    if (isEnumType) {
        // Enum entries are held as an int whatever type id is passed.
        return TypeInfo{EntryKind::Enum, sizeof(int)};
    }
    switch (type) {
        case TW_TYPE_BOOLCPP:
            return TypeInfo{EntryKind::Bool, sizeof(bool)};
        case TW_TYPE_BOOL8:
            return TypeInfo{EntryKind::Bool, 1};
        case TW_TYPE_BOOL16:
            return TypeInfo{EntryKind::Bool, 2};
        case TW_TYPE_BOOL32:
            return TypeInfo{EntryKind::Bool, 4};
        case TW_TYPE_INT8:
        case TW_TYPE_UINT8:
            return TypeInfo{EntryKind::Number, 1};
        case TW_TYPE_INT16:
        case TW_TYPE_UINT16:
            return TypeInfo{EntryKind::Number, 2};
        case TW_TYPE_INT32:
        case TW_TYPE_UINT32:
        case TW_TYPE_FLOAT:
            return TypeInfo{EntryKind::Number, 4};
        case TW_TYPE_DOUBLE:
            return TypeInfo{EntryKind::Number, 8};
        case TW_TYPE_COLOR3F:
            return TypeInfo{EntryKind::Color, 3 * sizeof(float)};
        case TW_TYPE_COLOR4F:
            return TypeInfo{EntryKind::Color, 4 * sizeof(float)};
        case TW_TYPE_DIR3F:
            return TypeInfo{EntryKind::Direction, 3 * sizeof(float)};
        case TW_TYPE_DIR3D:
            return TypeInfo{EntryKind::Direction, 3 * sizeof(double)};
        case TW_TYPE_STDSTRING:
            return TypeInfo{EntryKind::Text, 0};  // never copied through a ValueBuffer
        default:
            return std::nullopt;
    }
}

// Types other than the eight number types read as 0.
double numberValue(TwType type, const ValueBuffer& value) {
    switch (type) {
        case TW_TYPE_INT8:
            return load<int8_t>(value);
        case TW_TYPE_UINT8:
            return load<uint8_t>(value);
        case TW_TYPE_INT16:
            return load<int16_t>(value);
        case TW_TYPE_UINT16:
            return load<uint16_t>(value);
        case TW_TYPE_INT32:
            return load<int32_t>(value);
        case TW_TYPE_UINT32:
            return load<uint32_t>(value);
        case TW_TYPE_FLOAT:
            return load<float>(value);
        case TW_TYPE_DOUBLE:
            return load<double>(value);
        default:
            return 0;
    }
}

void setNumberValue(TwType type, ValueBuffer& value, double number) {
    switch (type) {
        case TW_TYPE_INT8:
            return store(value, toInteger<int8_t>(number));
        case TW_TYPE_UINT8:
            return store(value, toInteger<uint8_t>(number));
        case TW_TYPE_INT16:
            return store(value, toInteger<int16_t>(number));
        case TW_TYPE_UINT16:
            return store(value, toInteger<uint16_t>(number));
        case TW_TYPE_INT32:
            return store(value, toInteger<int32_t>(number));
        case TW_TYPE_UINT32:
            return store(value, toInteger<uint32_t>(number));
        case TW_TYPE_FLOAT:
            return store(value, float(number));
        case TW_TYPE_DOUBLE:
            return store(value, number);
        default:
            return;
    }
}

// Float fits anything up to the largest float in magnitude. NaN and infinities fail that test
// because the comparison is false for them. The default branch, double included, accepts any
// finite number.
bool fitsType(TwType type, double number) {
    switch (type) {
        case TW_TYPE_INT8:
            return fitsInteger<int8_t>(number);
        case TW_TYPE_UINT8:
            return fitsInteger<uint8_t>(number);
        case TW_TYPE_INT16:
            return fitsInteger<int16_t>(number);
        case TW_TYPE_UINT16:
            return fitsInteger<uint16_t>(number);
        case TW_TYPE_INT32:
            return fitsInteger<int32_t>(number);
        case TW_TYPE_UINT32:
            return fitsInteger<uint32_t>(number);
        case TW_TYPE_FLOAT:
            return std::fabs(number) <= double(std::numeric_limits<float>::max());
        default:
            return std::isfinite(number);
    }
}

std::optional<double> typedNumber(const std::string& text) {
    // Digits, a point, a sign and an exponent only: strtod would also take
    // blanks, "inf", "nan" and hexadecimal, and a leading "+" is the widgets' sum.
    if (text.find_first_not_of("0123456789.-eE") != std::string::npos ||
        text.find_first_of("0123456789") == std::string::npos) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Text that strtod stops short of, as in "1-2" or "1e", makes the whole text invalid.
    if (end != text.c_str() + text.size()) {
        return std::nullopt;
    }
    return value;
}

Entry::Entry(int id, std::string name, TwType type, EntryKind kind, size_t size)
    : id_(id), name_(std::move(name)), type_(type), kind_(kind), size_(size) {}

void Entry::bindVariable(void* var, bool readOnly) {
    var_ = var;
    boundReadOnly_ = readOnly;
}

// bindCallbacks, bindButton and bindStrip all write the shared clientData_, so the last of them
// called decides the data every callback receives.
void Entry::bindCallbacks(TwSetVarCallback setter, TwGetVarCallback getter, void* clientData) {
    setter_ = setter;
    getter_ = getter;
    clientData_ = clientData;
}

void Entry::bindButton(TwButtonCallback callback, void* clientData) {
    button_ = callback;
    clientData_ = clientData;
}

void Entry::bindStrip(TwColorStripCallback callback, void* clientData) {
    strip_ = callback;
    clientData_ = clientData;
}

void Entry::fillStrip(float* rgb, int samples) const {
    // Without a callback, or for a count of zero or less, rgb is left as the caller filled it.
    if (strip_ && samples > 0) {
        strip_(rgb, samples, clientData_);
    }
}

// Only options that were given overwrite the entry, so applying several definitions in turn
// accumulates them. min_, max_, step_ and precision_ stay unset otherwise, and step() and
// precision() then fall back to their defaults.
void Entry::applyOptions(const EntryOptions& options) {
    if (options.min) {
        min_ = options.min;
    }
    if (options.max) {
        max_ = options.max;
    }
    if (options.step) {
        step_ = options.step;
    }
    if (options.precision) {
        precision_ = options.precision;
    }
    if (options.readonly) {
        readOnlyOption_ = *options.readonly;
    }
    if (options.visible) {
        visible_ = *options.visible;
    }
    if (options.opened) {
        opened_ = *options.opened;
    }
    if (options.label) {
        label_ = *options.label;
    }
    if (options.group) {
        group_ = *options.group;
    }
    if (options.help) {
        help_ = *options.help;
    }
    if (options.warning) {
        warning_ = *options.warning;
    }
}

bool Entry::readOnly() const {
    // Separators and strips never take a value. A button is read-only without a callback. Other
    // kinds need a variable not bound read-only, or a setter; a getter alone leaves them
    // read-only.
    switch (kind_) {
        case EntryKind::Separator:
        case EntryKind::Strip:
            return true;
        case EntryKind::Button:
            return readOnlyOption_ || button_ == nullptr;
        default:
            return readOnlyOption_ || boundReadOnly_ || (var_ == nullptr && setter_ == nullptr);
    }
}

std::optional<double> Entry::min() const {
    // A reversed pair is swapped rather than rejected: min 10 with max 2 gives min() 2 and max()
    // 10. A single bound is returned as given.
    return (min_ && max_ && *min_ > *max_) ? max_ : min_;
}

std::optional<double> Entry::max() const {
    return (min_ && max_ && *min_ > *max_) ? min_ : max_;
}

// Three dots: the bars' font has no ellipsis glyph.
std::string rangeText(std::optional<double> min, std::optional<double> max,
                      std::optional<double> step) {
    // Only a step, with no bounds, reads "no limits" followed by the step. The step is always
    // shown without its sign.
    if (!min && !max && !step) {
        return {};
    }
    std::string text = "no limits";
    if (min || max) {
        text = (min ? shortestNumber(*min) : std::string("no lower limit")) + " ... " +
               (max ? shortestNumber(*max) : std::string("no upper limit"));
    }
    if (step) {
        text += ", step " + shortestNumber(std::fabs(*step));
    }
    return text;
}

std::string Entry::hoverText() const {
    std::string text = label();
    if (kind_ == EntryKind::Number) {
        // A bound at the type's own end is no bound to tell.
        std::optional<double> hi = max();
        // An INT32 upper bound at or past the type's largest value is dropped from the text only;
        // min(), max() and sanitize still use it.
        if (type_ == TW_TYPE_INT32 && hi && *hi >= double(std::numeric_limits<int32_t>::max())) {
            hi.reset();
        }
        const std::string range = rangeText(min(), hi, step_);
        if (!range.empty()) {
            text += "\n" + range;
        }
    }
    if (!help_.empty()) {
        text += "\n" + help_;
    }
    if (!warning_.empty()) {
        text += "\n" + warning_;
    }
    return text;
}

double Entry::step() const {
    // A given step's sign is dropped here, so every user of step() sees a positive change.
    if (step_) {
        return std::fabs(*step_);
    }
    return isIntegerType(type_) ? 1.0 : 0.01;
}

double Entry::dragPerPixel(int modifiers) const {
    // A step every few pixels: each value on the way can be stopped at, and a
    // short drag still makes a change one sees. A range only a few steps wide
    // would be crossed in a flick, so crossing a whole range takes a longer
    // drag. Shift is for large changes; Alt, or Ctrl where the desktop takes
    // Alt-drags for moving windows, sets a value finely.
    constexpr double kPixelsPerStep = 8;
    constexpr double kPixelsPerRange = 250;
    constexpr double kCoarse = 10, kFine = 0.1;
    // For step 1 and range 0..100, step/8 = 0.125 is below 100/250 = 0.4 and is kept. For range
    // 0..10, 10/250 = 0.04 wins, and crossing the range takes 250 pixels. Equal bounds give 0.
    // Shift multiplies by 10 and Alt or Ctrl by 0.1, so holding both leaves the rate unchanged.
    double perPixel = step() / kPixelsPerStep;
    if (min() && max()) {
        perPixel = std::min(perPixel, (*max() - *min()) / kPixelsPerRange);
    }
    if (modifiers & TW_KMOD_SHIFT) {
        perPixel *= kCoarse;
    }
    if (modifiers & (TW_KMOD_ALT | TW_KMOD_CTRL)) {
        perPixel *= kFine;
    }
    return perPixel;
}

int Entry::precision() const {
    if (precision_) {
        return *precision_;
    }
    if (isIntegerType(type_)) {
        return 0;
    }
    // An explicit precision wins, and integers show no decimals. A real with a step shows that
    // step's decimals but at least one: step 0.25 gives 2 and step 5 gives 1. Without a step, 3.
    return step_ ? std::max(1, decimalsOf(*step_)) : 3;
}

ValueBuffer Entry::read() const {
    ValueBuffer value;
    // The variable is preferred over the getter, and with neither the buffer stays zeroed. size_
    // bytes are copied, as set at construction.
    if (var_) {
        std::memcpy(value.bytes, var_, size_);
    } else if (getter_) {
        getter_(value.bytes, clientData_);
    }
    return value;
}

bool Entry::sanitize(ValueBuffer& value) const {
    switch (kind_) {
        case EntryKind::Bool: {
            // Any nonzero byte counts as true, and the buffer is then rewritten as exactly 0 or 1
            // in the type's own width. A BOOL32 holding 0x100 becomes 1.
            bool on = false;
            for (size_t i = 0; i < size_; ++i) {
                on = on || value.bytes[i] != 0;
            }
            std::memset(value.bytes, 0, size_);
            switch (type_) {
                case TW_TYPE_BOOL16:
                    store(value, uint16_t(on));
                    break;
                case TW_TYPE_BOOL32:
                    store(value, uint32_t(on));
                    break;
                case TW_TYPE_BOOL8:
                    store(value, uint8_t(on));
                    break;
                default:
                    store(value, on);
                    break;
            }
            return true;
        }
        case EntryKind::Number: {
            double number = numberValue(type_, value);
            // NaN is refused outright. Other values are clamped to the bounds first and only then
            // converted, so with min 0.5 an integer 0 becomes 0.5 and is stored rounded as 1.
            if (std::isnan(number)) {
                return false;
            }
            if (auto lo = min()) {
                number = std::max(number, *lo);
            }
            if (auto hi = max()) {
                number = std::min(number, *hi);
            }
            if (type_ == TW_TYPE_FLOAT) {
                // Keep infinities out: a float field holds finite values only.
                number = std::clamp(number, double(-std::numeric_limits<float>::max()),
                                    double(std::numeric_limits<float>::max()));
            }
            setNumberValue(type_, value, number);
            return true;
        }
        case EntryKind::Color: {
            // c has room for four floats, the size of COLOR4F. Any NaN component rejects the whole
            // colour, and the other components are clamped to 0..1.
            float c[4];
            size_t n = size_ / sizeof(float);
            std::memcpy(c, value.bytes, size_);
            for (size_t i = 0; i < n; ++i) {
                if (std::isnan(c[i])) {
                    return false;
                }
                c[i] = std::clamp(c[i], 0.0f, 1.0f);
            }
            std::memcpy(value.bytes, c, size_);
            return true;
        }
        case EntryKind::Direction: {
            // DIR3D is read as three doubles; any other direction type is read as three floats.
            if (type_ == TW_TYPE_DIR3D) {
                double d[3];
                std::memcpy(d, value.bytes, sizeof d);
                if (!normalize(d)) {
                    return false;
                }
                std::memcpy(value.bytes, d, sizeof d);
            } else {
                float f[3];
                std::memcpy(f, value.bytes, sizeof f);
                if (!normalize(f)) {
                    return false;
                }
                std::memcpy(value.bytes, f, sizeof f);
            }
            return true;
        }
        default:
            return true;
    }
}

void Entry::writeVariable(const ValueBuffer& value) const {
    // A variable bound read-only is never written. Entries without a variable are left unchanged
    // here and reach their setter through call().
    if (var_ && !boundReadOnly_) {
        std::memcpy(var_, value.bytes, size_);
    }
}

void Entry::call(const ValueBuffer& value) const {
    // value is not used for buttons. With neither a button callback nor a setter, nothing runs.
    if (kind_ == EntryKind::Button) {
        if (button_) {
            button_(clientData_);
        }
    } else if (setter_) {
        setter_(value.bytes, clientData_);
    }
}

}  // namespace thalorin::tweakbar
