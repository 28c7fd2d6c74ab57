#pragma once
// The panel's table and its "Simulation" and "View" groups over a model, scene settings
// and render options of their own, with no panel and no GL, holding the
// values the program starts with: for reading and writing presets where no
// program runs (the command line, tests, fuzzing).

#include <string>
#include <vector>

#include "model/AnemoneModel.h"
#include "parameters/ParameterState.h"
#include "parameters/ParameterTable.h"

namespace thalorin::parameters {

class StandaloneParameters {
public:
    // `normalMapNames`: the choices of "normal map", as the assets hold them.
    explicit StandaloneParameters(std::vector<std::string> normalMapNames);
    StandaloneParameters(const StandaloneParameters&) = delete;
    StandaloneParameters& operator=(const StandaloneParameters&) = delete;

    std::vector<const ParameterEntry*> entries() const;
    ParameterState state() const;
    // Stores the values and rebuilds, so that the model's limits apply as
    // they do in the running program.
    void store(const ParameterState& state);

    // Builds the model from the values as they stand.
    void rebuild() { model_.rebuild(settings_.anemone); }
    // The model built from the values.
    model::AnemoneModel& model() { return model_; }
    // The anemone's settings the values are stored in.
    const model::AnemoneSettings& anemone() const { return settings_.anemone; }
    // The renderer's settings the values are stored in.
    const render::RenderOptions& renderOptions() const { return renderOptions_; }

private:
    model::AnemoneModel model_;
    SceneSettings settings_;
    render::RenderOptions renderOptions_;
    std::vector<std::string> normalMapNames_;
    // Binds the members above by address.
    std::vector<ParameterEntry> table_;
};

}  // namespace thalorin::parameters
