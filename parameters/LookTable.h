#pragma once
// The panel's entries that keep a value, in the panel's order, bound to a
// look of their own rather than the program's: how presets, --set and the
// random looks read and write a look by the panel's labels where no panel is
// (io/PresetFile.h, parameters/RandomLook.h). Shape fields rebuild nothing
// here; LookModel.h builds a model from a look.

#include <string>
#include <vector>

#include "parameters/LookSettings.h"
#include "parameters/ParameterTable.h"

namespace thalorin::parameters {

class LookTable {
public:
    // `normalMapNames`: the choices of "normal map", as the assets hold them.
    explicit LookTable(const LookSettings& look = {}, std::vector<std::string> normalMapNames = {});
    LookTable(const LookTable&) = delete;
    LookTable& operator=(const LookTable&) = delete;

    // The look the entries are bound to.
    LookSettings& look() { return look_; }
    const LookSettings& look() const { return look_; }
    // The panel's table and its "Simulation", "Motion", "View" and "Lights"
    // groups, the entries that keep a value only.
    const std::vector<const ParameterEntry*>& entries() const { return kept_; }
    // The kept entry of that label; null when there is none.
    const ParameterEntry* find(const std::string& label) const;

private:
    LookSettings look_;
    std::vector<std::string> normalMapNames_;
    // Binds look_ and normalMapNames_ by address.
    std::vector<ParameterEntry> table_;
    std::vector<const ParameterEntry*> kept_;
};

}  // namespace thalorin::parameters
