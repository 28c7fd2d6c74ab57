#include "io/PresetFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "io/AtomicFile.h"
#include "parameters/LookTable.h"

namespace thalorin::io {

using nlohmann::json;

namespace {

// The shortest decimal that reads back as the same float: 0.1f is written
// 0.1, not 0.10000000149011612.
json number(float value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return json(std::strtod(std::string(text, result.ptr).c_str(), nullptr));
}

json triple(float a, float b, float c) {
    return json::array({number(a), number(b), number(c)});
}

// JSON as it stands in a file: on one line, control characters escaped and
// invalid UTF-8 replaced.
std::string shown(const json& j) {
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string inQuotes(const std::string& text) {
    return shown(json(text));
}

// As shown, with a space after each comma and colon: [0.5, 1.0, 0.25]. For
// the program's own values only, which nest two levels at most.
std::string onOneLine(const json& j) {
    std::string text;
    const char* separator = "";
    if (j.is_array()) {
        for (const json& item : j) {
            text += separator + onOneLine(item);
            separator = ", ";
        }
        return "[" + text + "]";
    }
    if (j.is_object()) {
        for (const auto& [key, item] : j.items()) {
            text += separator + inQuotes(key) + ": " + onOneLine(item);
            separator = ", ";
        }
        return "{" + text + "}";
    }
    return shown(j);
}

// Text from a file quoted in a message is cut to this many bytes and "…".
constexpr size_t kExcerptBytes = 40;
// The library's own messages, which can quote more, are cut here.
constexpr size_t kMaxMessageBytes = 200;

// The first `bytes` bytes of `text`, or fewer so that no UTF-8 sequence is cut.
std::string headOf(const std::string& text, size_t bytes) {
    if (text.size() <= bytes) {
        return text;
    }
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) {
        --bytes;
    }
    return text.substr(0, bytes);
}

std::string cut(const std::string& text) {
    return text.size() <= kExcerptBytes ? text : headOf(text, kExcerptBytes) + "\xe2\x80\xa6";
}

// A value from a file as a message shows it: as onOneLine would, but cut to a
// short excerpt, and built level by level without recursion, for any depth.
std::string excerpt(const json& j) {
    struct Level {
        const json* node;
        json::const_iterator next;
    };
    std::vector<Level> open;
    std::string text;
    const json* value = &j;
    while (text.size() <= kExcerptBytes) {
        if (value != nullptr) {
            if (value->is_structured()) {
                text += value->is_array() ? '[' : '{';
                open.push_back({value, value->cbegin()});
            } else {
                text +=
                    value->is_string()
                        ? inQuotes(headOf(value->get_ref<const std::string&>(), kExcerptBytes + 1))
                        : shown(*value);
            }
            value = nullptr;
        }
        if (open.empty()) {
            break;
        }
        Level& level = open.back();
        if (level.next == level.node->cend()) {
            text += level.node->is_array() ? ']' : '}';
            open.pop_back();
            continue;
        }
        if (level.next != level.node->cbegin()) {
            text += ", ";
        }
        if (level.node->is_object()) {
            text += inQuotes(headOf(level.next.key(), kExcerptBytes + 1)) + ": ";
        }
        value = &*level.next;
        ++level.next;
    }
    return cut(text);
}

// A key or name from a file, quoted and cut for a message.
std::string quotedExcerpt(const std::string& text) {
    return cut(inQuotes(headOf(text, kExcerptBytes + 1)));
}

// "a", "b", ... and N more: names from a file in one line of sensible length.
std::string nameList(const std::vector<std::string>& names) {
    constexpr size_t kShown = 10;
    std::string line;
    for (size_t i = 0; i < names.size() && i < kShown; ++i) {
        line += (i ? ", " : "") + quotedExcerpt(names[i]);
    }
    if (names.size() > kShown) {
        line += " and " + std::to_string(names.size() - kShown) + " more";
    }
    return line;
}

// How many single-character edits turn `a` into `b`, letter case aside.
size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            const size_t next = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = row[j];
            row[j] = next;
        }
    }
    return row[b.size()];
}

// "; did you mean "hair H"?" for a label a few typos from the entries', the
// nearest first; empty when none is near.
std::string nearestLabels(const std::string& key, const parameters::LookTable& table) {
    constexpr size_t kShown = 3;
    const size_t reach = std::max<size_t>(2, key.size() / 4);
    std::vector<std::pair<size_t, std::string>> near;
    for (const parameters::ParameterEntry* entry : table.entries()) {
        if (const size_t distance = editDistance(key, entry->label); distance <= reach) {
            near.emplace_back(distance, entry->label);
        }
    }
    if (near.empty()) {
        return "";
    }
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> labels;
    for (size_t i = 0; i < near.size() && i < kShown; ++i) {
        labels.push_back(near[i].second);
    }
    return "; did you mean " + nameList(labels) + "?";
}

// The strings that stand for numbers too large for a double, of either sign.
const std::string kInfinity = "\xe2\x88\x9e";  // U+221E
const std::string kNegativeInfinity = "-" + kInfinity;

// JSON has no infinity, and the parser refuses the whole text over one number
// too large for a double. Such numbers become the string "∞" or "-∞" instead,
// padded to the same length so that later syntax errors keep their columns;
// a value reads them as a number past every limit, held at the limit.
std::string markOverflowingNumbers(std::string text) {
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            size_t end = i;
            while (end < text.size() && std::strchr("0123456789+-.eE", text[end])) {
                ++end;
            }
            const std::string literal = text.substr(i, end - i);
            const std::string mark = '"' + (c == '-' ? kNegativeInfinity : kInfinity) + '"';
            if (literal.size() >= mark.size() &&
                !std::isfinite(std::strtod(literal.c_str(), nullptr))) {
                text.replace(i, literal.size(),
                             mark + std::string(literal.size() - mark.size(), ' '));
            }
            i = end - 1;
        }
    }
    return text;
}

// The number `j` holds: a JSON number, or an infinity for a number marked as
// too large for a double. None for any other value.
std::optional<double> numberOf(const json& j) {
    if (j.is_number()) {
        return j.get<double>();
    }
    if (j.is_string()) {
        const std::string& text = j.get_ref<const std::string&>();
        if (text == kInfinity || text == kNegativeInfinity) {
            return text == kInfinity ? HUGE_VAL : -HUGE_VAL;
        }
    }
    return std::nullopt;
}

// Numbers for whole and float values: past the type's range they are held at
// its end, never wrapped, where the entry's own limits take them further.
int32_t heldToInt32(double number) {
    return int32_t(std::clamp(number, double(INT32_MIN), double(INT32_MAX)));
}

float heldToFloat(double number) {
    return float(std::clamp(number, double(-std::numeric_limits<float>::max()),
                            double(std::numeric_limits<float>::max())));
}

// Names a preset may use for a label: the panel's "Disortion" is also
// accepted as it is spelt elsewhere. Files are written with the label.
const std::string& labelOf(const std::string& key) {
    static const std::pair<std::string, std::string> aliases[] = {{"Distortion", "Disortion"}};
    for (const auto& [alias, label] : aliases) {
        if (key == alias) {
            return label;
        }
    }
    return key;
}

json valueJson(const parameters::ParameterEntry& entry, const parameters::ParameterValue& value) {
    if (const parameters::Choice* choice = std::get_if<parameters::Choice>(&entry.binding)) {
        const int32_t i = std::get<int32_t>(value);
        return i >= 0 && size_t(i) < choice->names->size() ? json((*choice->names)[size_t(i)])
                                                           : json(nullptr);
    }
    return std::visit(parameters::Overloaded{
                          [](bool b) { return json(b); },
                          [](int32_t i) { return json(i); },
                          [](float f) { return number(f); },
                          [](const reef::Vec3f& v) { return triple(v.x, v.y, v.z); },
                          [](const reef::Color& c) { return triple(c.r, c.g, c.b); },
                      },
                      value);
}

// Three numbers, each held to the float range; false for anything else.
bool readTriple(const json& j, float out[3]) {
    if (!j.is_array() || j.size() != 3) {
        return false;
    }
    for (size_t i = 0; i < 3; ++i) {
        const std::optional<double> number = numberOf(j[i]);
        if (!number) {
            return false;
        }
        out[i] = heldToFloat(*number);
    }
    return true;
}

// The value of `j` for `entry`, before limits; sets `why` when it has none.
std::optional<parameters::ParameterValue> parseValue(const parameters::ParameterEntry& entry,
                                                     const parameters::ParameterValue& current,
                                                     const json& j, std::string& why) {
    if (const parameters::Choice* choice = std::get_if<parameters::Choice>(&entry.binding)) {
        if (!j.is_string()) {
            why = "expected the name of a choice";
            return std::nullopt;
        }
        const std::string name = j.get<std::string>();
        for (size_t i = 0; i < choice->names->size(); ++i) {
            if ((*choice->names)[i] == name) {
                return int32_t(i);
            }
        }
        why = "no choice named " + quotedExcerpt(name) + "; the choices are " +
              nameList(*choice->names);
        return std::nullopt;
    }
    return std::visit(parameters::Overloaded{
                          [&](bool) -> std::optional<parameters::ParameterValue> {
                              if (!j.is_boolean()) {
                                  why = "expected true or false";
                                  return std::nullopt;
                              }
                              return j.get<bool>();
                          },
                          [&](int32_t) -> std::optional<parameters::ParameterValue> {
                              const std::optional<double> d = numberOf(j);
                              if (!d || (std::isfinite(*d) && *d != std::floor(*d))) {
                                  why = "expected a whole number";
                                  return std::nullopt;
                              }
                              return heldToInt32(*d);
                          },
                          [&](float) -> std::optional<parameters::ParameterValue> {
                              const std::optional<double> d = numberOf(j);
                              if (!d) {
                                  why = "expected a number";
                                  return std::nullopt;
                              }
                              return heldToFloat(*d);
                          },
                          [&](const reef::Vec3f&) -> std::optional<parameters::ParameterValue> {
                              float v[3];
                              if (!readTriple(j, v)) {
                                  why = "expected [x, y, z], three numbers";
                                  return std::nullopt;
                              }
                              return reef::Vec3f(v[0], v[1], v[2]);
                          },
                          [&](const reef::Color&) -> std::optional<parameters::ParameterValue> {
                              float c[3];
                              if (!readTriple(j, c)) {
                                  why = "expected [r, g, b], three numbers";
                                  return std::nullopt;
                              }
                              return reef::Color(c[0], c[1], c[2]);
                          },
                      },
                      current);
}

// The stops of `j`, or why not.
std::string readGradient(const json& j, std::vector<reef::Color>& colors,
                         std::vector<float>& starts) {
    if (!j.is_array()) {
        return "expected a list of stops";
    }
    if (j.size() < 2 || j.size() > parameters::kMaxGradientStops) {
        return "expected 2 to " + std::to_string(parameters::kMaxGradientStops) + " stops, found " +
               std::to_string(j.size());
    }
    for (size_t i = 0; i < j.size(); ++i) {
        const json& stop = j[i];
        float c[3];
        const std::string which = "stop " + std::to_string(i) + ": ";
        if (!stop.is_object() || !stop.contains("color") || !readTriple(stop["color"], c)) {
            return which + "expected \"color\": [r, g, b], three numbers";
        }
        const std::optional<double> start =
            stop.contains("start") ? numberOf(stop["start"]) : std::nullopt;
        if (!start) {
            return which + "expected \"start\": a number";
        }
        // As the panel's colour and "starts at" entries hold them.
        colors.emplace_back(std::clamp(c[0], 0.0f, 1.0f), std::clamp(c[1], 0.0f, 1.0f),
                            std::clamp(c[2], 0.0f, 1.0f));
        starts.push_back(float(std::clamp(*start, 0.0, 1.0)));
    }
    return "";
}

struct TooDeep {};

// The document of `text`. Nesting deeper than any preset is refused (TooDeep)
// as it is met, so that nothing later walks a deep tree; each key given twice
// in one object is noted once in `duplicates`.
json parsed(const std::string& text, std::vector<std::string>& duplicates) {
    std::vector<std::set<std::string>> keysOfOpenObjects;
    std::set<std::string> noted;
    const json::parser_callback_t check = [&](int depth, json::parse_event_t event, json& value) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                if (depth >= int(kMaxPresetDepth)) {
                    throw TooDeep();
                }
                if (event == json::parse_event_t::object_start) {
                    keysOfOpenObjects.emplace_back();
                }
                break;
            case json::parse_event_t::object_end:
                keysOfOpenObjects.pop_back();
                break;
            case json::parse_event_t::key: {
                const std::string& key = value.get_ref<const std::string&>();
                if (!keysOfOpenObjects.back().insert(key).second && noted.insert(key).second) {
                    duplicates.push_back(key);
                }
                break;
            }
            default:
                break;
        }
        return true;
    };
    return json::parse(text, check);
}

// `text` with each byte that is no part of valid UTF-8 written as \xNN, so
// that a message quoting a file's bytes stays valid UTF-8.
std::string withInvalidBytesEscaped(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = [&text](size_t at) { return static_cast<unsigned char>(text[at]); };
        const unsigned char lead = byte(i);
        const size_t length = lead < 0x80                    ? 1
                              : lead >= 0xC2 && lead <= 0xDF ? 2
                              : lead >= 0xE0 && lead <= 0xEF ? 3
                              : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                             : 0;
        bool valid = length > 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k) {
            valid = (byte(i + k) & 0xC0) == 0x80;
        }
        if (valid && length > 2) {
            // No overlong forms, no surrogates, nothing past U+10FFFF.
            const unsigned char next = byte(i + 1);
            valid = !(lead == 0xE0 && next < 0xA0) && !(lead == 0xED && next > 0x9F) &&
                    !(lead == 0xF0 && next < 0x90) && !(lead == 0xF4 && next > 0x8F);
        }
        if (valid) {
            out.append(text, i, length);
            i += length;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", lead);
            out += escaped;
            ++i;
        }
    }
    return out;
}

// "at line 3, column 7: syntax error while parsing ..." from the library's text.
// The library quotes the token it stopped in ("last read: '...'"), which can
// be the rest of the file: it is cut to an excerpt.
std::string syntaxMessage(const json::parse_error& e) {
    std::string what = e.what();
    const size_t at = what.find("at line");
    if (at != std::string::npos) {
        what = what.substr(at);
    }
    const std::string lastRead = "last read: '";
    const size_t start = what.find(lastRead);
    const size_t end = what.rfind('\'');
    if (start == std::string::npos || end < start + lastRead.size()) {
        return withInvalidBytesEscaped(headOf(what, kMaxMessageBytes));
    }
    const size_t token = start + lastRead.size();
    return withInvalidBytesEscaped(
        headOf(what.substr(0, token) + cut(what.substr(token, end - token)) + what.substr(end),
               kMaxMessageBytes));
}

// The view of a "camera" member, or why it cannot be used.
std::string readCamera(const json& j, PresetCamera& camera) {
    if (!j.is_object()) {
        return "expected an object with \"eye\", \"center\" and \"fov\"";
    }
    float eye[3], center[3];
    for (const auto& [key, out] :
         {std::pair<const char*, float*>{"eye", eye}, {"center", center}}) {
        if (!j.contains(key) || !readTriple(j[key], out)) {
            return std::string("\"") + key + "\" is not three numbers";
        }
    }
    camera.eye = reef::Vec3f(eye[0], eye[1], eye[2]);
    camera.center = reef::Vec3f(center[0], center[1], center[2]);
    // The camera works out its direction in float: the square of the
    // distance must fit one, and be more than 0.
    const reef::Vec3f d = camera.center - camera.eye;
    const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
    if (!std::isfinite(squared)) {
        char text[96];
        std::snprintf(text, sizeof text,
                      "the eye is too far from the point it looks at: more than %.2g apart",
                      std::sqrt(double(std::numeric_limits<float>::max())));
        return text;
    }
    if (!(squared > 0)) {
        return "the eye is on the point it looks at";
    }
    if (j.contains("fov")) {
        const json& fov = j["fov"];
        if (!fov.is_number() || !(fov.get<double>() >= kMinPresetFov) ||
            !(fov.get<double>() <= kMaxPresetFov)) {
            char text[80];
            std::snprintf(text, sizeof text, "\"fov\" is not a number of degrees from %g to %g",
                          double(kMinPresetFov), double(kMaxPresetFov));
            return text;
        }
        camera.fov = fov.get<float>();
    }
    return {};
}

// The stops as {"color": [r, g, b], "start": s} objects.
json gradientJson(const model::GradientSettings& gradient) {
    json stops = json::array();
    for (size_t i = 0; i < gradient.colors.size() && i < gradient.starts.size(); ++i) {
        const reef::Color& c = gradient.colors[i];
        stops.push_back({{"color", triple(c.r, c.g, c.b)}, {"start", number(gradient.starts[i])}});
    }
    return stops;
}

}  // namespace

json presetValues(const parameters::LookSettings& look, const NormalMapNames& normalMapNames) {
    const parameters::LookTable table(look, normalMapNames);
    json values = json::object();
    for (const parameters::ParameterEntry* entry : table.entries()) {
        values[entry->label] = valueJson(*entry, *parameters::readValue(*entry));
    }
    return {{"values", values}, {"gradient", gradientJson(look.anemone.gradient)}};
}

std::string presetText(const parameters::LookSettings& look, const NormalMapNames& normalMapNames,
                       const std::optional<PresetCamera>& camera) {
    // Written by hand for the layout: the members in this order, one value or
    // stop a line, the values in the panel's order.
    const parameters::LookTable table(look, normalMapNames);
    std::string text = "{\n  \"format\": " + shown(kPresetFormat) +
                       ",\n  \"version\": " + std::to_string(kPresetVersion) + ",\n  \"values\": {";
    const char* separator = "\n";
    for (const parameters::ParameterEntry* entry : table.entries()) {
        text += separator + ("    " + inQuotes(entry->label)) + ": " +
                onOneLine(valueJson(*entry, *parameters::readValue(*entry)));
        separator = ",\n";
    }
    text += "\n  },\n  \"gradient\": [";
    separator = "\n";
    for (const json& stop : gradientJson(look.anemone.gradient)) {
        text += separator + ("    " + onOneLine(stop));
        separator = ",\n";
    }
    text += "\n  ]";
    if (camera) {
        const json view = {{"eye", triple(camera->eye.x, camera->eye.y, camera->eye.z)},
                           {"center", triple(camera->center.x, camera->center.y, camera->center.z)},
                           {"fov", number(camera->fov)}};
        text += ",\n  \"camera\": " + onOneLine(view);
    }
    return text + "\n}\n";
}

PresetReading readPreset(const std::string& text, const NormalMapNames& normalMapNames,
                         const parameters::LookSettings& base) {
    PresetReading reading;
    reading.look = base;
    json preset;
    std::vector<std::string> duplicates;
    try {
        preset = parsed(markOverflowingNumbers(text), duplicates);
    } catch (const TooDeep&) {
        reading.error =
            "not a preset: nested more than " + std::to_string(kMaxPresetDepth) + " levels deep";
        return reading;
    } catch (const json::parse_error& e) {
        reading.error = "not JSON: " + syntaxMessage(e);
        return reading;
    } catch (const json::exception& e) {
        reading.error = "not JSON: " + withInvalidBytesEscaped(headOf(e.what(), kMaxMessageBytes));
        return reading;
    }
    if (!preset.is_object() || !preset.contains("format") || preset["format"] != kPresetFormat) {
        reading.error = std::string("not a preset: no \"format\": \"") + kPresetFormat + "\"";
        return reading;
    }
    if (!duplicates.empty()) {
        reading.warnings.push_back("keys given more than once, the last one used: " +
                                   nameList(duplicates));
    }
    if (preset.contains("version") && preset["version"] != kPresetVersion) {
        reading.warnings.push_back("version " + excerpt(preset["version"]) + " read as version " +
                                   std::to_string(kPresetVersion));
    }

    parameters::LookTable table(base, normalMapNames);
    std::vector<std::string> unknown;
    if (preset.contains("values")) {
        const json& values = preset["values"];
        if (!values.is_object()) {
            reading.warnings.push_back("\"values\": expected an object; no value read");
        } else {
            for (const auto& [key, j] : values.items()) {
                const std::string& label = labelOf(key);
                const parameters::ParameterEntry* entry = table.find(label);
                if (!entry) {
                    unknown.push_back(key);
                    continue;
                }
                std::string why;
                std::optional<parameters::ParameterValue> value =
                    parseValue(*entry, *parameters::readValue(*entry), j, why);
                if (value) {
                    value = parameters::limitedValue(*entry, *value);
                    if (!value) {
                        why = "cannot be used";
                    }
                }
                if (!value) {
                    reading.warnings.push_back(quotedExcerpt(key) + ": " + why + "; skipped");
                    continue;
                }
                parameters::storeValue(*entry, *value);
            }
        }
    }
    if (!unknown.empty()) {
        reading.warnings.insert(reading.warnings.begin(),
                                "unknown keys ignored: " + nameList(unknown));
    }

    if (preset.contains("gradient")) {
        std::vector<reef::Color> colors;
        std::vector<float> starts;
        const std::string why = readGradient(preset["gradient"], colors, starts);
        if (why.empty()) {
            table.look().anemone.gradient.colors = std::move(colors);
            table.look().anemone.gradient.starts = std::move(starts);
        } else {
            reading.warnings.push_back("\"gradient\": " + why + "; skipped");
        }
    }
    if (preset.contains("camera")) {
        PresetCamera camera;
        const std::string why = readCamera(preset["camera"], camera);
        if (why.empty()) {
            reading.camera = camera;
        } else {
            reading.warnings.push_back("\"camera\": " + why + "; ignored");
        }
    }
    reading.look = table.look();
    return reading;
}

PresetReading readPresetFile(const std::string& path, const NormalMapNames& normalMapNames,
                             const parameters::LookSettings& base) {
    std::string text;
    const std::string why = readWholeFile(path, text, kMaxPresetBytes);
    if (!why.empty()) {
        PresetReading reading;
        reading.look = base;
        reading.error = why;
        return reading;
    }
    return readPresetFrom(path, text, normalMapNames, base);
}

PresetReading readPresetFrom(const std::string& source, const std::string& text,
                             const NormalMapNames& normalMapNames,
                             const parameters::LookSettings& base) {
    PresetReading reading = readPreset(text, normalMapNames, base);
    if (!reading.error.empty()) {
        reading.error = source + ": " + reading.error;
    }
    for (std::string& warning : reading.warnings) {
        warning = source + ": " + warning;
    }
    return reading;
}

namespace {

// --set's label for the whole gradient, as a preset names it.
constexpr const char* kGradientKey = "gradient";

// A colour as "#rrggbb" or "#rgb", each channel out of 255 (or 15) as the
// panel's colour entries hold it.
std::optional<reef::Color> hexColour(const std::string& text) {
    if ((text.size() != 7 && text.size() != 4) || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        return std::nullopt;
    }
    const size_t width = text.size() == 7 ? 2 : 1;
    const float full = width == 2 ? 255.0f : 15.0f;
    float channels[3];
    for (size_t i = 0; i < 3; ++i) {
        channels[i] = float(std::stoul(text.substr(1 + i * width, width), nullptr, 16)) / full;
    }
    return reef::Color(channels[0], channels[1], channels[2]);
}

// The stops of "START:#rrggbb,START:#rrggbb,...", starts held to 0..1 as a
// preset's are; or why not.
std::string readGradientText(const std::string& text, model::GradientSettings& gradient) {
    const std::string expected =
        "expected stops as START:#RRGGBB separated by commas, such as 0:#402030,1:#ffd0e0";
    std::vector<std::string> stops(1);
    for (const char c : text) {
        if (c == ',') {
            stops.emplace_back();
        } else if (c != ' ') {
            stops.back() += c;
        }
    }
    if (stops.size() < 2 || stops.size() > parameters::kMaxGradientStops) {
        return "expected 2 to " + std::to_string(parameters::kMaxGradientStops) + " stops, found " +
               std::to_string(stops.size()) + "; " + expected;
    }
    std::vector<reef::Color> colors;
    std::vector<float> starts;
    for (size_t i = 0; i < stops.size(); ++i) {
        const std::string& stop = stops[i];
        const size_t colon = stop.find(':');
        std::optional<double> start;
        if (colon != std::string::npos && colon > 0) {
            std::vector<std::string> ignored;
            try {
                start = numberOf(parsed(markOverflowingNumbers(stop.substr(0, colon)), ignored));
            } catch (const TooDeep&) {
            } catch (const json::exception&) {
            }
        }
        const std::optional<reef::Color> colour =
            colon == std::string::npos ? std::nullopt : hexColour(stop.substr(colon + 1));
        if (!start || !colour) {
            return "stop " + std::to_string(i) + " " + quotedExcerpt(stop) + ": " + expected;
        }
        colors.push_back(*colour);
        starts.push_back(float(std::clamp(*start, 0.0, 1.0)));
    }
    gradient.colors = std::move(colors);
    gradient.starts = std::move(starts);
    return "";
}

}  // namespace

std::string storeSetting(const std::string& assignment, const NormalMapNames& normalMapNames,
                         parameters::LookSettings& look) {
    const size_t equals = assignment.find('=');
    if (equals == std::string::npos) {
        return quotedExcerpt(assignment) + ": expected LABEL=VALUE";
    }
    const std::string key = assignment.substr(0, equals);
    const std::string text = assignment.substr(equals + 1);
    if (key == kGradientKey) {
        const std::string why = readGradientText(text, look.anemone.gradient);
        return why.empty() ? "" : quotedExcerpt(key) + ": " + why;
    }
    const std::string& label = labelOf(key);
    parameters::LookTable table(look, normalMapNames);
    const parameters::ParameterEntry* entry = table.find(label);
    if (!entry) {
        return quotedExcerpt(key) + ": no entry of the panel has this label" +
               nearestLabels(key, table);
    }
    const parameters::ParameterValue current = *parameters::readValue(*entry);
    const bool triple = std::holds_alternative<reef::Vec3f>(current) ||
                        std::holds_alternative<reef::Color>(current);
    // Text that is not JSON (a choice's name, a word where a number belongs)
    // is taken as a string, which the entry's parsing then names.
    json j = json(text);
    if (!std::get_if<parameters::Choice>(&entry->binding)) {
        std::vector<std::string> duplicates;
        try {
            j = parsed(markOverflowingNumbers(triple ? "[" + text + "]" : text), duplicates);
        } catch (const TooDeep&) {
        } catch (const json::exception&) {
        }
    }
    std::string why;
    std::optional<parameters::ParameterValue> value = parseValue(*entry, current, j, why);
    if (triple && !value) {
        why = std::holds_alternative<reef::Color>(current) ? "expected r,g,b, three numbers"
                                                           : "expected x,y,z, three numbers";
    }
    if (value) {
        value = parameters::limitedValue(*entry, *value);
        if (!value) {
            why = "cannot be used";
        }
    }
    if (!value) {
        // A choice's message names the text already.
        return quotedExcerpt(key) + ": " + why +
               (std::get_if<parameters::Choice>(&entry->binding) ? ""
                                                                 : ", not " + quotedExcerpt(text));
    }
    parameters::storeValue(*entry, *value);
    look = table.look();
    return "";
}

void writePresetFile(const std::string& path, const parameters::LookSettings& look,
                     const NormalMapNames& normalMapNames,
                     const std::optional<PresetCamera>& camera) {
    writeFileAtomically(path, presetText(look, normalMapNames, camera));
}

}  // namespace thalorin::io
