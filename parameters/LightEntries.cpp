/*
 * Builds the "Lights" group: one orbit switch, then a strength slider and a colour entry for each
 * light, in light order. Labels count the lights from 1, and each help text takes its light's
 * description by the same index.
 */
#include "parameters/LightEntries.h"

#include <string>

namespace thalorin::parameters {

std::vector<ParameterEntry> lightEntries(render::LightOptions& lights) {
    const std::string group = "group=Lights";
    std::vector<ParameterEntry> entries = {
        {"lights orbit", &lights.orbit, group,
         "The lights circle the anemone; off, they stop where they are and later move on from "
         "there."},
    };
    // Indexed by light, so lights.colors may hold at most three lights, and lights.strengths at
    // least as many as colors.
    const char* where[] = {"the light that stands still to the right of the start view",
                           "the light that circles the anemone",
                           "the light that swings across behind the body, whose glow shows "
                           "through it"};
    for (size_t i = 0; i < lights.colors.size(); ++i) {
        // For i = 0 the labels are "light 1 strength" and "light 1 color".
        const std::string name = "light " + std::to_string(i + 1);
        entries.push_back({name + " strength", &lights.strengths[i], group,
                           "How bright " + std::string(where[i]) + " shines (0: off).", true,
                           Range{0.0, kMaxLightStrength, 0.05}});
        entries.push_back({name + " color", &lights.colors[i], group,
                           "The colour of " + std::string(where[i]) + "."});
    }
    return entries;
}

}  // namespace thalorin::parameters
