#pragma once
// The colour-gradient stops in the panel: two entries per stop, "Add color"
// appending a black stop at 1.0 (never more than kMaxGradientStops) and
// "Remove color" dropping the last stop (never fewer than two).

#include <string>
#include <vector>

#include "framework/params/CallbackMenu.h"
#include "model/AnemoneModel.h"
#include "panel/ParameterState.h"

namespace thalorin {

class ColorGradientEditor {
public:
    ColorGradientEditor(reef::params::CallbackMenu& panel, AnemoneModel& model)
        : panel_(panel), model_(model) {}

    // The two entries of every stop, in order.
    void addStopEntries();
    // False, with nothing changed, when the gradient is full.
    bool addColor();
    void removeColor();
    // Replaces every stop (the lists must have the same length, at least two)
    // and rebinds the stops' entries.
    void setStops(std::vector<reef::Color> colors, std::vector<float> starts);

    static std::string colorLabel(size_t stop);
    static std::string startLabel(size_t stop);

private:
    void addEntries(size_t stop);
    void removeEntries(size_t stop);

    reef::params::CallbackMenu& panel_;
    AnemoneModel& model_;
};

}  // namespace thalorin
