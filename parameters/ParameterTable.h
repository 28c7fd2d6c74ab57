#pragma once
// The panel's entries as one table, in display order: label, binding, range
// and option text, bound to a look (LookSettings.h). The panel is built from
// it, and presets name the look's values by its labels (LookTable.h), so no
// list of parameters is written twice.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "framework/math/Color.h"
#include "framework/math/Vector.h"
#include "model/AnemoneModel.h"
#include "parameters/LookSettings.h"

namespace thalorin::parameters {

// A field of the settings the model is built from: storing it takes effect
// with the next rebuild.
struct ShapeField {
    using Target = std::variant<float*, int32_t*, bool*, reef::Vec3f*>;
    Target target;
    // Builds the model anew from the settings the target is part of.
    std::function<void()> rebuild;
};
// A choice among names: the int holds the position of the chosen name.
struct Choice {
    const std::vector<std::string>* names;
    int32_t* selection;
};
// A measured figure shown read-only ("FPS").
struct Readout {
    std::function<float()> read;
};
struct Action {
    std::function<void()> run;
};
struct Text {
    std::string* text;
};
// A whole number held outside the table, read and stored through its owner.
struct WholeNumber {
    std::function<int32_t()> get;
    std::function<void(int32_t)> set;
};

// Separators bind nothing (std::monostate). Entries bound by address must
// keep their targets alive, at fixed addresses, for the panel's life.
using Binding = std::variant<std::monostate, Readout, ShapeField, bool*, float*, reef::Color*,
                             Choice, Action, Text, WholeNumber>;

using ParameterValue = std::variant<bool, int32_t, float, reef::Vec3f, reef::Color>;

// The bounds a number is held to and the step the panel's arrows and drags
// take; an unset bound leaves the type's own, an unset step the panel's.
struct Range {
    std::optional<double> min;
    std::optional<double> max;
    std::optional<double> step;
};

struct ParameterEntry {
    std::string label;
    Binding binding;
    // The panel's other options ("group=View", "opened=1").
    std::string options;
    // One line on what the entry does, shown when it is hovered (every entry
    // but a separator has one). No double quotes.
    std::string help;
    // Saved in presets and taken back by undo. Values only: separators,
    // readouts, actions and text fields never are.
    bool persistent = true;
    Range range = {};
};

// One callable out of several lambdas, for visiting bindings.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Whether the entry holds a value that presets and undo keep.
bool keepsValue(const ParameterEntry& entry);
bool isShape(const ParameterEntry& entry);
// The entry's value; empty for entries that hold none (keepsValue false).
std::optional<ParameterValue> readValue(const ParameterEntry& entry);
// Stores a value of the entry's own type without side effects (no rebuild);
// false when the type does not match.
bool storeValue(const ParameterEntry& entry, const ParameterValue& value);
// The value as a typed edit of the entry would leave it: numbers held to the
// range's min and max (floats to the float range), colours to 0..1,
// directions normalised, choices to a listed position. Empty when no edit
// could give it: a value that is not finite, a zero direction, a choice past
// the list, a value of another type than the entry's.
std::optional<ParameterValue> limitedValue(const ParameterEntry& entry, ParameterValue value);

// The application's side of the table: what its buttons do and what it shows.
// Each may be empty where no program runs (LookTable.h).
struct PanelActions {
    // Builds the model anew from the look's anemone settings: a shape field
    // changed.
    std::function<void()> rebuild;
    std::function<float()> averageFps;
    std::function<void()> addColor;
    std::function<void()> removeColor;
};

// Every entry of the parameter panel above the gradient stops, top to bottom,
// bound to `look`; a change of a shape field calls `actions.rebuild`.
std::vector<ParameterEntry> parameterTable(LookSettings& look,
                                           const std::vector<std::string>& normalMapNames,
                                           const PanelActions& actions);

}  // namespace thalorin::parameters
