// The panel's "Simulation" group: its entries, and presets carrying them
// through the table the command line reads and writes them with. No GL needed.
#include "parameters/SimulationEntries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/PresetFile.h"
#include "parameters/LookModel.h"
#include "tests/support/LookValues.h"
#include "tests/support/TestImages.h"

namespace thalorin::test {
namespace {

const parameters::ParameterEntry* findEntry(const std::vector<parameters::ParameterEntry>& entries,
                                            const char* label) {
    for (const parameters::ParameterEntry& entry : entries) {
        if (entry.label == label) {
            return &entry;
        }
    }
    return nullptr;
}

// A shape field of its group, on at the start, kept by presets and undo; a
// stored value waits for the next rebuild as every shape field's does.
TEST(SimulationEntries, TentacleContactsIsAKeptShapeField) {
    model::AnemoneModel model;
    parameters::LookSettings settings;
    model::AnemoneSettings& look = settings.anemone;
    model.rebuild(look);
    const std::vector<parameters::ParameterEntry> entries =
        parameters::simulationEntries(settings, [&] { model.rebuild(look); });
    const parameters::ParameterEntry* found = findEntry(entries, "tentacle contacts");
    ASSERT_NE(found, nullptr);
    const parameters::ParameterEntry& entry = *found;
    EXPECT_EQ(entry.options, "group=Simulation");
    EXPECT_TRUE(parameters::isShape(entry));
    EXPECT_TRUE(parameters::keepsValue(entry));
    EXPECT_EQ(parameters::readValue(entry), parameters::ParameterValue(true));
    EXPECT_EQ(parameters::limitedValue(entry, false), parameters::ParameterValue(false));

    EXPECT_TRUE(parameters::storeValue(entry, false));
    EXPECT_FALSE(look.tentacles.contacts);
    EXPECT_TRUE(model.physicsWorld().tentacleContacts());
    model.rebuild(look);
    EXPECT_FALSE(model.physicsWorld().tentacleContacts());
}

// A choice of "full" (the start) and "adaptive", bound to the renderer's
// options; storing it rebuilds nothing, and no position past the two is taken.
TEST(SimulationEntries, TentacleDetailIsAKeptChoiceOfTheRenderer) {
    model::AnemoneModel model;
    parameters::LookSettings settings;
    model::AnemoneSettings& look = settings.anemone;
    render::RenderOptions& render = settings.render;
    model.rebuild(look);
    const uint64_t rebuilds = model.rebuildCount();
    const std::vector<parameters::ParameterEntry> entries =
        parameters::simulationEntries(settings, [&] { model.rebuild(look); });
    const parameters::ParameterEntry* found = findEntry(entries, "tentacle detail");
    ASSERT_NE(found, nullptr);
    const parameters::ParameterEntry& entry = *found;
    EXPECT_EQ(entry.options, "group=Simulation");
    const parameters::Choice* choice = std::get_if<parameters::Choice>(&entry.binding);
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(*choice->names, (std::vector<std::string>{"full", "adaptive"}));
    EXPECT_FALSE(parameters::isShape(entry));
    EXPECT_TRUE(parameters::keepsValue(entry));
    EXPECT_EQ(parameters::readValue(entry), parameters::ParameterValue(int32_t{0}));
    EXPECT_FALSE(parameters::limitedValue(entry, int32_t{2}));

    EXPECT_TRUE(parameters::storeValue(entry, int32_t{1}));
    EXPECT_EQ(render.detail.tentacleDetail, render::ModelDetailOptions::kAdaptive);
    EXPECT_EQ(model.rebuildCount(), rebuilds);
}

// Each entry written changed reads back changed and, stored, takes effect. A
// preset without the group's entries (one saved before they existed) leaves
// them as they are.
TEST(SimulationEntries, PresetsCarryTheGroup) {
    const io::NormalMapNames names = {"bumps", "cells", "ridges", "scales"};
    parameters::LookModel built;
    const parameters::LookSettings start = built.look();
    const struct {
        const char* label;
        parameters::ParameterValue atStart, changed;
    } cases[] = {
        {"tentacle contacts", true, false},
        {"tentacle detail", int32_t{0}, int32_t{1}},
    };
    parameters::LookSettings changed = start;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(lookValue(start, c.label), c.atStart);
        ASSERT_TRUE(setLookValue(changed, c.label, c.changed));
    }

    const reef::test::TempDir dir;
    const std::string path = dir.path() + "/lush.json";
    io::writePresetFile(path, changed, names);
    const io::PresetReading reading = io::readPresetFile(path, names, start);
    ASSERT_EQ(reading.error, "");
    EXPECT_TRUE(reading.warnings.empty());
    EXPECT_EQ(reading.look, changed);

    built.store(reading.look);
    EXPECT_FALSE(built.model().physicsWorld().tentacleContacts());
    EXPECT_EQ(built.look(), changed);

    const io::PresetReading older = io::readPreset(
        R"({"format": "thalorin-preset", "version": 1, "values": {"R": 90}})", names, built.look());
    ASSERT_EQ(older.error, "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(lookValue(older.look, c.label), c.changed);
    }
    // By name in the file, as every choice is.
    const io::PresetReading named = io::readPreset(
        R"({"format": "thalorin-preset", "version": 1, "values": {"tentacle detail": "adaptive"}})",
        names, start);
    ASSERT_EQ(named.error, "");
    EXPECT_EQ(named.look.render.detail.tentacleDetail, render::ModelDetailOptions::kAdaptive);
}

}  // namespace
}  // namespace thalorin::test
