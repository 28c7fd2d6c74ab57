#include "parameters/SimulationEntries.h"

#include <string>

namespace thalorin::parameters {

std::vector<ParameterEntry> simulationEntries(model::AnemoneModel& model,
                                              model::AnemoneSettings& anemone,
                                              render::RenderOptions& render) {
    const std::string group = "group=Simulation";
    const auto rebuild = [m = &model, a = &anemone] { m->rebuild(*a); };
    return {
        {"tentacle contacts", ShapeField{&anemone.tentacles.contacts, rebuild}, group,
         "Tentacles collide with each other too; off, only with the ball, and many keep up.", true},
        {"tentacle detail", Choice{&render::tentacleDetailNames(), &render.detail.tentacleDetail},
         group, "full draws every triangle; adaptive draws tentacles small on screen with fewer.",
         true},
    };
}

}  // namespace thalorin::parameters
