/*
 * Holds the scene's start values, the panel's table of entries, and the functions that read, store
 * and limit an entry's value through its binding. keepsValue decides which entries carry a value.
 * readValue, storeValue and limitedValue each visit the binding, so every binding kind maps to one
 * ParameterValue alternative. optionNumber reads min and max back out of an entry's option text,
 * and limitedValue uses them to hold numbers within range.
 */
#include "panel/ParameterTable.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace thalorin {

// The values a new scene starts from, set field by field.
SceneSettings SceneSettings::startValues() {
    SceneSettings s;
    s.textureAlpha = 0.8f;
    s.viewTexture = false;
    s.bumpMapping = true;
    s.normalMapSelection = 0;
    s.viewDepthTexture = false;
    s.viewNormalDepth = false;
    s.ssaoDarkness = 0.7f;
    s.ssaoTotStrength = 0.38f;
    s.ssaoStrength = 0.3f;
    s.ssaoOffset = 0.002f;
    s.ssaoFalloff = 0.0f;
    s.ssaoRad = 0.03f;
    s.useSss = true;
    s.sssPower = 4.0f;
    s.sssScale = 9.0f;
    s.sssDistortion = 0.185f;
    s.sssAmbient = 2.0f;
    s.sssShininess = 0.0f;
    s.sssDiffuse = reef::Color(0.85f, 0.63f, 0.51f);
    s.kC = 0.5f;
    s.kL = 0.05f;
    s.kQ = 0.0001f;
    s.specScale = 0.0f;
    s.viewCapsules = false;
    s.viewBloom = false;
    s.animation = true;
    return s;
}

// A non-persistent entry never keeps a value. Among persistent ones, only shape fields, bools,
// floats, colours and choices do; every other binding kind falls to the catch-all and returns
// false.
bool keepsValue(const ParameterEntry& entry) {
    if (!entry.persistent) {
        return false;
    }
    return std::visit(Overloaded{
                          [](const ShapeField&) { return true; },
                          [](bool*) { return true; },
                          [](float*) { return true; },
                          [](reef::Color*) { return true; },
                          [](const Choice&) { return true; },
                          [](const auto&) { return false; },
                      },
                      entry.binding);
}

bool isShape(const ParameterEntry& entry) {
    return std::holds_alternative<ShapeField>(entry.binding);
}

// Returns none for any entry keepsValue rejects. A shape field is read through its member pointer
// on the model, and a choice yields its selected index.
std::optional<ParameterValue> readValue(const ParameterEntry& entry) {
    if (!keepsValue(entry)) {
        return std::nullopt;
    }
    return std::visit(
        Overloaded{
            [](const ShapeField& f) -> std::optional<ParameterValue> {
                // The inner visit turns the member's type into the matching ParameterValue
                // alternative.
                return std::visit([&](auto member) { return ParameterValue(f.model->*member); },
                                  f.member);
            },
            [](bool* p) -> std::optional<ParameterValue> { return *p; },
            [](float* p) -> std::optional<ParameterValue> { return *p; },
            [](reef::Color* p) -> std::optional<ParameterValue> { return *p; },
            [](const Choice& c) -> std::optional<ParameterValue> { return *c.selection; },
            [](const auto&) -> std::optional<ParameterValue> { return std::nullopt; },
        },
        entry.binding);
}

namespace {

// Stores only when the value holds exactly T and never converts, e.g. a float entry given int32_t
// 3 returns false and stays unchanged.
template <typename T>
bool storeInto(T* target, const ParameterValue& value) {
    if (const T* v = std::get_if<T>(&value)) {
        *target = *v;
        return true;
    }
    return false;
}

}  // namespace

// Unlike readValue, this does not consult keepsValue, so it also stores into bound entries that
// are not persistent. Separators, actions and the like return false.
bool storeValue(const ParameterEntry& entry, const ParameterValue& value) {
    return std::visit(
        Overloaded{
            [&](const ShapeField& f) {
                return std::visit(
                    [&](auto member) { return storeInto(&(f.model->*member), value); }, f.member);
            },
            [&](bool* p) { return storeInto(p, value); },
            [&](float* p) { return storeInto(p, value); },
            [&](reef::Color* p) { return storeInto(p, value); },
            [&](const Choice& c) { return storeInto(c.selection, value); },
            [](const auto&) { return false; },
        },
        entry.binding);
}

// Returns none when the entry keeps no value or the value's kind differs from the current one.
// Otherwise it gives the value as the entry would accept it: ints and floats are clamped to the
// option text's min and max, directions are normalised and colours are clamped channel by channel.
std::optional<ParameterValue> limitedValue(const ParameterEntry& entry, ParameterValue value) {
    const std::optional<ParameterValue> current = readValue(entry);
    if (!current || current->index() != value.index()) {
        return std::nullopt;
    }
    const auto limit = [&](double number) {
        if (auto lo = optionNumber(entry.options, "min")) {
            number = std::max(number, *lo);
        }
        if (auto hi = optionNumber(entry.options, "max")) {
            number = std::min(number, *hi);
        }
        return number;
    };
    // Choices are checked before the generic visit: the index must fall within the names, e.g.
    // with 3 names only 0 to 2 pass.
    if (const Choice* choice = std::get_if<Choice>(&entry.binding)) {
        const int32_t i = std::get<int32_t>(value);
        if (i < 0 || size_t(i) >= choice->names->size()) {
            return std::nullopt;
        }
        return value;
    }
    return std::visit(
        Overloaded{
            [](bool b) -> std::optional<ParameterValue> { return b; },
            [&](int32_t i) -> std::optional<ParameterValue> {
                // E.g. options "min=0 max=20" turn 25 into 20. The result is then held to the
                // int32_t range before the cast back.
                return int32_t(std::clamp(limit(i), double(INT32_MIN), double(INT32_MAX)));
            },
            [&](float f) -> std::optional<ParameterValue> {
                // NaN and infinities are rejected outright, not clamped.
                if (!std::isfinite(f)) {
                    return std::nullopt;
                }
                return float(std::clamp(limit(f), double(-FLT_MAX), double(FLT_MAX)));
            },
            [](reef::Vec3f v) -> std::optional<ParameterValue> {
                const double x = v.x, y = v.y, z = v.z;
                const double length = std::sqrt(x * x + y * y + z * z);
                // The !(length > 0) test also catches a NaN length. A zero or infinite length has
                // no direction to keep.
                if (!(length > 0) || !std::isfinite(length)) {
                    return std::nullopt;
                }
                // E.g. (3, 0, 4) becomes (0.6, 0, 0.8).
                return reef::Vec3f(float(x / length), float(y / length), float(z / length));
            },
            [](reef::Color c) -> std::optional<ParameterValue> {
                // Any non-finite channel rejects the whole colour. Finite channels are held to 0
                // to 1.
                for (float* channel : {&c.r, &c.g, &c.b}) {
                    if (!std::isfinite(*channel)) {
                        return std::nullopt;
                    }
                    *channel = std::clamp(*channel, 0.0f, 1.0f);
                }
                return c;
            },
        },
        value);
}

// Splits the text on whitespace and returns the first word starting with "key=" whose remainder
// begins with a number. E.g. "min=0.1 max=2000 step=5" with "max" gives 2000. A word without
// digits after the prefix is skipped, and the search goes on.
std::optional<double> optionNumber(const std::string& options, const std::string& key) {
    std::istringstream words(options);
    std::string word;
    const std::string prefix = key + "=";
    while (words >> word) {
        if (word.rfind(prefix, 0) != 0) {
            continue;
        }
        const std::string text = word.substr(prefix.size());
        char* end = nullptr;
        const double number = std::strtod(text.c_str(), &end);
        // strtod reads only the leading number, so "max=5abc" gives 5 and "min=0." gives 0.
        if (end != text.c_str()) {
            return number;
        }
    }
    return std::nullopt;
}

// Entries are listed in panel order. Every binding holds the address of a field of the model or of
// s, so both must outlive the entries.
std::vector<ParameterEntry> parameterTable(AnemoneModel& model, SceneSettings& s,
                                           const std::vector<std::string>& normalMapNames,
                                           const PanelActions& actions) {
    AnemoneModel* m = &model;
    // Pairs the model with a member pointer, so reads and writes go through ShapeField and every
    // change rebuilds the model.
    const auto shape = [m](const char* label, ShapeField::Member member,
                           const std::string& options) {
        return ParameterEntry{label, ShapeField{m, member}, options};
    };
    // The largest lengths and factors a rebuild builds with, so that the range
    // text tells them and a value typed past them is held by the panel.
    const std::string length = " max=" + std::to_string(int(AnemoneModel::kMaxLength));
    const std::string factor = " max=" + std::to_string(int(AnemoneModel::kMaxFactor));
    // An empty label with no binding, which addEntry turns into a panel separator.
    const ParameterEntry separator{"", std::monostate{}, ""};
    using M = AnemoneModel;
    return {
        separator,
        {"FPS", Readout{actions.averageFps}, ""},
        separator,
        shape("r", &M::topRadius, "min=0" + length + " step=5"),
        shape("R", &M::bottomRadius, "min=0.1" + length + " step=5"),
        shape("H", &M::bodyHeight, "min=0.1" + length + " step=10"),
        separator,
        shape("middle R", &M::middleRadius, "min=0.1" + length + " step=5"),
        shape("middle R H", &M::middleHeight, "min=0.0 max=1.0 step=0.1"),
        shape("vertical scale", &M::capScale, "min=0.0 max=1.0 step=0.05"),
        separator,
        shape("Radial segments", &M::radialSegments, "min=1 step=10"),
        shape("Height segments", &M::heightSegments, "min=1 step=10"),
        separator,
        shape("sole clamp", &M::soleClamp, "min=0.0 max=1.0 step=0.1"),
        shape("wave size", &M::waveSize, "min=0" + factor + " step=0.02"),
        shape("num waves", &M::numWaves, "min=0 max=20 step=1"),
        separator,
        shape("Bend Angle", &M::bendAngle, "min=0. max=180. step=1."),
        shape("Bend Axis", &M::bendAxis, "opened=1"),
        separator,
        shape("Hair in line", &M::hairInLine, "min=0 step=1"),
        shape("Number of lines", &M::numberOfLines, "min=0 max=20 step=1"),
        shape("hair R", &M::hairRadius, "min=0.1" + length + " step=1"),
        shape("hair H", &M::hairHeight, "min=0.1" + length + " step=1"),
        shape("hair cylindrical", &M::hairCylindrical, ""),
        separator,
        {"texture alpha", &s.textureAlpha, "min=0.01 max=1.0 step=0.05"},
        {"view texture", &s.viewTexture, ""},
        {"bump mapping", &s.bumpMapping, ""},
        {"normal map", Choice{&normalMapNames, &s.normalMapSelection}, ""},
        separator,
        {"view depth texture", &s.viewDepthTexture, ""},
        {"view normal depth", &s.viewNormalDepth, ""},
        {"SSAO darkness", &s.ssaoDarkness, "min=0.0 max=1.0 step=0.1"},
        {"SSAO totStrength", &s.ssaoTotStrength, "min=0.0 max=1.0 step=0.01"},
        {"SSAO strength", &s.ssaoStrength, "min=0.0 max=1.0 step=0.1"},
        {"SSAO offset", &s.ssaoOffset, "min=0.0 max=1.0 step=0.001"},
        {"SSAO falloff", &s.ssaoFalloff, "min=0.0 max=1.0 step=0.1"},
        {"SSAO rad", &s.ssaoRad, "min=0.0 max=1.0 step=0.01"},
        separator,
        {"use SSS", &s.useSss, ""},
        {"Power", &s.sssPower, "min=0.0 step=1.0"},
        {"Scale", &s.sssScale, "min=0.0 step=1.0"},
        {"Disortion", &s.sssDistortion, "min=0.0 max=1.0 step=0.005"},
        {"Ambient", &s.sssAmbient, "min=0.0 step=0.5"},
        {"Shininess", &s.sssShininess, "min=0.0 step=10.0"},
        {"Diffuse", &s.sssDiffuse, ""},
        {"KC", &s.kC, "min=0.0 max=1.0 step=0.1"},
        {"KL", &s.kL, "min=0.0 max=1.0 step=0.05"},
        {"KQ", &s.kQ, "min=0.0 max=1.0 step=0.0001"},
        {"Spec scale", &s.specScale, "min=0.0 max=30.0 step=0.1"},
        separator,
        {"view triangles", &m->viewTriangles, ""},
        {"view normals", &m->viewNormals, ""},
        {"view model", &m->viewModel, ""},
        {"view hair", &m->viewHair, ""},
        {"view capsules", &s.viewCapsules, ""},
        {"view bloom", &s.viewBloom, ""},
        {"animation", &s.animation, ""},
        {"normals lengths", &m->normalsLength, "min=1 step=2"},
        separator,
        {"Add color", Action{actions.addColor}, ""},
        {"Remove color", Action{actions.removeColor}, ""},
    };
}

}  // namespace thalorin
