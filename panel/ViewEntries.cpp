/*
 * Returns the "View" group: three switches bound by address to the render options' background and
 * still-image flags, with no help text.
 */
#include "panel/ViewEntries.h"

#include <string>

namespace thalorin {

std::vector<ParameterEntry> viewEntries(RenderOptions& render) {
    const std::string group = "group=View";
    return {
        {"show ball", &render.background.showBall, group},
        {"show light markers", &render.background.showLightMarkers, group},
        {"transparent background", &render.still.transparentBackground, group},
    };
}

}  // namespace thalorin
