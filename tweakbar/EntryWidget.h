#pragma once
// The widgets of one entry: a label cell and a value cell side by side, the
// value cell starting at the same x in every row of the bar.

#include <optional>
#include <string>

#include "tweakbar/Entry.h"

namespace thalorin::tweakbar {

class EnumRegistry;

// How a number's edit ended, for the bar's notes of the numbers it held.
struct NumberEdit {
    // A drag that stopped on the min or the max.
    bool draggedOntoBound = false;
    // A typed number (Entry.h's typedNumber): the text, and the number it
    // reads as in full, which the value holds only as far as the entry's
    // type can.
    std::string typed;
    std::optional<double> typedNumber;
};

// Draws entry's row in the current window; valueX is the value column's start
// and valueWidth its width, in window coordinates; heldModifiers are the
// modifier keys held (TW_KMOD_* bits), which set the pace of a drag
// (Entry::dragPerPixel). Returns true when the user finished an edit (the new
// value is in value) or pressed the button. The hover text shown as a
// tooltip, if any, is stored in `hover`; how a number's edit ended in
// `numberEdit`.
bool entryRow(Entry& entry, const EnumRegistry& enums, float valueX, float valueWidth,
              int heldModifiers, ValueBuffer& value, std::string* hover, NumberEdit* numberEdit);

}  // namespace thalorin::tweakbar
