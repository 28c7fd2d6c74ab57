#pragma once
// The look as one value: every setting the panel keeps, which presets save,
// the undo history takes back, --set and the random looks change and the
// gallery varies. The model is built from `anemone`, the renderer draws with
// `render`; the panel binds the fields by address (parameters/LookTable.h
// names them), and io/PresetFile.h reads and writes the whole as text.

#include <cstddef>

#include "model/AnemoneSettings.h"
#include "render/RenderOptions.h"

namespace thalorin::parameters {

// The most colour stops a gradient holds: "Add color" stops there, and a
// preset with more is not read.
constexpr size_t kMaxGradientStops = 64;

struct LookSettings {
    // What the model is built from and the gradient it is coloured with.
    model::AnemoneSettings anemone;
    render::RenderOptions render;
    // The model follows the clock.
    bool animation = true;
};

inline bool operator==(const LookSettings& a, const LookSettings& b) {
    return a.anemone == b.anemone && a.render == b.render && a.animation == b.animation;
}
inline bool operator!=(const LookSettings& a, const LookSettings& b) {
    return !(a == b);
}

}  // namespace thalorin::parameters
