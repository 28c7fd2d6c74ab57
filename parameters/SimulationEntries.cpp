#include "parameters/SimulationEntries.h"

#include <string>

namespace thalorin {

std::vector<ParameterEntry> simulationEntries(AnemoneModel& model, RenderOptions& render) {
    const std::string group = "group=Simulation";
    return {
        {"tentacle contacts", ShapeField{&model, &AnemoneModel::tentacleContacts}, group,
         "Tentacles collide with each other too; off, only with the ball, and many keep up.", true},
        {"tentacle detail", Choice{&tentacleDetailNames(), &render.detail.tentacleDetail}, group,
         "full draws every triangle; adaptive draws tentacles small on screen with fewer.", true},
    };
}

}  // namespace thalorin
