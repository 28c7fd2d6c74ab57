/*
 * Fills table_ with the main table, then appends the Simulation, Motion, View and Lights groups,
 * every entry bound by address into look_. It then collects pointers to the entries that keep a
 * value, and find searches only those.
 */
#include "parameters/LookTable.h"

#include "parameters/LightEntries.h"
#include "parameters/MotionEntries.h"
#include "parameters/SimulationEntries.h"
#include "parameters/ViewEntries.h"

namespace thalorin::parameters {

LookTable::LookTable(const LookSettings& look, std::vector<std::string> normalMapNames)
    : look_(look), normalMapNames_(std::move(normalMapNames)) {
    // Empty actions carry no rebuild, so a shape field only writes look_.
    table_ = parameterTable(look_, normalMapNames_, {});
    // The groups the panel adds below the gradient stops whose values a look holds,
    // in the panel's order.
    for (ParameterEntry& entry : simulationEntries(look_, {})) {
        table_.push_back(std::move(entry));
    }
    for (ParameterEntry& entry : motionEntries(look_)) {
        table_.push_back(std::move(entry));
    }
    for (ParameterEntry& entry : viewEntries(look_.render)) {
        table_.push_back(std::move(entry));
    }
    for (ParameterEntry& entry : lightEntries(look_.render.lights)) {
        table_.push_back(std::move(entry));
    }
    // These pointers into table_ stay valid because nothing is added to table_ after this loop.
    for (const ParameterEntry& entry : table_) {
        if (keepsValue(entry)) {
            kept_.push_back(&entry);
        }
    }
}

const ParameterEntry* LookTable::find(const std::string& label) const {
    for (const ParameterEntry* entry : kept_) {
        if (entry->label == label) {
            return entry;
        }
    }
    return nullptr;
}

}  // namespace thalorin::parameters
