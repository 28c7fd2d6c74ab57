#include "panel/ParameterSet.h"

#include <algorithm>

#include "panel/ModelAccessors.h"

namespace thalorin {

void addEntry(reef::params::CallbackMenu& panel, const ParameterEntry& e) {
    std::visit(Overloaded{
                   [&](std::monostate) { panel.addSeparator(e.label, e.options); },
                   [&](const Readout& r) {
                       // Edits are ignored: the entry always shows the figure.
                       panel.addParam<float>(
                           e.label, [](float) {}, r.read, e.options);
                   },
                   [&](const ShapeField& f) {
                       std::visit(
                           [&](auto member) {
                               addGeometryParam(panel, *f.model, e.label, member, e.options);
                           },
                           f.member);
                   },
                   [&](bool* p) { panel.addParam(e.label, p, e.options); },
                   [&](float* p) { panel.addParam(e.label, p, e.options); },
                   [&](reef::Color* p) { panel.addParam(e.label, p, e.options); },
                   [&](const Choice& c) {
                       panel.addParam(e.label, *c.names, c.selection, e.options);
                   },
                   [&](const Action& a) { panel.addButton(e.label, a.run, e.options); },
                   [&](const Text& t) { panel.addParam(e.label, t.text, e.options); },
                   [&](const WholeNumber& n) {
                       panel.addParam<int32_t>(e.label, n.set, n.get, e.options);
                   },
               },
               e.binding);
}

ParameterSet::ParameterSet(reef::params::CallbackMenu& panel, AnemoneModel& model,
                           std::vector<ParameterEntry> table)
    : panel_(panel), model_(model), table_(std::move(table)), gradient_(panel, model) {
    for (const ParameterEntry& entry : table_) {
        addEntry(panel_, entry);
    }
    gradient_.addStopEntries();
}

void ParameterSet::addTrailingEntries(std::vector<ParameterEntry> entries) {
    for (ParameterEntry& entry : entries) {
        addEntry(panel_, entry);
        trailing_.push_back(std::move(entry));
    }
}

void ParameterSet::addTrailingToPanel() {
    for (const ParameterEntry& entry : trailing_) {
        addEntry(panel_, entry);
    }
}

void ParameterSet::removeTrailingFromPanel() {
    for (const ParameterEntry& entry : trailing_) {
        if (!std::holds_alternative<std::monostate>(entry.binding)) {
            panel_.removeParam(entry.label);
        }
    }
}

void ParameterSet::refreshTrailingEntries() {
    removeTrailingFromPanel();
    addTrailingToPanel();
}

bool ParameterSet::addColor() {
    if (model_.gradientColors.size() >= kMaxGradientStops) {
        return false;
    }
    // New stops are appended to the panel: the trailing groups move below them.
    removeTrailingFromPanel();
    gradient_.addColor();
    addTrailingToPanel();
    return true;
}

void ParameterSet::removeColor() {
    gradient_.removeColor();
}

std::vector<const ParameterEntry*> ParameterSet::entries() const {
    std::vector<const ParameterEntry*> all;
    for (const auto* list : {&table_, &trailing_}) {
        for (const ParameterEntry& entry : *list) {
            all.push_back(&entry);
        }
    }
    return all;
}

const ParameterEntry* ParameterSet::find(const std::string& label) const {
    for (const ParameterEntry* entry : entries()) {
        if (entry->label == label && keepsValue(*entry)) {
            return entry;
        }
    }
    return nullptr;
}

ParameterState ParameterSet::state() const {
    return captureState(entries(), model_);
}

bool ParameterSet::apply(const ParameterState& state) {
    bool changed = false;
    bool shapeChanged = false;
    for (const auto& [label, value] : state.values) {
        const ParameterEntry* entry = find(label);
        if (!entry || readValue(*entry) == value || !storeValue(*entry, value)) {
            continue;
        }
        changed = true;
        shapeChanged = shapeChanged || isShape(*entry);
    }
    const size_t stops = std::min(state.gradientColors.size(), state.gradientStarts.size());
    if (stops >= 2 && (state.gradientColors != model_.gradientColors ||
                       state.gradientStarts != model_.gradientStarts)) {
        removeTrailingFromPanel();
        gradient_.setStops(
            std::vector<reef::Color>(state.gradientColors.begin(),
                                     state.gradientColors.begin() + long(stops)),
            std::vector<float>(state.gradientStarts.begin(),
                               state.gradientStarts.begin() + long(stops)));
        addTrailingToPanel();
        changed = true;
    }
    if (shapeChanged) {
        model_.rebuild();
    }
    return changed;
}

}  // namespace thalorin
