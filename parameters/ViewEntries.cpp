/*
 * Binds four switches of `render` by address under the View group; each keeps the default
 * persistent flag, so presets and undo keep them.
 */
#include "parameters/ViewEntries.h"

#include <string>

namespace thalorin::parameters {

std::vector<ParameterEntry> viewEntries(render::RenderOptions& render) {
    const std::string group = "group=View";
    // Plain bool bindings: a stored value takes effect at once, with none of the rebuild a shape
    // field calls.
    return {
        {"show ball", &render.background.showBall, group,
         "Draws the thrown ball; off, it is left out of the frame and the stills."},
        {"show light markers", &render.background.showLightMarkers, group,
         "Draws the small spheres that mark the moving lights."},
        {"show floor", &render.background.showFloor, group,
         "Draws the ground; off, a transparent still holds the anemone alone."},
        {"transparent background", &render.still.transparentBackground, group,
         "Saves stills and screenshots with a transparent background where nothing was drawn."},
    };
}

}  // namespace thalorin::parameters
