// The look's entries by label: each names one field of its own, the look's
// equality sees every one of them, and the order is the panel's.
#include "parameters/LookTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace thalorin::test {
namespace {

// A value of the entry's type other than `value` that the entry keeps.
parameters::ParameterValue otherValue(const parameters::ParameterEntry& entry,
                                      const parameters::ParameterValue& value) {
    const parameters::ParameterValue other = std::visit(
        parameters::Overloaded{
            [](bool b) -> parameters::ParameterValue { return !b; },
            [](int32_t i) -> parameters::ParameterValue { return i == 0 ? 1 : 0; },
            [](float f) -> parameters::ParameterValue { return f == 0.5f ? 0.25f : 0.5f; },
            [](const reef::Vec3f& v) -> parameters::ParameterValue {
                return v == reef::Vec3f(1, 0, 0) ? reef::Vec3f(0, 1, 0) : reef::Vec3f(1, 0, 0);
            },
            [](const reef::Color& c) -> parameters::ParameterValue {
                return c == reef::Color(0.5f, 0.5f, 0.5f) ? reef::Color(0.25f, 0.5f, 0.75f)
                                                          : reef::Color(0.5f, 0.5f, 0.5f);
            },
        },
        value);
    return parameters::limitedValue(entry, other).value_or(value);
}

// Changing one entry's value changes the look (so its equality compares that
// field) and no other entry's value (so no two entries share a field).
TEST(LookTable, EachEntryOwnsOneFieldThatEqualityCompares) {
    const std::vector<std::string> names = {"bumps", "cells"};
    const parameters::LookTable defaults({}, names);
    ASSERT_FALSE(defaults.entries().empty());
    for (size_t i = 0; i < defaults.entries().size(); ++i) {
        const std::string& label = defaults.entries()[i]->label;
        SCOPED_TRACE(label);
        parameters::LookTable edited({}, names);
        const parameters::ParameterEntry& entry = *edited.entries()[i];
        const parameters::ParameterValue was = *parameters::readValue(entry);
        const parameters::ParameterValue now = otherValue(entry, was);
        ASSERT_NE(now, was) << "no other value to try";
        ASSERT_TRUE(parameters::storeValue(entry, now));

        EXPECT_NE(edited.look(), defaults.look());
        for (size_t j = 0; j < defaults.entries().size(); ++j) {
            if (j != i) {
                EXPECT_EQ(parameters::readValue(*edited.entries()[j]),
                          parameters::readValue(*defaults.entries()[j]))
                    << defaults.entries()[j]->label << " changed with it";
            }
        }
    }
}

TEST(LookTable, GradientAndAnimationCountInEquality) {
    const parameters::LookSettings defaults;
    parameters::LookSettings look = defaults;
    look.anemone.gradient.starts[1] += 0.01f;
    EXPECT_NE(look, defaults);
    look = defaults;
    look.anemone.gradient.colors.pop_back();
    EXPECT_NE(look, defaults);
    look = defaults;
    look.animation = false;
    EXPECT_NE(look, defaults);
}

// The table's entries with a value, then the "Simulation", "Motion", "View"
// and "Lights" groups', as the panel lists them; labels are unique, so
// presets can key on them.
TEST(LookTable, EntriesAreThePanelsKeptOnesInItsOrder) {
    const parameters::LookTable table;
    std::vector<std::string> labels;
    for (const parameters::ParameterEntry* entry : table.entries()) {
        EXPECT_TRUE(parameters::keepsValue(*entry)) << entry->label;
        EXPECT_EQ(table.find(entry->label), entry) << entry->label << " is listed twice";
        labels.push_back(entry->label);
    }
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels.front(), "r");  // "FPS" is a readout, not a value
    EXPECT_EQ(table.find("FPS"), nullptr);
    const std::vector<std::string> last(labels.end() - 17, labels.end());
    EXPECT_EQ(last, (std::vector<std::string>{
                        "normals lengths", "tentacle contacts", "tentacle detail",
                        "current strength", "current speed", "current direction", "show ball",
                        "show light markers", "show floor", "transparent background",
                        "lights orbit", "light 1 strength", "light 1 color", "light 2 strength",
                        "light 2 color", "light 3 strength", "light 3 color"}));
}

}  // namespace
}  // namespace thalorin::test
