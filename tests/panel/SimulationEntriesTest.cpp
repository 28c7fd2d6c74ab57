// The panel's "Simulation" group: its entry, and presets carrying it through
// the table the command line reads and writes them with. No GL needed.
#include "panel/SimulationEntries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/PresetFile.h"
#include "panel/StandaloneParameters.h"
#include "tests/support/TestImages.h"

namespace thalorin {
namespace {

// A shape field of its group, on at the start, kept by presets and undo; a
// stored value waits for the next rebuild as every shape field's does.
TEST(SimulationEntries, TentacleContactsIsAKeptShapeField) {
    AnemoneModel model;
    model.rebuild();
    const std::vector<ParameterEntry> entries = simulationEntries(model);
    ASSERT_EQ(entries.size(), 1u);
    const ParameterEntry& entry = entries[0];
    EXPECT_EQ(entry.label, "tentacle contacts");
    EXPECT_EQ(entry.options, "group=Simulation");
    EXPECT_TRUE(isShape(entry));
    EXPECT_TRUE(keepsValue(entry));
    EXPECT_EQ(readValue(entry), ParameterValue(true));
    EXPECT_EQ(limitedValue(entry, false), ParameterValue(false));

    EXPECT_TRUE(storeValue(entry, false));
    EXPECT_FALSE(model.tentacleContacts);
    EXPECT_TRUE(model.physicsWorld.tentacleContacts());
    model.rebuild();
    EXPECT_FALSE(model.physicsWorld.tentacleContacts());
}

// Written off, the switch reads back off and, stored, rebuilds the model
// without contacts. A preset without it (one saved before the switch
// existed) leaves it as it is.
TEST(SimulationEntries, PresetsCarryTentacleContacts) {
    StandaloneParameters parameters({"bumps", "cells", "ridges", "scales"});
    const ParameterState start = parameters.state();
    ASSERT_NE(start.find("tentacle contacts"), nullptr);
    EXPECT_EQ(*start.find("tentacle contacts"), ParameterValue(true));
    ParameterState off = start;
    *off.find("tentacle contacts") = false;

    const reef::test::TempDir dir;
    const std::string path = dir.path() + "/contacts off.json";
    io::writePresetFile(path, off, parameters.entries());
    const io::PresetReading reading = io::readPresetFile(path, parameters.entries(), start);
    ASSERT_EQ(reading.error, "");
    EXPECT_TRUE(reading.warnings.empty());
    EXPECT_EQ(reading.state, off);

    parameters.store(reading.state);
    EXPECT_FALSE(parameters.model().tentacleContacts);
    EXPECT_FALSE(parameters.model().physicsWorld.tentacleContacts());
    EXPECT_EQ(parameters.state(), off);

    const io::PresetReading older =
        io::readPreset(R"({"format": "thalorin-preset", "version": 1, "values": {"R": 90}})",
                       parameters.entries(), parameters.state());
    ASSERT_EQ(older.error, "");
    EXPECT_EQ(*older.state.find("tentacle contacts"), ParameterValue(false));
}

}  // namespace
}  // namespace thalorin
