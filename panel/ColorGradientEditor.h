#pragma once
// The colour-gradient stops in the panel: a strip showing the gradient as the
// model is shaded with it, two entries per stop, "Add color" putting a stop
// between the last two (never more than kMaxGradientStops) and "Remove color"
// dropping the last stop (never fewer than two). Stops that start before the
// stop above them are marked, on their entry and under the strip.

#include <optional>
#include <string>
#include <vector>

#include "framework/params/CallbackMenu.h"
#include "model/AnemoneSettings.h"
#include "parameters/LookSettings.h"

namespace thalorin::panel {

class ColorGradientEditor {
public:
    // The panel and the gradient must outlive the editor.
    ColorGradientEditor(reef::params::CallbackMenu& panel, model::GradientSettings& gradient)
        : panel_(panel), gradient_(gradient) {}

    // The strip, once, above the stops' entries.
    void addStrip();
    // The two entries of every stop, in order.
    void addStopEntries();
    // False, with nothing changed, when the gradient is full.
    bool addColor();
    void removeColor();
    // Replaces every stop (the lists must have the same length, at least two)
    // and rebinds the stops' entries.
    void setStops(std::vector<reef::Color> colors, std::vector<float> starts);
    // Marks the stops out of order as the values stand now, and clears the
    // marks of those back in order; cheap when nothing changed.
    void markOrder();

    static std::string colorLabel(size_t stop);
    static std::string startLabel(size_t stop);
    static constexpr const char* kStripLabel = "gradient";
    // The stops that start before the stop above them (index i with
    // starts[i] < starts[i - 1]), in order.
    static std::vector<size_t> stopsOutOfOrder(const std::vector<float>& starts);
    // What the strip says of them: empty when all are in order.
    static std::string orderWarning(const std::vector<float>& starts);

private:
    void addEntries(size_t stop);
    void removeEntries(size_t stop);

    reef::params::CallbackMenu& panel_;
    model::GradientSettings& gradient_;
    // The starts the marks were last set for; none after the entries were made anew.
    std::optional<std::vector<float>> marked_;
};

}  // namespace thalorin::panel
