/*
 * Turns the parameter table into panel entries and keeps them in step with the look. The
 * constructor adds the table's entries first, then the gradient strip and its stops. Trailing
 * entries come after those and are also stored, so that whenever the number of stops grows or the
 * whole gradient is replaced, they can be removed and added again below the new stops. noteFrame
 * runs once a frame: it gathers notice lines and, after a rebuild, refreshes the counts' maxima.
 * apply copies a whole look in and rebuilds the model only when a shape or tentacle value differs.
 */
#include "panel/ParameterSet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "panel/ModelAccessors.h"
#include "tweakbar/NumberText.h"

namespace thalorin::panel {

namespace {

// Whole numbers in full ("2147483647", not "2.14748e+09").
std::string number(double value) {
    char text[32];
    // Whole values under 1e15 print with no fraction, so 2147483647 prints in full. Any other
    // value uses %g, e.g. 0.25 gives "0.25" and 1e20 gives "1e+20". Both fit in 32 characters.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        std::snprintf(text, sizeof text, "%.0f", value);
    } else {
        std::snprintf(text, sizeof text, "%g", value);
    }
    return text;
}

}  // namespace

// Order is min, max and step, then the entry's own options, then the quoted help. Example: range 0
// to 1, options "group=Explore" and help "Hi" give min=0 max=1 group=Explore help="Hi". An entry
// with none of these gives an empty text.
std::string panelOptions(const parameters::ParameterEntry& e) {
    std::string options;
    const auto append = [&options](const std::string& option) {
        // A single space goes between options, and none goes before the first.
        options += (options.empty() ? "" : " ") + option;
    };
    for (const auto& [key, number] : {std::pair{"min", e.range.min}, std::pair{"max", e.range.max},
                                      std::pair{"step", e.range.step}}) {
        // Only the bounds that are set appear in the text.
        if (number) {
            append(std::string(key) + "=" + tweakbar::shortestNumber(*number));
        }
    }
    if (!e.options.empty()) {
        append(e.options);
    }
    if (!e.help.empty()) {
        append("help=\"" + e.help + "\"");
    }
    return options;
}

void addEntry(reef::params::CallbackMenu& panel, const parameters::ParameterEntry& entry) {
    // The options are rewritten on a copy, and panelOptions reads the caller's original, so the
    // range is not added twice.
    parameters::ParameterEntry e = entry;
    e.options = panelOptions(entry);
    std::visit(
        parameters::Overloaded{
            [&](std::monostate) { panel.addSeparator(e.label, e.options); },
            [&](const parameters::Readout& r) {
                // Edits are ignored: the entry always shows the figure.
                panel.addParam<float>(
                    e.label, [](float) {}, r.read, e.options);
            },
            [&](const parameters::ShapeField& f) {
                // The inner visit picks the setter's value type from the kind of field the shape
                // target points to.
                std::visit(
                    [&](auto* target) {
                        addGeometryParam(panel, e.label, target, f.rebuild, e.options);
                    },
                    f.target);
            },
            [&](bool* p) { panel.addParam(e.label, p, e.options); },
            [&](float* p) { panel.addParam(e.label, p, e.options); },
            [&](reef::Color* p) { panel.addParam(e.label, p, e.options); },
            [&](const parameters::Choice& c) {
                // The choice's list of names is read through its pointer when the entry is added.
                panel.addParam(e.label, *c.names, c.selection, e.options);
            },
            [&](const parameters::Action& a) { panel.addButton(e.label, a.run, e.options); },
            [&](const parameters::Text& t) { panel.addParam(e.label, t.text, e.options); },
            [&](const parameters::WholeNumber& n) {
                // Bound through get and set callbacks rather than an address, so every edit runs
                // the setter, e.g. applySeed for "seed".
                panel.addParam<int32_t>(e.label, n.set, n.get, e.options);
            },
        },
        e.binding);
}

ParameterSet::ParameterSet(reef::params::CallbackMenu& panel, model::AnemoneModel& model,
                           parameters::LookSettings& look,
                           const std::vector<std::string>& normalMapNames,
                           std::vector<parameters::ParameterEntry> table)
    : panel_(panel),
      model_(model),
      look_(look),
      normalMapNames_(normalMapNames),
      table_(std::move(table)),
      gradient_(panel, look.anemone.gradient) {
    // Table order becomes panel order. Separators, readouts and buttons are added like any other
    // entry.
    for (const parameters::ParameterEntry& entry : table_) {
        addEntry(panel_, entry);
    }
    // The strip and the stops come after every table entry, so "Add color" and "Remove color" sit
    // directly above them.
    gradient_.addStrip();
    gradient_.addStopEntries();
}

void ParameterSet::addTrailingEntries(std::vector<parameters::ParameterEntry> entries) {
    for (parameters::ParameterEntry& entry : entries) {
        addEntry(panel_, entry);
        // Each entry is stored in order once it is on the panel, so addTrailingToPanel can add
        // them all again.
        trailing_.push_back(std::move(entry));
    }
}

// The entries go back in their stored order and are appended below whatever now ends the panel.
void ParameterSet::addTrailingToPanel() {
    for (const parameters::ParameterEntry& entry : trailing_) {
        addEntry(panel_, entry);
    }
}

void ParameterSet::removeTrailingFromPanel() {
    for (const parameters::ParameterEntry& entry : trailing_) {
        // Only bound entries are removed by label. Separators are left as they are.
        if (!std::holds_alternative<std::monostate>(entry.binding)) {
            panel_.removeParam(entry.label);
        }
    }
}

// Removing and adding again rebinds each entry, so a choice picks up its names as they now stand.
void ParameterSet::refreshTrailingEntries() {
    removeTrailingFromPanel();
    addTrailingToPanel();
}

bool ParameterSet::addColor() {
    // The full check comes before anything is removed, so a false return leaves the panel exactly
    // as it was.
    if (look_.anemone.gradient.colors.size() >= parameters::kMaxGradientStops) {
        return false;
    }
    // New stops are appended to the panel: the trailing groups move below them.
    removeTrailingFromPanel();
    gradient_.addColor();
    addTrailingToPanel();
    return true;
}

void ParameterSet::removeColor() {
    // Dropping the last stop's entries leaves the trailing entries below the rest, so they are not
    // moved.
    gradient_.removeColor();
}

void ParameterSet::markStopOrder() {
    gradient_.markOrder();
}

namespace {

// A count is a shape field bound to an int32_t. Only these get their max set from the model in
// noteFrame.
bool isCount(const parameters::ParameterEntry& entry) {
    const parameters::ShapeField* field = std::get_if<parameters::ShapeField>(&entry.binding);
    return field && std::holds_alternative<int32_t*>(field->target);
}

}  // namespace

// Takes the lower of the model's largest count and the entry's own max. Examples: model 300 and
// own 20 give 20; no model limit and own 20 give 20; a model value of INT32_MAX counts as no
// limit, so with no own max the result is none.
std::optional<int32_t> ParameterSet::countMax(const parameters::ParameterEntry& entry) {
    std::optional<int32_t> largest = model_.largestCount(entry.label, look_.anemone);
    if (largest && *largest == std::numeric_limits<int32_t>::max()) {
        largest.reset();
    }
    if (const std::optional<double> own = entry.range.max) {
        return largest ? std::min(*largest, int32_t(*own)) : int32_t(*own);
    }
    return largest;
}

std::vector<std::string> ParameterSet::noteFrame(bool interacting) {
    std::vector<std::string> lines;
    // The stops are marked first, every frame, whether or not a rebuild happened.
    markStopOrder();

    // A number typed past its bounds, quoted as typed, or dragged onto one.
    std::string held;
    for (const auto& h : panel_.takeHeldValues()) {
        // The text as typed wins over the number it was read as, e.g. "Held within the panel's
        // limits: R -3 to 0.1, H at 2000". A NaN asked value gets the shorter "at" form.
        const std::string asked = !h.typed.empty() ? h.typed : number(h.asked);
        held += (held.empty() ? "Held within the panel's limits: " : ", ") + h.name +
                (std::isnan(h.asked) ? " at " : " " + asked + " to ") + number(h.held);
    }
    if (!held.empty()) {
        lines.push_back(held);
    }

    // A changed rebuild count means the model was rebuilt since the last frame, so the counts'
    // maxima must be worked out again.
    if (model_.rebuildCount() != rebuildsSeen_) {
        rebuildsSeen_ = model_.rebuildCount();
        countsToLimit_ = true;
        const size_t tentacles = model_.tentacleChains().size();
        // The slow-frames notice is given only past kSlowTentacles, and only when the count
        // differs from the one last seen, so a new count is reported once rather than after every
        // rebuild.
        if (tentacles > model::AnemoneModel::kSlowTentacles && tentacles != tentaclesSeen_) {
            lines.push_back("Slow frames: " + std::to_string(tentacles) + " tentacles; past " +
                            std::to_string(model::AnemoneModel::kSlowTentacles) +
                            " each frame takes several times as long as at the defaults' 52");
        }
        tentaclesSeen_ = tentacles;
    }
    // Finding the largest counts takes a few model layouts: once a drag or an
    // edit is over, not at every frame of it.
    if (countsToLimit_ && !interacting) {
        // The flag is cleared before the pass, so each run of rebuilds costs one pass after the
        // interaction ends.
        countsToLimit_ = false;
        for (const parameters::ParameterEntry& entry : table_) {
            if (!isCount(entry)) {
                continue;
            }
            const std::optional<int32_t> max = countMax(entry);
            const auto shown = countMaxShown_.find(entry.label);
            // Without a limit now, the type's own (which the range text leaves out).
            const int32_t value = max.value_or(std::numeric_limits<int32_t>::max());
            // The options are only sent when a max is new or has changed, which keeps the panel's
            // entries from being reset every time.
            if (shown == countMaxShown_.end() || shown->second != value) {
                panel_.setOptions(entry.label, "max=" + std::to_string(value));
                countMaxShown_[entry.label] = value;
            }
        }
    }
    return lines;
}

// Pointers into both lists, table first. They stay valid only until addTrailingEntries adds more
// entries.
std::vector<const parameters::ParameterEntry*> ParameterSet::entries() const {
    std::vector<const parameters::ParameterEntry*> all;
    for (const auto* list : {&table_, &trailing_}) {
        for (const parameters::ParameterEntry& entry : *list) {
            all.push_back(&entry);
        }
    }
    return all;
}

const parameters::ParameterEntry* ParameterSet::find(const std::string& label) const {
    for (const parameters::ParameterEntry* entry : entries()) {
        // Returns the first entry with this label for which keepsValue holds, so separators,
        // readouts and buttons are passed over. Returns null when none matches.
        if (entry->label == label && parameters::keepsValue(*entry)) {
            return entry;
        }
    }
    return nullptr;
}

bool ParameterSet::apply(const parameters::LookSettings& look) {
    model::AnemoneSettings& anemone = look_.anemone;
    // The change flags are taken before anything is copied, so they compare the incoming look with
    // the old one.
    const bool shapeChanged =
        !(look.anemone.shape == anemone.shape && look.anemone.tentacles == anemone.tentacles);
    // The model takes the current at its next step, without a rebuild.
    const bool othersChanged = !(look.anemone.current == anemone.current) ||
                               !(look.render == look_.render) || look.animation != look_.animation;
    anemone.shape = look.anemone.shape;
    anemone.tentacles = look.anemone.tentacles;
    anemone.current = look.anemone.current;
    look_.render = look.render;
    look_.animation = look.animation;
    // The stops' entries bind the gradient's vectors by address: only the
    // editor replaces them.
    const model::GradientSettings& gradient = look.anemone.gradient;
    // Lists of different lengths are cut to the shorter one, e.g. 4 colours and 3 starts give 3
    // stops. With fewer than two stops the panel's gradient is left untouched.
    const size_t stops = std::min(gradient.colors.size(), gradient.starts.size());
    const bool gradientChanged = stops >= 2 && (gradient.colors != anemone.gradient.colors ||
                                                gradient.starts != anemone.gradient.starts);
    if (gradientChanged) {
        // setStops can change how many stops there are, so the trailing entries are taken off
        // first and put back below the new stops.
        removeTrailingFromPanel();
        gradient_.setStops(
            std::vector<reef::Color>(gradient.colors.begin(),
                                     gradient.colors.begin() + long(stops)),
            std::vector<float>(gradient.starts.begin(), gradient.starts.begin() + long(stops)));
        addTrailingToPanel();
    }
    // The rebuild runs once, after every value has been copied in.
    if (shapeChanged) {
        model_.rebuild(anemone);
    }
    return shapeChanged || othersChanged || gradientChanged;
}

}  // namespace thalorin::panel
