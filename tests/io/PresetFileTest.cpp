// Preset text written and read against the real panel table, without a panel.
#include "io/PresetFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "panel/StandaloneParameters.h"

namespace {

using thalorin::ParameterEntry;
using thalorin::ParameterState;
using thalorin::ParameterValue;
using thalorin::io::readPreset;

// The panel's table with the program's start values, and the bundled
// normal maps' names.
struct Table : thalorin::StandaloneParameters {
    Table() : StandaloneParameters({"bumps", "cells", "ridges", "scales"}) {}
};

std::string preset(const std::string& values, const std::string& gradient = "") {
    return R"({"format": "thalorin-preset", "version": 1, "values": {)" + values + "}" +
           (gradient.empty() ? "" : R"(, "gradient": )" + gradient) + "}";
}

// Every kept entry gets a value other than its start value that a typed edit
// would keep (odd floats included), and so do the gradient stops; the text
// reads back to exactly that state.
TEST(PresetFile, SaveThenLoadGivesBackEveryValueAndTheGradient) {
    Table table;
    const ParameterState defaults = table.state();
    ParameterState edited = defaults;
    int n = 0;
    for (auto& [label, value] : edited.values) {
        ++n;
        std::visit(thalorin::Overloaded{
                       [](bool& b) { b = !b; },
                       [&](int32_t& i) { i = label == "normal map" ? 2 : i + 1; },
                       [&](float& f) { f = std::nextafter(0.1f * float(n), 1.0f); },
                       [](reef::Vec3f& v) { v = reef::Vec3f(0.6f, 0.0f, 0.8f); },
                       [&](reef::Color& c) { c = reef::Color(0.1f, 1.0f / 3, 0.7f * n / 50); },
                   },
                   value);
        const ParameterEntry* entry = nullptr;
        for (const ParameterEntry* e : table.entries()) {
            entry = e->label == label ? e : entry;
        }
        ASSERT_TRUE(entry);
        const auto limited = thalorin::limitedValue(*entry, value);
        ASSERT_TRUE(limited) << label;
        value = *limited;
    }
    edited.gradientColors = {reef::Color(0.25f, 0.5f, 1.0f / 3), reef::Color(1, 0, 0),
                             reef::Color(0, 0, 0.125f)};
    edited.gradientStarts = {0.0f, 1.0f / 7, 1.0f};
    ASSERT_NE(edited, defaults);

    const std::string text = thalorin::io::presetText(edited, table.entries());
    const auto reading = readPreset(text, table.entries(), defaults);
    EXPECT_EQ(reading.error, "");
    EXPECT_TRUE(reading.warnings.empty()) << reading.warnings.front();
    EXPECT_EQ(reading.state, edited);
    // Format first; labels are the keys, one value a line; the choice is
    // stored by name; FPS is not stored.
    EXPECT_EQ(text.rfind("{\n  \"format\": \"thalorin-preset\",\n  \"version\": 1,\n", 0), 0u);
    EXPECT_NE(text.find("\n    \"Bend Axis\": [0.6, 0.0, 0.8],\n"), std::string::npos);
    EXPECT_NE(text.find("\"normal map\": \"ridges\""), std::string::npos);
    EXPECT_EQ(text.find("FPS"), std::string::npos);
}

// Text that is not a preset changes nothing and says why in one line.
TEST(PresetFile, TextThatIsNotAPresetGivesOneLineWhy) {
    const struct {
        const char* name;
        std::string text;
        const char* why;
    } cases[] = {
        {"empty", "", "not JSON: at line 1, column 1"},
        {"cut short", "{\"format\": \"thalorin-preset\",\n \"values\": {\"R\": 1", "not JSON: at line 2, column 19"},
        {"not an object", "[1, 2]", "not a preset"},
        {"no format", R"({"values": {"R": 1}})", "not a preset"},
        {"another format", R"({"format": "thalorin-scene", "values": {}})", "not a preset"},
        {"format not text", R"({"format": 1})", "not a preset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table table;
        const auto reading = readPreset(c.text, table.entries(), table.state());
        EXPECT_EQ(reading.error.rfind(c.why, 0), 0u) << reading.error;
        EXPECT_EQ(reading.error.find('\n'), std::string::npos);
    }
}

// Good values are stored (limited as a typed edit would be), bad ones are
// skipped by key, and unknown keys are named together in one line.
TEST(PresetFile, ValuesAreLimitedOrSkippedByKey) {
    Table table;
    const ParameterState base = table.state();
    const auto reading = readPreset(
        preset(R"("num waves": 99, "R": -5, "Bend Axis": [0, 3, 4], "normal map": "cells",
                  "use SSS": "yes", "H": -1e999, "Diffuse": [0.5, 2, -1], "r": 12.5,
                  "Hair in line": 2.5, "colour": 1, "FPS": 30)",
               R"([{"color": [0, 0, 0], "start": 0}, {"color": [1, 1, 1], "start": 7}])"),
        table.entries(), base);
    ASSERT_EQ(reading.error, "");
    const ParameterState& s = reading.state;
    EXPECT_EQ(*s.find("num waves"), ParameterValue(int32_t(20)));
    EXPECT_EQ(*s.find("R"), ParameterValue(0.1f));
    EXPECT_EQ(*s.find("Bend Axis"), ParameterValue(reef::Vec3f(0, 0.6f, 0.8f)));
    EXPECT_EQ(*s.find("normal map"), ParameterValue(int32_t(1)));
    EXPECT_EQ(*s.find("Diffuse"), ParameterValue(reef::Color(0.5f, 1, 0)));
    EXPECT_EQ(*s.find("r"), ParameterValue(12.5f));
    for (const char* skipped : {"use SSS", "H", "Hair in line"}) {
        EXPECT_EQ(*s.find(skipped), *base.find(skipped)) << skipped;
    }
    EXPECT_EQ(s.gradientStarts, (std::vector<float>{0, 1}));

    ASSERT_EQ(reading.warnings.size(), 4u);
    EXPECT_EQ(reading.warnings[0], R"(unknown keys ignored: "FPS", "colour")");
    const std::string all = reading.warnings[1] + reading.warnings[2] + reading.warnings[3];
    for (const char* key : {"\"use SSS\": expected true or false", "\"H\": not a finite number",
                            "\"Hair in line\": expected a whole number"}) {
        EXPECT_NE(all.find(key), std::string::npos) << key;
    }
}

TEST(PresetFile, ABadGradientLeavesTheStopsAsTheyWere) {
    const struct {
        const char* name;
        const char* gradient;
    } cases[] = {
        {"one stop", R"([{"color": [0, 0, 0], "start": 0}])"},
        {"not a list", R"({"color": [0, 0, 0]})"},
        {"colour of two", R"([{"color": [0, 0], "start": 0}, {"color": [1, 1, 1], "start": 1}])"},
        {"no start", R"([{"color": [0, 0, 0]}, {"color": [1, 1, 1], "start": 1}])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table table;
        const ParameterState base = table.state();
        const auto reading = readPreset(preset("", c.gradient), table.entries(), base);
        EXPECT_EQ(reading.error, "");
        EXPECT_EQ(reading.state, base);
        ASSERT_EQ(reading.warnings.size(), 1u);
        EXPECT_EQ(reading.warnings[0].rfind("\"gradient\": ", 0), 0u);
    }
}

}  // namespace
