/*
 * Edits a colour gradient's stops through a parameter panel, where each stop has a colour entry
 * and a start entry found by label. The entries are bound to addresses inside gradient_'s vectors,
 * so addColor() and setStops() unbind every entry, change the vectors, then bind all entries
 * again. markOrder() compares the starts with the copy it last marked. It sets or clears warnings
 * on the start entries, and on the colour strip, for stops that begin before their predecessor.
 */
#include "panel/ColorGradientEditor.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <sstream>

#include "model/GradientColor.h"

namespace thalorin::panel {

namespace {

// Two decimals, so 0.4 shows as 0.40.
std::string startText(float start) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", double(start));
    return text;
}

// The stop's warning: "starts at 0.40, before Color1 (0.60)".
std::string stopWarning(const std::vector<float>& starts, size_t stop) {
    // Needs stop >= 1, since it also reads the stop before.
    return "starts at " + startText(starts[stop]) + ", before " +
           ColorGradientEditor::colorLabel(stop - 1) + " (" + startText(starts[stop - 1]) + ")";
}

}  // namespace

std::string ColorGradientEditor::colorLabel(size_t stop) {
    std::ostringstream label;
    label << "Color" << stop;
    return label.str();
}

std::string ColorGradientEditor::startLabel(size_t stop) {
    std::ostringstream label;
    label << "Color" << stop << " starts at";
    return label.str();
}

// Only neighbours are compared: for starts 0, 0.6, 0.4, 0.5 it returns just 2, since 0.5 is not
// below 0.4.
std::vector<size_t> ColorGradientEditor::stopsOutOfOrder(const std::vector<float>& starts) {
    std::vector<size_t> out;
    for (size_t i = 1; i < starts.size(); ++i) {
        if (starts[i] < starts[i - 1]) {
            out.push_back(i);
        }
    }
    return out;
}

// One prefix, then the per-stop messages joined by semicolons; the result is empty when all stops
// are in order, which clears the strip's warning.
std::string ColorGradientEditor::orderWarning(const std::vector<float>& starts) {
    std::string text;
    for (size_t stop : stopsOutOfOrder(starts)) {
        text += (text.empty() ? "Out of order: " : "; ") + colorLabel(stop) + " " +
                stopWarning(starts, stop);
    }
    return text;
}

void ColorGradientEditor::addStrip() {
    // The colours the shaders read: the same stops, the same interpolation.
    panel_.addColorStrip(
        kStripLabel,
        [this](float x) { return model::gradientColorAt(gradient_.colors, gradient_.starts, x); },
        "help='The gradient the anemone is coloured with, from the sole (left) to the "
        "tentacle tips (right).'");
}

void ColorGradientEditor::addEntries(size_t stop) {
    panel_.addParam(colorLabel(stop), &gradient_.colors[stop],
                    "help=\"The colour of this stop of the gradient.\"");
    panel_.addParam(startLabel(stop), &gradient_.starts[stop],
                    "min=0 max=1.0 step=0.05 help=\"The height this colour stop sits at: 0 at the "
                    "sole, 1 at the tentacle tips.\"");
}

void ColorGradientEditor::removeEntries(size_t stop) {
    panel_.removeParam(colorLabel(stop));
    panel_.removeParam(startLabel(stop));
}

void ColorGradientEditor::addStopEntries() {
    for (size_t i = 0; i < gradient_.colors.size(); ++i) {
        addEntries(i);
    }
    // Fresh entries carry no warnings, so the next markOrder() must not skip as if they were
    // already marked.
    marked_.reset();
}

bool ColorGradientEditor::addColor() {
    const size_t n = gradient_.colors.size();
    if (n >= parameters::kMaxGradientStops) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        removeEntries(i);
    }
    // Between the last two stops, in their mean colour, where it shows at once.
    // Inserting may move both lists: every entry is bound again afterwards.
    const reef::Color& a = gradient_.colors[n - 2];
    const reef::Color& b = gradient_.colors[n - 1];
    const reef::Color mean((a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2);
    const float start = (gradient_.starts[n - 2] + gradient_.starts[n - 1]) / 2;
    gradient_.colors.insert(gradient_.colors.end() - 1, mean);
    gradient_.starts.insert(gradient_.starts.end() - 1, start);
    addStopEntries();
    return true;
}

void ColorGradientEditor::removeColor() {
    const size_t n = gradient_.colors.size();
    if (n <= 2) {
        return;
    }
    // Only the last stop's entries go; the others stay bound, since pop_back leaves the remaining
    // elements where they are.
    removeEntries(n - 1);
    gradient_.colors.pop_back();
    gradient_.starts.pop_back();
}

void ColorGradientEditor::setStops(std::vector<reef::Color> colors, std::vector<float> starts) {
    assert(colors.size() == starts.size() && colors.size() >= 2 &&
           "a gradient has two stops or more");
    for (size_t i = 0; i < gradient_.colors.size(); ++i) {
        removeEntries(i);
    }
    gradient_.colors = std::move(colors);
    gradient_.starts = std::move(starts);
    addStopEntries();
}

void ColorGradientEditor::markOrder() {
    const std::vector<float>& starts = gradient_.starts;
    if (marked_ && *marked_ == starts) {
        return;
    }
    const std::vector<size_t> out = stopsOutOfOrder(starts);
    const std::vector<size_t> before = marked_ ? stopsOutOfOrder(*marked_) : std::vector<size_t>{};
    // New entries carry no mark: only stops out of order need one then.
    for (size_t i = 1; i < starts.size(); ++i) {
        const bool isOut = std::find(out.begin(), out.end(), i) != out.end();
        const bool wasOut = std::find(before.begin(), before.end(), i) != before.end();
        if (isOut) {
            panel_.setWarning(startLabel(i), stopWarning(starts, i));
        } else if (wasOut && i < marked_->size()) {
            panel_.setWarning(startLabel(i), "");
        }
    }
    panel_.setWarning(kStripLabel, orderWarning(starts));
    // Keeps a copy of the starts so the next call can tell which warnings to clear.
    marked_ = starts;
}

}  // namespace thalorin::panel
