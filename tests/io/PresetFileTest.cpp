// Preset text written and read against the real panel table, without a panel.
#include "io/PresetFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "parameters/LookTable.h"
#include "parameters/RandomLook.h"
#include "tests/support/LookValues.h"

namespace {

using thalorin::io::readPreset;
using thalorin::parameters::LookSettings;
using thalorin::parameters::ParameterEntry;
using thalorin::parameters::ParameterValue;

using thalorin::test::lookValue;

// The program's start values and the bundled normal maps' names.
struct Table {
    // Default-constructed settings are the program's start values, and each call gives a fresh
    // copy, so a test can edit one and still compare it with another.
    LookSettings state() const { return {}; }
    // A choice is stored as its index in this list, so "cells" is 1, "ridges" 2 and "scales" 3, as
    // the expected values below assume.
    const thalorin::io::NormalMapNames& names() const { return names_; }

private:
    // Every "no choice named" message below lists these four, in this order.
    thalorin::io::NormalMapNames names_ = {"bumps", "cells", "ridges", "scales"};
};

// Puts the given values inside a values object after the format and version keys, and adds the
// gradient key only when gradient text is given; preset("") therefore gives empty values and no
// gradient.
std::string preset(const std::string& values, const std::string& gradient = "") {
    return R"({"format": "thalorin-preset", "version": 1, "values": {)" + values + "}" +
           (gradient.empty() ? "" : R"(, "gradient": )" + gradient) + "}";
}

// Every kept entry gets a value other than its start value that a typed edit
// would keep (odd floats included), and so do the gradient stops; the text
// reads back to exactly that state.
TEST(PresetFile, SaveThenLoadGivesBackEveryValueAndTheGradient) {
    Table table;
    const LookSettings defaults = table.state();
    thalorin::parameters::LookTable editor(defaults, table.names());
    // n counts entries from 1, so each float and each colour gets a different value.
    int n = 0;
    for (const ParameterEntry* entry : editor.entries()) {
        ++n;
        const std::string& label = entry->label;
        ParameterValue value = *thalorin::parameters::readValue(*entry);
        // Switches flip, and whole numbers go up by one, except the normal map choice, which is
        // set to 2, "ridges". Floats become the float next after 0.1·n toward 1, which reads back
        // equal only if every digit is written. Colours take a third and fractions of n, which
        // have no short decimal form either.
        std::visit(thalorin::parameters::Overloaded{
                       [](bool& b) { b = !b; },
                       [&](int32_t& i) { i = label == "normal map" ? 2 : i + 1; },
                       [&](float& f) { f = std::nextafter(0.1f * float(n), 1.0f); },
                       [](reef::Vec3f& v) { v = reef::Vec3f(0.6f, 0.0f, 0.8f); },
                       [&](reef::Color& c) { c = reef::Color(0.1f, 1.0f / 3, 0.7f * n / 50); },
                   },
                   value);
        // The entry's own limits are applied as a typed edit would apply them; an entry that
        // yields no limited value stops the test and names its label.
        const auto limited = thalorin::parameters::limitedValue(*entry, value);
        ASSERT_TRUE(limited) << label;
        ASSERT_TRUE(thalorin::parameters::storeValue(*entry, *limited));
    }
    // look() gathers the stored values into one settings object; the gradient is no entry, so its
    // stops are set by hand after it.
    LookSettings edited = editor.look();
    edited.anemone.gradient.colors = {reef::Color(0.25f, 0.5f, 1.0f / 3), reef::Color(1, 0, 0),
                                      reef::Color(0, 0, 0.125f)};
    // Starts pair with colours by index; 1/7 has no short exact decimal, so it checks the written
    // precision.
    edited.anemone.gradient.starts = {0.0f, 1.0f / 7, 1.0f};
    // Keeps the round trip from passing on a look that was never edited.
    ASSERT_NE(edited, defaults);

    const std::string text = thalorin::io::presetText(edited, table.names());
    // The defaults passed here are the base for any value the text lacks or that is skipped.
    const auto reading = readPreset(text, table.names(), defaults);
    EXPECT_EQ(reading.error, "");
    EXPECT_TRUE(reading.warnings.empty()) << reading.warnings.front();
    EXPECT_EQ(reading.look, edited);
    // Format first; labels are the keys, one value a line; the choice is
    // stored by name; FPS is not stored.
    EXPECT_EQ(text.rfind("{\n  \"format\": \"thalorin-preset\",\n  \"version\": 1,\n", 0), 0u);
    // The direction set above is written on one line as an array, indented four spaces inside the
    // values object.
    EXPECT_NE(text.find("\n    \"Bend Axis\": [0.6, 0.0, 0.8],\n"), std::string::npos);
    // The choice index 2 is written as its name from the table, not as a number.
    EXPECT_NE(text.find("\"normal map\": \"ridges\""), std::string::npos);
    EXPECT_EQ(text.find("FPS"), std::string::npos);
}

// Text that is not a preset changes nothing and says why in one line.
TEST(PresetFile, TextThatIsNotAPresetGivesOneLineWhy) {
    const struct {
        const char* name;
        std::string text;
        std::string why;
    } cases[] = {
        {"empty", "", "not JSON: at line 1, column 1"},
        {"cut short", "{\"format\": \"thalorin-preset\",\n \"values\": {\"R\": 1",
         "not JSON: at line 2, column 19"},
        {"not an object", "[1, 2]", "not a preset"},
        {"no format", R"({"values": {"R": 1}})", "not a preset"},
        {"another format", R"({"format": "thalorin-scene", "values": {}})", "not a preset"},
        {"format not text", R"({"format": 1})", "not a preset"},
        {"a string never closed", "{\"format\": \"" + std::string(100000, 'x'),
         "not JSON: at line 1, column 100013: syntax error while parsing value - invalid string: "
         "missing closing quote; last read: "
         "'\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\xe2\x80\xa6'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table table;
        const auto reading = readPreset(c.text, table.names(), table.state());
        // Only the start of the message is compared; the substr keeps a failing print under 300
        // characters even in the 100000-character case.
        EXPECT_EQ(reading.error.rfind(c.why, 0), 0u) << reading.error.substr(0, 300);
        EXPECT_EQ(reading.error.find('\n'), std::string::npos);
        EXPECT_LT(reading.error.size(), 300u);
    }
}

// The library's message quotes the bytes it stopped at; those that are no
// part of valid UTF-8 are shown as \xNN, so that the line stays valid UTF-8.
TEST(PresetFile, ASyntaxErrorShowsInvalidBytesEscaped) {
    // A whole two-byte sequence ahead of \xff passes through unchanged, and only the stray byte is
    // escaped; a lead byte followed at once by a quote is escaped, because it starts no complete
    // character.
    const struct {
        const char* name;
        std::string text;
        std::string shown;  // the quote in the message
        char raw;           // a byte the message must not hold
    } cases[] = {
        {"a byte in place of a value", "{\"format\": \"thalorin-preset\", \"R\": \xff}",
         "last read: '\"R\": \\xff'", '\xff'},
        {"a byte in a key", "{\"format\": \"thalorin-preset\", \"R\xfe\": 1}",
         "last read: '\"R\\xfe'", '\xfe'},
        {"a character cut short", "{\"format\": \"thalorin-preset\", \"\xc3\": 1}",
         "last read: '\"\\xc3\"'", '\xc3'},
        {"a valid character kept", "{\"format\": \"thalorin-preset\", \"\xc3\xa9\xff\": 1}",
         "last read: '\"\xc3\xa9\\xff'", '\xff'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table table;
        const auto reading = readPreset(c.text, table.names(), table.state());
        // The finds below mean nothing unless the text was refused as JSON, so this stops the
        // case.
        ASSERT_EQ(reading.error.rfind("not JSON: at line 1, column ", 0), 0u) << reading.error;
        EXPECT_NE(reading.error.find(c.shown), std::string::npos) << reading.error;
        // The raw byte must appear nowhere in the message, not only in the excerpt.
        EXPECT_EQ(reading.error.find(c.raw), std::string::npos);
    }
}

// Good values are stored (limited as a typed edit would be), bad ones are
// skipped by key, and unknown keys are named together in one line.
TEST(PresetFile, ValuesAreLimitedOrSkippedByKey) {
    Table table;
    const LookSettings base = table.state();
    // Each key tests one outcome: held to limits, stored by name, refused for its type, or
    // unknown.
    const auto reading = readPreset(
        preset(R"("num waves": 99, "R": -5, "Bend Axis": [0, 3, 4], "normal map": "cells",
                  "use SSS": "yes", "H": -1e999, "Diffuse": [0.5, 2, -1], "r": 12.5,
                  "Hair in line": 2.5, "colour": 1, "FPS": 30, "KC": null)",
               R"([{"color": [0, 0, 0], "start": 0}, {"color": [1, 1, 1], "start": 7}])"),
        table.names(), base);
    ASSERT_EQ(reading.error, "");
    const LookSettings& s = reading.look;
    // 99 is held to the maximum 20 and -5 to R's minimum 0.1; [0, 3, 4] has length 5, so it is
    // normalised to (0, 0.6, 0.8); "cells" is index 1.
    EXPECT_EQ(lookValue(s, "num waves"), ParameterValue(int32_t(20)));
    EXPECT_EQ(lookValue(s, "R"), ParameterValue(0.1f));
    EXPECT_EQ(lookValue(s, "Bend Axis"), ParameterValue(reef::Vec3f(0, 0.6f, 0.8f)));
    EXPECT_EQ(lookValue(s, "normal map"), ParameterValue(int32_t(1)));
    // Each component is held to 0..1, so 2 becomes 1 and -1 becomes 0.
    EXPECT_EQ(lookValue(s, "Diffuse"), ParameterValue(reef::Color(0.5f, 1, 0)));
    EXPECT_EQ(lookValue(s, "r"), ParameterValue(12.5f));
    // -1e999 is past any double, yet it lands on the minimum instead of being refused.
    EXPECT_EQ(lookValue(s, "H"), ParameterValue(0.1f));
    // A value of the wrong type, null included, leaves the base value as it was.
    for (const char* skipped : {"use SSS", "Hair in line", "KC"}) {
        EXPECT_EQ(lookValue(s, skipped), lookValue(base, skipped)) << skipped;
    }
    // The start 7 is held to 1.
    EXPECT_EQ(s.anemone.gradient.starts, (std::vector<float>{0, 1}));

    // The unknown-key line comes first. The other three may come in any order, so they are joined
    // and searched. "FPS" sorts before "colour" because capitals come first in byte order.
    ASSERT_EQ(reading.warnings.size(), 4u);
    EXPECT_EQ(reading.warnings[0], R"(unknown keys ignored: "FPS", "colour")");
    const std::string all = reading.warnings[1] + reading.warnings[2] + reading.warnings[3];
    for (const char* key : {"\"use SSS\": expected true or false", "\"KC\": expected a number",
                            "\"Hair in line\": expected a whole number"}) {
        EXPECT_NE(all.find(key), std::string::npos) << key;
    }
}

// Each bad gradient is skipped whole: fewer than two stops, a stop object in place of a list, a
// colour of two numbers, or a stop without a start.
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
        const LookSettings base = table.state();
        // With empty values, the bad gradient alone must give no error, exactly one warning and a
        // look equal to the base.
        const auto reading = readPreset(preset("", c.gradient), table.names(), base);
        EXPECT_EQ(reading.error, "");
        EXPECT_EQ(reading.look, base);
        ASSERT_EQ(reading.warnings.size(), 1u);
        EXPECT_EQ(reading.warnings[0].rfind("\"gradient\": ", 0), 0u);
    }
}

// The fullest gradient the panel makes is written and read back.
TEST(PresetFile, DistortionIsReadByEitherSpelling) {
    // Both spellings store into the one entry labelled "Disortion", and neither gives a warning.
    Table table;
    const struct {
        const char* name;
        const char* values;
        float expected;
    } cases[] = {
        {"the panel's label", R"("Disortion": 0.5)", 0.5f},
        {"the usual spelling", R"("Distortion": 0.25)", 0.25f},
        {"held to the entry's limits", R"("Distortion": 3)", 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reading = readPreset(preset(c.values, ""), table.names(), table.state());
        ASSERT_EQ(reading.error, "");
        EXPECT_TRUE(reading.warnings.empty()) << reading.warnings.front();
        // 3 is past the entry's maximum, so it is held at 1.0, as a typed edit would be.
        EXPECT_EQ(lookValue(reading.look, "Disortion"), ParameterValue(c.expected));
    }
}

// The text of a look does not drift: the program's start values and the look
// of seed 42 are written as the command line wrote them when the files beside
// this test were made, and read back to the same look.
TEST(PresetFile, LooksAreWrittenAsTheCommittedFiles) {
    // Any change in how a value is written breaks this test until the committed files are written
    // again.
    Table table;
    const struct {
        const char* file;
        LookSettings look;
    } cases[] = {
        {"written-defaults.json", LookSettings()},
        {"written-random-42.json", thalorin::parameters::randomLook(
                                       LookSettings(), 42, thalorin::parameters::VariedGroups())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // THALORIN_PRESETS_DIR is a macro given by the build; a file that cannot be opened stops
        // only this case.
        std::ifstream file(std::string(THALORIN_PRESETS_DIR) + "/" + c.file);
        ASSERT_TRUE(file) << "cannot open";
        const std::string committed((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
        // The text must match byte for byte, spacing and digits included.
        EXPECT_EQ(thalorin::io::presetText(c.look, table.names()), committed);
        const auto reading = readPreset(committed, table.names(), table.state());
        EXPECT_TRUE(reading.warnings.empty()) << reading.warnings.front();
        EXPECT_EQ(reading.look, c.look);
    }
}

// The largest number of stops, all with one start and one colour; repeated starts read back as
// written.
TEST(PresetFile, TheFullestGradientReadsBack) {
    Table table;
    LookSettings full = table.state();
    full.anemone.gradient.colors.assign(thalorin::parameters::kMaxGradientStops,
                                        reef::Color(0.5f, 0, 1));
    full.anemone.gradient.starts.assign(thalorin::parameters::kMaxGradientStops, 0.25f);
    const auto reading =
        readPreset(thalorin::io::presetText(full, table.names()), table.names(), table.state());
    EXPECT_TRUE(reading.warnings.empty()) << reading.warnings.front();
    EXPECT_EQ(reading.look, full);
}

// Values quoted in a message are short excerpts, whatever their length or
// depth; text nested deeper than a preset is refused whole.
TEST(PresetFile, MessagesQuoteShortExcerpts) {
    // 70000 opening brackets and then as many closing ones, far past the 32 levels the reader
    // accepts.
    const std::string deep = std::string(70000, '[') + std::string(70000, ']');
    const std::string longName(100000, 'n');
    std::string manyKeys;
    // Twelve keys, k0 to k11: sorted as text, k10 and k11 come right after k1, so the first ten
    // named stop at k7 and k8 and k9 are counted as "2 more".
    for (int i = 0; i < 12; ++i) {
        manyKeys += "\"k" + std::to_string(i) + "\": 1, ";
    }
    // Excerpts are cut at 40 characters. "[1000000, 2000000, 3000000, 4000000, 500" is exactly 40,
    // and so are a quote and 39 n's. With 38 n's and two-byte characters, a whole character would
    // make 41, so the cut falls before it, at 39.
    const struct {
        const char* name;
        std::string text;
        std::string message;  // the error, or else the last warning
    } cases[] = {
        {"version nested 70000 deep", R"({"format": "thalorin-preset", "version": )" + deep + "}",
         "not a preset: nested more than 32 levels deep"},
        {"a deep unknown value", preset(R"("x": )" + deep),
         "not a preset: nested more than 32 levels deep"},
        {"version nested a little",
         R"({"format": "thalorin-preset", "version": [[1, {"a": [true, null]}], "v"]})",
         R"(version [[1, {"a": [true, null]}], "v"] read as version 1)"},
        {"version a long list",
         R"({"format": "thalorin-preset", "version": [1000000, 2000000, 3000000, 4000000, 5000000, 6000000]})",
         "version [1000000, 2000000, 3000000, 4000000, 500\xe2\x80\xa6 read as version 1"},
        {"version a long string",
         R"({"format": "thalorin-preset", "version": ")" + longName + R"("})",
         "version \"" + std::string(39, 'n') + "\xe2\x80\xa6 read as version 1"},
        {"version split in a character",
         R"({"format": "thalorin-preset", "version": ")" + std::string(38, 'n') +
             "\xc3\xa9\xc3\xa9" + R"("})",
         "version \"" + std::string(38, 'n') + "\xe2\x80\xa6 read as version 1"},
        {"a long choice name", preset(R"("normal map": ")" + longName + R"(")"),
         "\"normal map\": no choice named \"" + std::string(39, 'n') +
             "\xe2\x80\xa6; the choices are \"bumps\", \"cells\", \"ridges\", \"scales\"; "
             "skipped"},
        {"a long key of the wrong type", preset(R"("use SSS": 1, ")" + longName + R"(": 1)"),
         "\"use SSS\": expected true or false; skipped"},
        {"many unknown keys", preset(manyKeys + R"("R": 1)"),
         R"(unknown keys ignored: "k0", "k1", "k10", "k11", "k2", "k3", "k4", "k5", "k6", "k7" and 2 more)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table table;
        const auto reading = readPreset(c.text, table.names(), table.state());
        // A case that gives an error compares the error; otherwise it compares the last warning,
        // which follows the unknown-key line.
        const std::string message = reading.error.empty() && !reading.warnings.empty()
                                        ? reading.warnings.back()
                                        : reading.error;
        EXPECT_EQ(message, c.message);
        for (const std::string& warning : reading.warnings) {
            // Every warning must stay under 200 characters, not only the one compared; this
            // includes the line that names the 100000-character unknown key.
            EXPECT_LT(warning.size(), 200u) << warning.substr(0, 200);
        }
    }
}

// The parser keeps the last of keys given twice; the reader says which.
TEST(PresetFile, KeysGivenTwiceAreNamed) {
    // Keys repeat at three levels: "R" inside values, "start" inside a stop, and "values" at the
    // top.
    Table table;
    const auto reading = readPreset(
        R"({"format": "thalorin-preset", "values": {"R": 1, "r": 5, "R": 2},
            "gradient": [{"color": [0, 0, 0], "start": 0, "start": 0.5}, {"color": [1, 1, 1], "start": 1}],
            "values": {"R": 3, "R": 4}})",
        table.names(), table.state());
    ASSERT_EQ(reading.error, "");
    ASSERT_EQ(reading.warnings.size(), 1u);
    // Each repeated key is named once, in sorted order, on one line.
    EXPECT_EQ(reading.warnings[0],
              R"(keys given more than once, the last one used: "R", "start", "values")");
    // Only the second values object counts, and within it 4 replaces 3.
    EXPECT_EQ(lookValue(reading.look, "R"), ParameterValue(4.0f));
    // The first stop's later start, 0.5, replaces its 0.
    EXPECT_EQ(reading.look.anemone.gradient.starts, (std::vector<float>{0.5f, 1}));
}

// "LABEL=VALUE" as the command line's --set gives it: each kind of entry,
// the preset's alias and limits, and one line naming what cannot be used.
TEST(PresetFile, SettingsStoreOneValueByLabel) {
    // Each case names the label that should change and the value it holds afterwards, after
    // limits, normalising and alias are applied.
    const struct {
        const char* name;
        const char* setting;
        const char* label;
        ParameterValue value;  // what the state holds afterwards
    } cases[] = {
        {"a float", "r=85.5", "r", 85.5f},
        {"a float held to its minimum", "R=-5", "R", 0.1f},
        {"a float held to its maximum", "middle R H=3", "middle R H", 1.0f},
        {"a whole number", "num waves=12", "num waves", int32_t(12)},
        {"a whole number held to its maximum", "num waves=99", "num waves", int32_t(20)},
        {"a switch", "use SSS=false", "use SSS", false},
        {"a choice by its name", "normal map=ridges", "normal map", int32_t(2)},
        {"a choice named like a number", "normal map=scales", "normal map", int32_t(3)},
        {"a colour", "Diffuse=0.2,0.4, 0.6", "Diffuse", reef::Color(0.2f, 0.4f, 0.6f)},
        {"a colour held to 0..1", "Diffuse=2,-1,0.5", "Diffuse", reef::Color(1, 0, 0.5f)},
        {"a direction, normalised", "Bend Axis=0,3,4", "Bend Axis", reef::Vec3f(0, 0.6f, 0.8f)},
        {"the other spelling of Disortion", "Distortion=0.25", "Disortion", 0.25f},
        {"a label with a space", "hair H=12", "hair H", 12.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table table;
        LookSettings state = table.state();
        // An empty return means the value was stored.
        EXPECT_EQ(thalorin::io::storeSetting(c.setting, table.names(), state), "");
        EXPECT_EQ(lookValue(state, c.label), c.value);
        LookSettings expected = table.state();
        // setLookValue changes only this label in a fresh start state, so comparing whole states
        // shows that storeSetting touched nothing else.
        ASSERT_TRUE(thalorin::test::setLookValue(expected, c.label, c.value));
        EXPECT_EQ(state, expected) << "another value changed";
    }
}

// Numbers past a value's type, a float's range, an int32's or a double's,
// are held at the entry's limits as smaller ones are, in a preset and in a
// setting alike: never wrapped, never refused.
TEST(PresetFile, NumbersPastTheirTypeAreHeldAtTheLimits) {
    // 2147483648 is one past int32's largest value, so wrapping would make it negative. 1e400 is
    // past a double and 3.5e38 past a float. R's limits are 0.1 and 1e5.
    const struct {
        const char* label;
        const char* text;
        ParameterValue value;
    } cases[] = {
        {"num waves", "4294967303", int32_t(20)},  // 2^32 + 7, not 7
        {"num waves", "2147483648", int32_t(20)},  // 2^31, not -2^31
        {"num waves", "99999999999", int32_t(20)},
        {"num waves", "-99999999999", int32_t(0)},
        {"num waves", "1e400", int32_t(20)},  // past a double
        {"R", "1e308", 1e5f},                 // past a float
        {"R", "3.5e38", 1e5f},
        {"R", "1e999", 1e5f},
        {"R", "-1e999", 0.1f},
        {"Diffuse", "1e39,0,-1e39", reef::Color(1, 0, 0)},
        {"Bend Axis", "0,1e39,0", reef::Vec3f(0, 1, 0)},
    };
    for (const auto& c : cases) {
        const std::string setting = std::string(c.label) + "=" + c.text;
        SCOPED_TRACE(setting);
        Table table;
        LookSettings state = table.state();
        EXPECT_EQ(thalorin::io::storeSetting(setting, table.names(), state), "");
        EXPECT_EQ(lookValue(state, c.label), c.value);

        const std::string text = c.text;
        // A value with commas is a triple and is written as a JSON array for the preset, so one
        // text is checked both as a setting and in a preset.
        const bool triple = text.find(',') != std::string::npos;
        const auto reading = readPreset(
            preset("\"" + std::string(c.label) + "\": " + (triple ? "[" + text + "]" : text)),
            table.names(), table.state());
        ASSERT_EQ(reading.error, "");
        EXPECT_TRUE(reading.warnings.empty()) << reading.warnings.front();
        EXPECT_EQ(lookValue(reading.look, c.label), c.value);
    }
}

// "gradient=START:#RRGGBB,..." lays out the whole gradient, starts held to
// 0..1 as a preset's are.
TEST(PresetFile, AGradientSettingLaysOutEveryStop) {
    // Each hex pair is 0..255 divided by 255, so #402030 gives 64/255, 32/255 and 48/255. The
    // three-digit "#000" and the mixed-case "#FfF" are read too. Starts 1.5, -1 and 1e999 are held
    // to 1, 0 and 1.
    const struct {
        const char* setting;
        std::vector<reef::Color> colors;
        std::vector<float> starts;
    } cases[] = {
        {"gradient=0:#402030,0.5:#c05070,1:#ffd0e0",
         {reef::Color(64 / 255.0f, 32 / 255.0f, 48 / 255.0f),
          reef::Color(192 / 255.0f, 80 / 255.0f, 112 / 255.0f),
          reef::Color(1, 208 / 255.0f, 224 / 255.0f)},
         {0, 0.5f, 1}},
        {"gradient=0:#000, 1.5:#FfF", {reef::Color(0, 0, 0), reef::Color(1, 1, 1)}, {0, 1}},
        {"gradient=-1:#ff0000,1e999:#00ff00", {reef::Color(1, 0, 0), reef::Color(0, 1, 0)}, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        Table table;
        LookSettings state = table.state();
        EXPECT_EQ(thalorin::io::storeSetting(c.setting, table.names(), state), "");
        EXPECT_EQ(state.anemone.gradient.colors, c.colors);
        EXPECT_EQ(state.anemone.gradient.starts, c.starts);
        LookSettings others = state;
        // Once the start gradient is put back, the state must equal the start state, so nothing
        // else changed.
        others.anemone.gradient = table.state().anemone.gradient;
        EXPECT_EQ(others, table.state()) << "another value changed";
    }
}

// Stops are counted from 0, and the text is split on commas first, so "0:0.2,0.1,0.1" fails at its
// first piece, "0:0.2". A near miss such as "hair h" gets the close labels as suggestions. A
// direction of zero length is refused.
TEST(PresetFile, SettingsThatCannotBeUsedSayWhyAndChangeNothing) {
    const struct {
        const char* setting;
        const char* why;
    } cases[] = {
        {"r70", R"("r70": expected LABEL=VALUE)"},
        {"", R"("": expected LABEL=VALUE)"},
        {"radius=70", R"("radius": no entry of the panel has this label)"},
        {"FPS=60", R"("FPS": no entry of the panel has this label)"},
        {"r=", R"("r": expected a number, not "")"},
        {"r=seventy", R"("r": expected a number, not "seventy")"},
        {"num waves=2.5", R"("num waves": expected a whole number, not "2.5")"},
        {"use SSS=yes", R"("use SSS": expected true or false, not "yes")"},
        {"normal map=stripes",
         R"("normal map": no choice named "stripes"; the choices are "bumps", "cells", "ridges", "scales")"},
        {"hair h=14",
         R"("hair h": no entry of the panel has this label; did you mean "hair H", "hair R"?)"},
        {"Hair in lines=30",
         R"("Hair in lines": no entry of the panel has this label; did you mean "Hair in line"?)"},
        {"Diffuse=1,0", R"("Diffuse": expected r,g,b, three numbers, not "1,0")"},
        {"Bend Axis=0,0,0", R"("Bend Axis": cannot be used, not "0,0,0")"},
        {"Bend Axis=[[[[1]]]]", R"("Bend Axis": expected x,y,z, three numbers, not "[[[[1]]]]")"},
        {"gradient=0:#402030",
         R"("gradient": expected 2 to 64 stops, found 1; expected stops as START:#RRGGBB separated by commas, such as 0:#402030,1:#ffd0e0)"},
        {"gradient=0:#402030,1:#ffd0e",
         R"("gradient": stop 1 "1:#ffd0e": expected stops as START:#RRGGBB separated by commas, such as 0:#402030,1:#ffd0e0)"},
        {"gradient=0:#402030,top:#ffd0e0",
         R"("gradient": stop 1 "top:#ffd0e0": expected stops as START:#RRGGBB separated by commas, such as 0:#402030,1:#ffd0e0)"},
        {"gradient=0:#402030,1#ffd0e0",
         R"("gradient": stop 1 "1#ffd0e0": expected stops as START:#RRGGBB separated by commas, such as 0:#402030,1:#ffd0e0)"},
        {"gradient=0:0.2,0.1,0.1",
         R"("gradient": stop 0 "0:0.2": expected stops as START:#RRGGBB separated by commas, such as 0:#402030,1:#ffd0e0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        Table table;
        LookSettings state = table.state();
        EXPECT_EQ(thalorin::io::storeSetting(c.setting, table.names(), state), c.why);
        // A setting that is refused leaves the state exactly as it was.
        EXPECT_EQ(state, table.state());
    }
}

}  // namespace

TEST(PresetFile, TheCameraReadsBackAndItsAbsenceIsNone) {
    Table table;
    // A third and a fractional lens check that camera numbers keep their full precision.
    const thalorin::io::PresetCamera camera{reef::Vec3f(120.5f, 80, -1.0f / 3),
                                            reef::Vec3f(0, 100, 0), 35.25f};
    const thalorin::io::PresetReading reading =
        readPreset(thalorin::io::presetText(table.state(), table.names(), camera), table.names(),
                   table.state());
    EXPECT_EQ(reading.error, "");
    EXPECT_TRUE(reading.warnings.empty());
    ASSERT_TRUE(reading.camera);
    EXPECT_EQ(reading.camera->eye, camera.eye);
    EXPECT_EQ(reading.camera->center, camera.center);
    EXPECT_EQ(reading.camera->fov, camera.fov);
    // Writing a camera leaves the look that is read back unchanged.
    EXPECT_EQ(reading.look, table.state());

    const std::string withoutCamera = thalorin::io::presetText(table.state(), table.names());
    // Without a camera argument, no camera key is written and none is read.
    EXPECT_EQ(withoutCamera.find("camera"), std::string::npos);
    EXPECT_FALSE(readPreset(withoutCamera, table.names(), table.state()).camera);
    // Without "fov" the lens is the program's own, 60 degrees.
    const auto noFov = readPreset(R"({"format": "thalorin-preset", "camera":
        {"eye": [0, 100, 300], "center": [0, 50, 0]}})",
                                  table.names(), table.state());
    ASSERT_TRUE(noFov.camera);
    // Only the lens has a default; the next test shows that a missing eye or centre is refused.
    EXPECT_EQ(noFov.camera->fov, 60.0f);
}

TEST(PresetFile, ACameraThatCannotBeUsedIsIgnoredWithOneLine) {
    Table table;
    // 1e39 is past a float's range. For 3e38 in every component, each point fits in a float but
    // their distance does not; both are reported as the distance being over the limit.
    const struct {
        const char* name;
        const char* camera;
        const char* warning;
    } cases[] = {
        {"not an object", R"([0, 1, 2])", "expected an object"},
        {"no eye", R"({"center": [0, 0, 0], "fov": 40})", "\"eye\" is not three numbers"},
        {"a short centre", R"({"eye": [0, 0, 1], "center": [0, 0]})",
         "\"center\" is not three numbers"},
        {"a string among the numbers", R"({"eye": [0, "1", 1], "center": [0, 0, 0]})",
         "\"eye\" is not three numbers"},
        {"past the float range", R"({"eye": [1e39, 0, 1], "center": [0, 0, 0]})",
         "the eye is too far from the point it looks at: more than 1.8e+19 apart"},
        // The difference of the two overflows a float, not the points.
        {"far, far away", R"({"eye": [3e38, 3e38, 3e38], "center": [0, 120, 0]})",
         "the eye is too far from the point it looks at: more than 1.8e+19 apart"},
        {"the eye on its target", R"({"eye": [5, 5, 5], "center": [5, 5, 5]})",
         "the eye is on the point it looks at"},
        {"a lens of 0", R"({"eye": [0, 0, 1], "center": [0, 0, 0], "fov": 0})",
         "\"fov\" is not a number of degrees from 1 to 179"},
        {"a lens of 180", R"({"eye": [0, 0, 1], "center": [0, 0, 0], "fov": 180})",
         "from 1 to 179"},
        {"a lens in words", R"({"eye": [0, 0, 1], "center": [0, 0, 0], "fov": "wide"})",
         "from 1 to 179"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const thalorin::io::PresetReading reading = readPreset(
            std::string(R"({"format": "thalorin-preset", "values": {"R": 80}, "camera": )") +
                c.camera + "}",
            table.names(), table.state());
        EXPECT_EQ(reading.error, "");
        // A camera with any fault is dropped whole, not filled in from the program's own.
        EXPECT_FALSE(reading.camera);
        ASSERT_EQ(reading.warnings.size(), 1u);
        // The warning starts with the key, gives the reason and ends with "; ignored".
        EXPECT_EQ(reading.warnings[0].rfind("\"camera\": ", 0), 0u) << reading.warnings[0];
        EXPECT_NE(reading.warnings[0].find(c.warning), std::string::npos) << reading.warnings[0];
        EXPECT_NE(reading.warnings[0].find("; ignored"), std::string::npos);
        // The rest of the preset is read.
        EXPECT_EQ(std::get<float>(lookValue(reading.look, "R")), 80.0f);
    }
}
