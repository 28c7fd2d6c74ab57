#pragma once
// Every value the panel keeps, at one moment: what a preset file holds and
// what one step of the undo history takes back.

#include <string>
#include <utility>
#include <vector>

#include "framework/math/Color.h"
#include "parameters/ParameterTable.h"

namespace thalorin::parameters {

// The most colour stops a gradient holds: "Add color" stops there, and a
// preset with more is not read.
constexpr size_t kMaxGradientStops = 64;

// The kept values by label, in table order, and the gradient stops.
struct ParameterState {
    std::vector<std::pair<std::string, ParameterValue>> values;
    std::vector<reef::Color> gradientColors;
    std::vector<float> gradientStarts;

    const ParameterValue* find(const std::string& label) const;
    ParameterValue* find(const std::string& label);
    bool operator==(const ParameterState& other) const;
    bool operator!=(const ParameterState& other) const { return !(*this == other); }
};

// The kept values of `entries` and the gradient's stops.
ParameterState captureState(const std::vector<const ParameterEntry*>& entries,
                            const model::GradientSettings& gradient);

}  // namespace thalorin::parameters
