#include "tweakbar/EntryWidget.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "tweakbar/DirectionWidget.h"
#include "tweakbar/EnumRegistry.h"

namespace thalorin::tweakbar {
namespace {

// Labels and lines that warn: an orange that reads on the bars' grey.
const ImVec4 kWarningColour(1.0f, 0.6f, 0.25f, 1.0f);

// Pixel columns of a colour strip: past this the samples get wider.
constexpr int kMaxStripSamples = 1024;

ImGuiDataType dataType(TwType type) {
    switch (type) {
        case TW_TYPE_INT8:
            return ImGuiDataType_S8;
        case TW_TYPE_UINT8:
            return ImGuiDataType_U8;
        case TW_TYPE_INT16:
            return ImGuiDataType_S16;
        case TW_TYPE_UINT16:
            return ImGuiDataType_U16;
        case TW_TYPE_INT32:
            return ImGuiDataType_S32;
        case TW_TYPE_UINT32:
            return ImGuiDataType_U32;
        case TW_TYPE_DOUBLE:
            return ImGuiDataType_Double;
        default:
            return ImGuiDataType_Float;
    }
}

// The drag bounds of a number field: the entry's min and max within what the
// type can hold.
void numberBounds(const Entry& entry, ValueBuffer& lo, ValueBuffer& hi) {
    double lowest = -DBL_MAX, highest = DBL_MAX;
    if (entry.type() == TW_TYPE_FLOAT) {
        lowest = -FLT_MAX;
        highest = FLT_MAX;
    }
    setNumberValue(entry.type(), lo, std::clamp(entry.min().value_or(lowest), lowest, highest));
    setNumberValue(entry.type(), hi, std::clamp(entry.max().value_or(highest), lowest, highest));
}

// Shows the entry's hover text while the last item is hovered and not held.
void hoverTip(const Entry& entry, std::string* shown) {
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled) && !ImGui::IsItemActive()) {
        *shown = entry.hoverText();
        ImGui::SetTooltip("%s", shown->c_str());
    }
}

// The label, clipped to its cell; with open, a disclosure arrow that toggles it.
void labelCell(const Entry& entry, float width, bool* open, std::string* hover) {
    const ImGuiStyle& style = ImGui::GetStyle();
    ImVec2 pos = ImGui::GetCursorScreenPos();
    ImVec2 size(std::max(width, 1.0f), ImGui::GetFrameHeight());
    if (open) {
        if (ImGui::InvisibleButton("##label", size)) {
            *open = !*open;
        }
    } else {
        ImGui::Dummy(size);
    }
    hoverTip(entry, hover);

    ImDrawList* draw = ImGui::GetWindowDrawList();
    ImU32 colour = entry.warning().empty() ? ImGui::GetColorU32(ImGuiCol_Text)
                                           : ImGui::GetColorU32(kWarningColour);
    float x = pos.x;
    float y = pos.y + style.FramePadding.y;
    draw->PushClipRect(pos, ImVec2(pos.x + size.x, pos.y + size.y), true);
    if (open) {
        ImGui::RenderArrow(draw, ImVec2(x, y), colour, *open ? ImGuiDir_Down : ImGuiDir_Right,
                           0.7f);
        x += ImGui::GetFontSize();
    }
    draw->AddText(ImVec2(x, y), colour, entry.label().c_str());
    draw->PopClipRect();
}

bool isTyping() {
    return ImGui::TempInputIsActive(ImGui::GetItemID());
}

// A click opens a number field for typing with its whole text selected. The
// second click of a double-click would put the caret in it instead, and on a
// slow frame it comes a frame later than the widgets count as a double-click:
// what is typed next would land inside the old number. Until something is
// typed, the first click into the field keeps the whole text selected.
void keepWholeSelection(bool typing) {
    static ImGuiID field = 0;       // the field being typed into
    static bool untouched = false;  // no key or click in it yet
    const ImGuiID id = ImGui::GetItemID();
    if (!typing) {
        if (field == id) {
            field = 0;
        }
        return;
    }
    if (field != id) {
        field = id;
        untouched = true;
        return;
    }
    const ImGuiIO& io = ImGui::GetIO();
    if (!io.InputQueueCharacters.empty() ||
        std::any_of(std::begin(io.KeysDown), std::end(io.KeysDown), [](bool d) { return d; })) {
        untouched = false;
    }
    if (untouched && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        untouched = false;
        if (ImGuiInputTextState* state = ImGui::GetInputTextState(id)) {
            state->SelectAll();
        }
    }
}

// The text being typed into the field `id`; the widgets let a number field
// take digits, signs, points and exponents only.
std::string typedText(ImGuiID id) {
    std::string text;
    if (const ImGuiInputTextState* state = ImGui::GetInputTextState(id)) {
        for (int i = 0; i < state->CurLenW && i < state->TextW.Size; ++i) {
            const ImWchar c = state->TextW[i];
            text += c < 0x80 ? char(c) : '?';
        }
    }
    return text;
}

void numberCell(const Entry& entry, ValueBuffer& value, float width, int heldModifiers,
                bool& changed, bool& editing, NumberEdit& edit) {
    ValueBuffer lo, hi;
    numberBounds(entry, lo, hi);
    char format[16] = "%d";
    const char* formatArg = nullptr;  // integers: the type's own format
    if (entry.type() == TW_TYPE_FLOAT || entry.type() == TW_TYPE_DOUBLE) {
        std::snprintf(format, sizeof format, "%%.%df", entry.precision());
        formatArg = format;
    }
    const double before = numberValue(entry.type(), value);
    ImGui::SetNextItemWidth(width);
    // A drag stops at the bounds; a typed value passes them, so that
    // Entry::sanitize holds it there and the bar can say so.
    changed =
        ImGui::DragScalar("##value", dataType(entry.type()), value.bytes,
                          float(entry.dragPerPixel(heldModifiers)), lo.bytes, hi.bytes, formatArg);
    editing = isTyping();
    keepWholeSelection(editing);
    // The field typed into until this frame: its edit ends with the text,
    // unless Escape ended it.
    static ImGuiID typingField = 0;
    const ImGuiID id = ImGui::GetItemID();
    const bool typed = typingField == id && !editing;
    if (editing) {
        typingField = id;
    } else if (typed) {
        typingField = 0;
    }
    if (typed && !ImGui::IsKeyPressedMap(ImGuiKey_Escape, false)) {
        // The widgets read a typed integer into its type and wrap it
        // (4294967303 becomes 7, which may be the value already): read
        // again, in full, and held to the type.
        const std::string text = typedText(id);
        if (const std::optional<double> number = typedNumber(text)) {
            edit.typed = text;
            edit.typedNumber = number;
            setNumberValue(entry.type(), value, *number);
            changed =
                numberValue(entry.type(), value) != before || !fitsType(entry.type(), *number);
        }
    }
    if (changed && !editing && ImGui::IsItemActive()) {
        const double after = numberValue(entry.type(), value);
        const double low = numberValue(entry.type(), lo);
        const double high = numberValue(entry.type(), hi);
        edit.draggedOntoBound =
            before != after && ((entry.min() && after == low) || (entry.max() && after == high));
    }
}

void colorCell(const Entry& entry, ValueBuffer& value, float width, bool& changed) {
    float c[4] = {0, 0, 0, 1};
    size_t count = entry.type() == TW_TYPE_COLOR4F ? 4 : 3;
    std::memcpy(c, value.bytes, count * sizeof(float));
    ImGuiColorEditFlags flags =
        ImGuiColorEditFlags_Float |
        (count == 4 ? ImGuiColorEditFlags_AlphaBar | ImGuiColorEditFlags_AlphaPreviewHalf
                    : ImGuiColorEditFlags_NoAlpha);
    if (ImGui::ColorButton("##swatch", ImVec4(c[0], c[1], c[2], c[3]), flags,
                           ImVec2(width, ImGui::GetFrameHeight()))) {
        ImGui::OpenPopup("##picker");
    }
    if (ImGui::BeginPopup("##picker")) {
        changed |= count == 4 ? ImGui::ColorPicker4("##picker", c, flags)
                              : ImGui::ColorPicker3("##picker", c, flags);
        ImGui::EndPopup();
    }
    if (entry.opened()) {
        ImGui::Indent();
        ImGui::SetNextItemWidth(-FLT_MIN);
        changed |=
            count == 4
                ? ImGui::ColorEdit4("##components", c, flags | ImGuiColorEditFlags_DisplayRGB)
                : ImGui::ColorEdit3("##components", c, flags | ImGuiColorEditFlags_DisplayRGB);
        ImGui::Unindent();
    }
    std::memcpy(value.bytes, c, count * sizeof(float));
}

void directionCell(const Entry& entry, ValueBuffer& value, float valueX, float width, bool& changed,
                   bool& editing) {
    float d[3];
    bool isDouble = entry.type() == TW_TYPE_DIR3D;
    if (isDouble) {
        double dd[3];
        std::memcpy(dd, value.bytes, sizeof dd);
        std::copy(dd, dd + 3, d);
    } else {
        std::memcpy(d, value.bytes, sizeof d);
    }
    bool interactive = !entry.readOnly();
    float h = ImGui::GetFrameHeight();
    changed |= directionDisc("##disc", d, h, interactive);
    if (!entry.opened()) {
        // The components, clipped to the value column; opened, they have rows.
        ImGui::SameLine();
        ImVec2 pos = ImGui::GetCursorScreenPos();
        float right = ImGui::GetWindowPos().x + valueX + width;
        char text[64];
        std::snprintf(text, sizeof text, "%.2f %.2f %.2f", d[0], d[1], d[2]);
        ImGui::PushClipRect(pos, ImVec2(right, pos.y + h), true);
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(text);
        ImGui::PopClipRect();
    } else {
        ImGui::SetCursorPosX(valueX);
        changed |= directionDisc("##bigdisc", d, std::min(width, 5 * h), interactive);
        static const char* const axes[3] = {"x", "y", "z"};
        for (int i = 0; i < 3; ++i) {
            ImGui::PushID(i);
            ImGui::SetCursorPosX(valueX - ImGui::GetFontSize() - ImGui::GetStyle().ItemSpacing.x);
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(axes[i]);
            ImGui::SameLine(valueX);
            ImGui::SetNextItemWidth(width);
            changed |= ImGui::DragFloat("##component", &d[i], 0.01f, -1.0f, 1.0f, "%.3f",
                                        ImGuiSliderFlags_AlwaysClamp);
            editing |= isTyping();
            ImGui::PopID();
        }
    }
    if (isDouble) {
        double dd[3] = {d[0], d[1], d[2]};
        std::memcpy(value.bytes, dd, sizeof dd);
    } else {
        std::memcpy(value.bytes, d, sizeof d);
    }
}

void enumCell(const Entry& entry, const EnumRegistry& enums, ValueBuffer& value, float width,
              bool& changed) {
    int current = 0;
    std::memcpy(&current, value.bytes, sizeof current);
    const std::vector<EnumValue>& values = enums.values(entry.type());
    std::string preview = std::to_string(current);
    for (const EnumValue& v : values) {
        if (v.value == current) {
            preview = v.label;
            break;
        }
    }
    ImGui::SetNextItemWidth(width);
    if (ImGui::BeginCombo("##value", preview.c_str())) {
        for (size_t i = 0; i < values.size(); ++i) {
            ImGui::PushID(int(i));
            bool selected = values[i].value == current;
            if (ImGui::Selectable(values[i].label.c_str(), selected)) {
                current = values[i].value;
                changed = true;
            }
            if (selected) {
                ImGui::SetItemDefaultFocus();
            }
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    std::memcpy(value.bytes, &current, sizeof current);
}

// Edits the bound string in place, character by character.
void textCell(const Entry& entry, float width) {
    std::string* text = entry.textVariable();
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%s", text->c_str());
    ImGui::SetNextItemWidth(width);
    if (ImGui::InputText("##value", buffer, sizeof buffer) && !entry.readOnly()) {
        *text = buffer;
    }
}

// The strip over the row's whole width, then the warning, if any, below it.
void stripRow(const Entry& entry, std::string* hover) {
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    const float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    const float height = ImGui::GetFrameHeight();
    ImGui::Dummy(ImVec2(width, height));
    hoverTip(entry, hover);
    const int samples = std::clamp(int(width), 1, kMaxStripSamples);
    std::vector<float> rgb(size_t(samples) * 3, 0.0f);
    entry.fillStrip(rgb.data(), samples);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const float step = width / float(samples);
    for (int i = 0; i < samples; ++i) {
        const float* c = &rgb[size_t(i) * 3];
        const ImU32 colour = ImGui::GetColorU32(ImVec4(c[0], c[1], c[2], 1.0f));
        draw->AddRectFilled(ImVec2(pos.x + step * float(i), pos.y),
                            ImVec2(pos.x + step * float(i + 1), pos.y + height), colour);
    }
    if (!entry.warning().empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, kWarningColour);
        ImGui::TextWrapped("%s", entry.warning().c_str());
        ImGui::PopStyleColor();
    }
}

bool buttonRow(const Entry& entry, std::string* hover) {
    bool pressed = false;
    if (entry.readOnly()) {
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(entry.label().c_str());
    } else {
        pressed = ImGui::Button(entry.label().c_str(), ImVec2(-FLT_MIN, 0));
    }
    if (!entry.help().empty()) {
        hoverTip(entry, hover);
    }
    return pressed;
}

bool valueRow(Entry& entry, const EnumRegistry& enums, float valueX, float valueWidth,
              int heldModifiers, ValueBuffer& value, std::string* hover, NumberEdit* numberEdit) {
    bool expandable = entry.kind() == EntryKind::Color || entry.kind() == EntryKind::Direction;
    bool open = entry.opened();
    float labelWidth = valueX - ImGui::GetCursorPosX() - ImGui::GetStyle().ItemSpacing.x;
    labelCell(entry, labelWidth, expandable ? &open : nullptr, hover);
    entry.setOpened(open);
    ImGui::SameLine(valueX);

    value = entry.read();
    bool readOnly = entry.readOnly();
    bool changed = false, editing = false;
    ImGui::BeginDisabled(readOnly);
    switch (entry.kind()) {
        case EntryKind::Bool: {
            bool on = std::any_of(value.bytes, value.bytes + sizeof value.bytes,
                                  [](unsigned char b) { return b != 0; });
            if (ImGui::Checkbox("##value", &on)) {
                changed = true;
                value = ValueBuffer();
                value.bytes[0] = on ? 1 : 0;
            }
            break;
        }
        case EntryKind::Number:
            numberCell(entry, value, valueWidth, heldModifiers, changed, editing, *numberEdit);
            break;
        case EntryKind::Color:
            colorCell(entry, value, valueWidth, changed);
            break;
        case EntryKind::Direction:
            directionCell(entry, value, valueX, valueWidth, changed, editing);
            break;
        case EntryKind::Enum:
            enumCell(entry, enums, value, valueWidth, changed);
            break;
        case EntryKind::Text:
            textCell(entry, valueWidth);
            break;
        default:
            break;
    }
    ImGui::EndDisabled();
    hoverTip(entry, hover);
    // Typed text is taken when the field is left (Return or a click elsewhere).
    return changed && !editing && !readOnly;
}

}  // namespace

bool entryRow(Entry& entry, const EnumRegistry& enums, float valueX, float valueWidth,
              int heldModifiers, ValueBuffer& value, std::string* hover, NumberEdit* numberEdit) {
    ImGui::PushID(entry.id());
    bool commit = false;
    switch (entry.kind()) {
        case EntryKind::Separator:
            ImGui::Separator();
            break;
        case EntryKind::Button:
            commit = buttonRow(entry, hover);
            break;
        case EntryKind::Strip:
            stripRow(entry, hover);
            break;
        default:
            commit =
                valueRow(entry, enums, valueX, valueWidth, heldModifiers, value, hover, numberEdit);
            break;
    }
    ImGui::PopID();
    return commit;
}

}  // namespace thalorin::tweakbar
