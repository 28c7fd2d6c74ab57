/*
 * Returns the "Simulation" group's single entry: a shape field on the model's tentacle-contacts
 * member, flagged true so that its value is kept.
 */
#include "panel/SimulationEntries.h"

#include <string>

namespace thalorin {

std::vector<ParameterEntry> simulationEntries(AnemoneModel& model) {
    const std::string group = "group=Simulation";
    return {
        {"tentacle contacts", ShapeField{&model, &AnemoneModel::tentacleContacts}, group,
         "Tentacles collide with each other too; off, only with the ball, and many keep up.", true},
    };
}

}  // namespace thalorin
