/*
 * Builds the panel's Simulation group over `look`: tentacle contacts as a shape field, which takes
 * `rebuild`, and tentacle detail as a choice of names, stored as a position with no rebuild.
 */
#include "parameters/SimulationEntries.h"

#include <string>

namespace thalorin::parameters {

std::vector<ParameterEntry> simulationEntries(LookSettings& look, std::function<void()> rebuild) {
    const std::string group = "group=Simulation";
    return {
        {"tentacle contacts", ShapeField{&look.anemone.tentacles.contacts, std::move(rebuild)},
         group, "Tentacles collide with each other too; off, only with the ball, and many keep up.",
         true},
        {"tentacle detail",
         Choice{&render::tentacleDetailNames(), &look.render.detail.tentacleDetail}, group,
         "full draws every triangle; adaptive draws tentacles small on screen with fewer.", true},
    };
}

}  // namespace thalorin::parameters
