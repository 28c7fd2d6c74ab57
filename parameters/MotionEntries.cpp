/*
 * Builds the "Motion" group's three kept sliders on the look's water-current settings. Strength
 * and speed stop at the header's limits, and direction spans one full turn, -180 to 180 degrees.
 */
#include "parameters/MotionEntries.h"

#include <string>

namespace thalorin::parameters {

std::vector<ParameterEntry> motionEntries(LookSettings& look) {
    const std::string group = "group=Motion";
    model::CurrentSettings& current = look.anemone.current;
    return {
        {"current strength", &current.strength, group,
         "How hard the water current pushes the tentacles (0: still water).", true,
         Range{0.0, kMaxCurrentStrength, 50.0}},
        {"current speed", &current.speed, group,
         "How fast the current changes, against the clock: 2 sways twice as fast.", true,
         Range{0.0, kMaxCurrentSpeed, 0.1}},
        {"current direction", &current.direction, group,
         "Which way the current turns the sway, in degrees about the upright axis.", true,
         Range{-180.0, 180.0, 5.0}},
    };
}

}  // namespace thalorin::parameters
