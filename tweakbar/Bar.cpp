/*
 * Keeps one bar's entries and group settings and submits them each frame as a Dear ImGui window.
 * Options from applyOptions set change flags that the next draw consumes once, forcing the
 * window's position, size or collapsed state for that frame and leaving later user drags alone.
 * draw sizes the value column, then drawContainer walks the entry list through drawGroup, using
 * each entry's group chain so nested headers stand where their first entry would. drawEntry
 * renders each row through entryRow. Variable edits are written at once, while callback edits and
 * button presses go to the caller's calls list. Rows, hover text and clamped numbers are recorded
 * for later queries.
 */
#include "tweakbar/Bar.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "tweakbar/EntryWidget.h"
#include "tweakbar/EnumRegistry.h"

namespace thalorin::tweakbar {
namespace {

// Nesting deeper than this is cut; it also bounds a walk up the parents.
constexpr int kMaxGroupDepth = 32;

// Scales the colour channels by factor and caps alpha at 1, so title and popup colours can be
// derived from the bar's background.
ImVec4 shade(const ImVec4& c, float factor, float alpha) {
    return ImVec4(c.x * factor, c.y * factor, c.z * factor, std::min(alpha, 1.0f));
}

}  // namespace

// Each further bar starts 24 pixels lower and to the right: index 2 starts at 64, 64.
Bar::Bar(int id, std::string name, int index)
    : id_(id), name_(std::move(name)), x_(16 + 24 * index), y_(16 + 24 * index) {}

// Only non-empty names must be unique, so any number of unnamed entries can be added.
bool Bar::add(std::shared_ptr<Entry> entry) {
    if (!entry->name().empty() && find(entry->name())) {
        return false;
    }
    entries_.push_back(std::move(entry));
    return true;
}

// An empty name is refused so that unnamed entries cannot be removed by name; only the first match
// is erased.
bool Bar::remove(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const auto& e) { return e->name() == name; });
    if (it == entries_.end()) {
        return false;
    }
    entries_.erase(it);
    return true;
}

std::shared_ptr<Entry> Bar::find(const std::string& name) const {
    for (const auto& entry : entries_) {
        if (entry->name() == name) {
            return entry;
        }
    }
    return nullptr;
}

std::shared_ptr<Entry> Bar::findById(int id) const {
    for (const auto& entry : entries_) {
        if (entry->id() == id) {
            return entry;
        }
    }
    return nullptr;
}

// Only the options present change anything. Size, position and iconified also set a flag, so the
// next draw forces them once.
void Bar::applyOptions(const BarOptions& options) {
    if (options.size) {
        width_ = (*options.size)[0];
        height_ = (*options.size)[1];
        sizeChanged_ = true;
    }
    if (options.position) {
        x_ = (*options.position)[0];
        y_ = (*options.position)[1];
        positionChanged_ = true;
    }
    if (options.color) {
        std::copy(options.color->begin(), options.color->end(), color_);
    }
    if (options.alpha) {
        alpha_ = *options.alpha;
    }
    if (options.valuesWidth) {
        valuesWidth_ = *options.valuesWidth;
    }
    if (options.iconified) {
        iconified_ = *options.iconified;
        iconifiedChanged_ = true;
    }
    if (options.visible) {
        visible_ = *options.visible;
    }
    if (options.movable) {
        movable_ = *options.movable;
    }
    if (options.resizable) {
        resizable_ = *options.resizable;
    }
    if (options.iconifiable) {
        iconifiable_ = *options.iconifiable;
    }
    if (options.fitLabels) {
        fitLabels_ = *options.fitLabels;
    }
    if (options.fitHeight) {
        fitHeight_ = *options.fitHeight;
    }
    if (options.label) {
        label_ = *options.label;
    }
}

// Returns the group, then its ancestors, innermost first: entry group "b" whose parent is "a"
// gives {"b", "a"}. The walk stops at an empty name, after kMaxGroupDepth names, or at a name
// already seen, so a loop of parents still ends. A group with no definition has no parent.
std::vector<std::string> Bar::groupChain(const std::string& group) const {
    std::vector<std::string> chain;
    std::string current = group;
    while (!current.empty() && int(chain.size()) < kMaxGroupDepth &&
           std::find(chain.begin(), chain.end(), current) == chain.end()) {
        chain.push_back(current);
        auto it = groups_.find(current);
        current = it == groups_.end() ? std::string() : it->second.parent;
    }
    return chain;
}

// A group exists only through entries: it must be some entry's group or an ancestor of one.
bool Bar::groupExists(const std::string& name) const {
    for (const auto& entry : entries_) {
        auto chain = groupChain(entry->group());
        if (std::find(chain.begin(), chain.end(), name) != chain.end()) {
            return true;
        }
    }
    return false;
}

bool Bar::defineGroup(const std::string& name, const EntryOptions& options, Problems& problems) {
    if (!groupExists(name)) {
        problems.push_back("bar " + name_ + " has no entry or group named " + name);
        return false;
    }
    // operator[] creates the record with its defaults (opened, visible) the first time a group is
    // defined.
    Group& group = groups_[name];
    if (options.group) {
        // The new parent's chain must not hold this group. If "b" already has "a" as its parent,
        // making "b" the parent of "a" would close a loop, so it is refused.
        auto chain = groupChain(*options.group);
        if (std::find(chain.begin(), chain.end(), name) != chain.end()) {
            problems.push_back("group " + name + " cannot be inside " + *options.group);
            return false;
        }
        group.parent = *options.group;
    }
    if (options.label) {
        group.label = *options.label;
    }
    if (options.opened) {
        group.opened = *options.opened;
        group.openedChanged = true;
    }
    if (options.visible) {
        group.visible = *options.visible;
    }
    return true;
}

// A worked case: an entry two groups deep, with IndentSpacing 21, adds 42 to its label's text
// width. Colour and direction entries also reserve a font size for their expand arrow.
float Bar::labelNeed(const Entry& entry) const {
    // Group headers indent their entries once a level.
    const size_t depth = groupChain(entry.group()).size();
    const bool expandable =
        entry.kind() == EntryKind::Color || entry.kind() == EntryKind::Direction;
    return float(depth) * ImGui::GetStyle().IndentSpacing +
           (expandable ? ImGui::GetFontSize() : 0.0f) +
           ImGui::CalcTextSize(entry.label().c_str()).x;
}

float Bar::valueNeed(const Entry& entry, const EnumRegistry& enums) const {
    const ImGuiStyle& style = ImGui::GetStyle();
    // This is the width of a typical number field, "-0000.00" plus frame padding on both sides. It
    // is the floor and the unit for every value cell.
    const float number = ImGui::CalcTextSize("-0000.00").x + 2 * style.FramePadding.x;
    if (entry.kind() != EntryKind::Enum) {
        return number;
    }
    // The longest choice and the list's arrow, within two and a half numbers:
    // names of the user's own can be long.
    float longest = 0;
    for (const EnumValue& v : enums.values(entry.type())) {
        longest = std::max(longest, ImGui::CalcTextSize(v.label.c_str()).x);
    }
    // An enum gets its longest label plus a frame height for the arrow, clamped to between one and
    // two and a half number widths.
    return std::clamp(longest + ImGui::GetFrameHeight() + 2 * style.FramePadding.x, number,
                      2.5f * number);
}

void Bar::draw(const EnumRegistry& enums, std::vector<PendingCall>& calls, int heldModifiers) {
    if (!visible_) {
        return;
    }
    // Stored so that drawEntry can pass it on to entryRow for the same frame.
    heldModifiers_ = heldModifiers;
    // ImGuiCond_Always applies only when options changed the position; otherwise Dear ImGui keeps
    // wherever the user dragged the window.
    ImGui::SetNextWindowPos(ImVec2(float(x_), float(y_)),
                            positionChanged_ ? ImGuiCond_Always : ImGuiCond_FirstUseEver);
    ImVec2 size{float(width_), float(height_)};
    if (fitLabels_) {
        // The label column as wide as the longest label, the value column as
        // the widest value field, padding and a scroll bar's room about them.
        const ImGuiStyle& style = ImGui::GetStyle();
        float labels = 0;
        fittedValueWidth_ = 0;
        // Only entries with both a label cell and a value cell count: hidden entries, separators,
        // buttons and strips are skipped.
        for (const auto& entry : entries_) {
            const EntryKind kind = entry->kind();
            if (!entry->visible() || kind == EntryKind::Separator || kind == EntryKind::Button ||
                kind == EntryKind::Strip) {
                continue;
            }
            labels = std::max(labels, labelNeed(*entry));
            fittedValueWidth_ = std::max(fittedValueWidth_, valueNeed(*entry, enums));
        }
        // A worked case: labels 100, ItemSpacing.x 8, values 70, WindowPadding.x 8 and
        // ScrollbarSize 14 give ceil(100 + 8 + 70 + 16 + 14) = 208.
        size.x = std::ceil(labels + style.ItemSpacing.x + fittedValueWidth_ +
                           2 * style.WindowPadding.x + style.ScrollbarSize);
    }
    // The window is looked up by the same title string that Begin uses, so the height follows a
    // window the user has dragged. Before the first frame, y_ stands in. With a display 800 high
    // and a top at 100, the height is 600, but never less than three frame heights.
    if (fitHeight_) {
        // As far from the window's bottom as from its top, where it stands now.
        const ImGuiWindow* shown = ImGui::FindWindowByName(
            ((label_.empty() ? name_ : label_) + "###bar" + std::to_string(id_)).c_str());
        const float top = shown ? shown->Pos.y : float(y_);
        size.y = std::max(ImGui::GetIO().DisplaySize.y - 2 * top, ImGui::GetFrameHeight() * 3);
    }
    // Fitted sizes are recomputed every frame, so they are forced every frame.
    ImGui::SetNextWindowSize(
        size, sizeChanged_ || fitLabels_ || fitHeight_ ? ImGuiCond_Always : ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowCollapsed(iconified_,
                                  iconifiedChanged_ ? ImGuiCond_Always : ImGuiCond_FirstUseEver);
    // Clearing the flags here means a forced position, size or collapse applies for one frame
    // only.
    positionChanged_ = sizeChanged_ = iconifiedChanged_ = false;

    // color_ and alpha_ hold 0 to 255. The default alpha 200 becomes about 0.78; adding 0.35 for
    // the title gives about 1.13, which shade caps at 1.
    ImVec4 background(color_[0] / 255.0f, color_[1] / 255.0f, color_[2] / 255.0f, alpha_ / 255.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, background);
    ImGui::PushStyleColor(ImGuiCol_TitleBg, shade(background, 0.7f, background.w + 0.35f));
    ImGui::PushStyleColor(ImGuiCol_TitleBgCollapsed, shade(background, 0.7f, background.w + 0.35f));
    ImGui::PushStyleColor(ImGuiCol_TitleBgActive, shade(background, 0.85f, background.w + 0.5f));
    // Drop-down lists and colour pickers need an opaque ground to be read.
    ImGui::PushStyleColor(ImGuiCol_PopupBg, shade(background, 0.6f, 0.96f));

    // Without saved settings, the FirstUseEver conditions take effect on each run.
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoSavedSettings;
    if (!movable_) {
        flags |= ImGuiWindowFlags_NoMove;
    }
    if (!resizable_) {
        flags |= ImGuiWindowFlags_NoResize;
    }
    if (!iconifiable_) {
        flags |= ImGuiWindowFlags_NoCollapse;
    }
    // The id after ### keeps the window's state when its label changes.
    std::string title = (label_.empty() ? name_ : label_) + "###bar" + std::to_string(id_);
    bool open = ImGui::Begin(title.c_str(), nullptr, flags);
    // Read back each frame, so that iconified() also reflects collapses made by the user.
    iconified_ = ImGui::IsWindowCollapsed();
    // The whole title bar collapses and expands the bar, not its arrow alone.
    if (iconifiable_ && titleBarClicked()) {
        iconified_ = !iconified_;
        iconifiedChanged_ = true;
    }
    // Recorded even when collapsed. Rows and hover text are cleared so that they describe only
    // this draw.
    drawnPlace_ = {ImGui::GetWindowPos().x, ImGui::GetWindowPos().y, ImGui::GetWindowWidth(),
                   ImGui::GetWindowHeight()};
    drawnRows_.clear();
    hoverText_.clear();
    if (open) {
        // Callbacks run inside the frame (getters) may change the entry list:
        // draw from a copy that keeps every entry alive until the frame ends.
        std::vector<std::shared_ptr<Entry>> entries = entries_;
        float right = ImGui::GetWindowContentRegionMax().x;
        float full = right - ImGui::GetCursorPosX();
        // Without a set width the values get what a number needs, the labels
        // the rest.
        const float numberWidth =
            ImGui::CalcTextSize("-0000.00").x + 2 * ImGui::GetStyle().FramePadding.x;
        // A worked case for the default: with full 300 and a number width of 70, clamp(70, 90,
        // 135) gives 90. The fitted width and any set width are capped at 80% of the room instead.
        if (fitLabels_) {
            valueWidth_ = std::min(fittedValueWidth_, full * 0.8f);
        } else if (valuesWidth_ > 0) {
            valueWidth_ = std::min(float(valuesWidth_), full * 0.8f);
        } else {
            valueWidth_ = std::floor(std::clamp(numberWidth, full * 0.3f, full * 0.45f));
        }
        // valueX_ is relative to the window; drawEntry adds the window's position when it records
        // a row.
        valueX_ = right - valueWidth_;
        // An empty container name means the top level: entries with no group and the outermost
        // groups.
        drawContainer("", entries, enums, calls, 0);
    }
    ImGui::End();
    // Pops the five colours pushed above, after End.
    ImGui::PopStyleColor(5);
}

bool Bar::titleBarClicked() {
    const ImGuiIO& io = ImGui::GetIO();
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left)) {
        // Taken at the press, so the release that ends a double click is ignored: Dear ImGui
        // already toggles the window on a double click, and toggling again would undo it.
        pressWasDouble_ = ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
    }
    if (!ImGui::IsMouseReleased(ImGuiMouseButton_Left) || pressWasDouble_) {
        return false;
    }
    // A press that moved the window is a drag, not a click.
    const float threshold = io.MouseDragThreshold;
    // MouseDragMaxDistanceSqr is squared, so it is compared with the threshold squared.
    if (io.MouseDragMaxDistanceSqr[ImGuiMouseButton_Left] > threshold * threshold) {
        return false;
    }
    const ImRect titleBar = ImGui::GetCurrentWindow()->TitleBarRect();
    // Over the arrow an item is hovered: it toggles the window itself.
    return titleBar.Contains(io.MouseClickedPos[ImGuiMouseButton_Left]) &&
           titleBar.Contains(io.MousePos) && ImGui::IsWindowHovered() && GImGui->HoveredId == 0;
}

// Draws a container's members in list order: direct entries in place, and each child group once,
// at its first entry's position. At the top level the child is the outermost group, chain.back().
// Deeper down, it is the chain element just inside the container: chain {"c", "b", "a"} with
// container "a" yields "b".
void Bar::drawContainer(const std::string& container,
                        const std::vector<std::shared_ptr<Entry>>& entries,
                        const EnumRegistry& enums, std::vector<PendingCall>& calls, int depth) {
    // Several entries can share a child group; this list keeps its header from being drawn twice.
    std::vector<std::string> drawnGroups;
    for (const auto& entry : entries) {
        if (!entry->visible()) {
            continue;
        }
        auto chain = groupChain(entry->group());
        std::string child;
        if (container.empty()) {
            if (chain.empty()) {
                drawEntry(*entry, enums, calls);
                continue;
            }
            child = chain.back();
        } else {
            auto it = std::find(chain.begin(), chain.end(), container);
            if (it == chain.end()) {
                // Each container scans the whole list and skips entries outside it.
                continue;
            }
            if (it == chain.begin()) {
                drawEntry(*entry, enums, calls);
                continue;
            }
            child = *(it - 1);
        }
        if (std::find(drawnGroups.begin(), drawnGroups.end(), child) == drawnGroups.end()) {
            drawnGroups.push_back(child);
            // The full list is passed down, so a group gathers its members from anywhere in the
            // list.
            drawGroup(child, entries, enums, calls, depth + 1);
        }
    }
}

void Bar::drawGroup(const std::string& name, const std::vector<std::shared_ptr<Entry>>& entries,
                    const EnumRegistry& enums, std::vector<PendingCall>& calls, int depth) {
    Group& group = groups_[name];
    // A hidden group hides everything nested in it. The depth check ends recursion through overly
    // deep nesting.
    if (!group.visible || depth > kMaxGroupDepth) {
        return;
    }
    // The ID scope keeps headers and entries with the same labels in different groups from
    // clashing.
    ImGui::PushID(("group:" + name).c_str());
    // openedChanged starts true, so the first draw applies the group's opened setting. After that,
    // only defineGroup forces the header again.
    if (group.openedChanged) {
        ImGui::SetNextItemOpen(group.opened, ImGuiCond_Always);
        group.openedChanged = false;
    }
    const float top = ImGui::GetCursorScreenPos().y;
    // Read back so that user clicks on the header persist in group.opened.
    group.opened =
        ImGui::CollapsingHeader(group.label.empty() ? name.c_str() : group.label.c_str());
    noteRow(name, top);
    if (group.opened) {
        ImGui::Indent();
        drawContainer(name, entries, enums, calls, depth);
        ImGui::Unindent();
    }
    ImGui::PopID();
}

// A row counts as shown when its vertical middle lies inside the window's visible clip area and
// the item has width. Rows scrolled out of view are left out. The row spans from the window's
// padded left edge to the item's right edge.
void Bar::noteRow(const std::string& name, float top) {
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    const ImRect& shown = ImGui::GetCurrentWindow()->InnerClipRect;
    const float x = ImGui::GetWindowPos().x + ImGui::GetStyle().WindowPadding.x;
    const float middle = (top + max.y) / 2;
    if (middle >= shown.Min.y && middle < shown.Max.y && max.x > min.x) {
        drawnRows_.push_back({name, x, top, max.x - x, max.y - top});
    }
}

void Bar::drawEntry(Entry& entry, const EnumRegistry& enums, std::vector<PendingCall>& calls) {
    ValueBuffer value;
    const float top = ImGui::GetCursorScreenPos().y;
    // The room from the current indent to the value column, less item spacing; indentation inside
    // groups shrinks it.
    const float labelRoom = valueX_ - ImGui::GetCursorPosX() - ImGui::GetStyle().ItemSpacing.x;
    std::string hover;
    NumberEdit edit;
    // entryRow returns true when the user committed a new value, which it leaves in value.
    const bool commit =
        entryRow(entry, enums, valueX_, valueWidth_, heldModifiers_, value, &hover, &edit);
    if (!hover.empty()) {
        hoverText_ = hover;
    }
    if (entry.kind() != EntryKind::Separator) {
        noteRow(entry.name(), top);
        const EntryKind kind = entry.kind();
        // The name check confirms that noteRow just recorded this entry, so that a clipped entry
        // does not overwrite the previous row's cells.
        if (kind != EntryKind::Button && kind != EntryKind::Strip && !drawnRows_.empty() &&
            drawnRows_.back().name == entry.name()) {
            const bool expandable = kind == EntryKind::Color || kind == EntryKind::Direction;
            drawnRows_.back().labelWidth = (expandable ? ImGui::GetFontSize() : 0.0f) +
                                           ImGui::CalcTextSize(entry.label().c_str()).x;
            drawnRows_.back().labelRoom = labelRoom;
            drawnRows_.back().valueX = ImGui::GetWindowPos().x + valueX_;
            drawnRows_.back().valueWidth = valueWidth_;
        }
    }
    if (!commit) {
        return;
    }
    // A button press has nothing to sanitize and is queued at once.
    if (entry.kind() == EntryKind::Button) {
        calls.push_back({id_, entry.id(), value});
        return;
    }
    // The requested value is kept so that it can be compared with what sanitize leaves.
    const ValueBuffer asked = value;
    // Only a value that sanitize accepts is stored or queued.
    if (entry.sanitize(value)) {
        if (entry.kind() == EntryKind::Number) {
            const double before = numberValue(entry.type(), asked);
            const double after = numberValue(entry.type(), value);
            // A typed number past the type's range was held to it already.
            const double typed = edit.typedNumber.value_or(before);
            // A worked case: typing 15 into an entry with max 10 gives before 15 and after 10, so
            // {label, 15, 10, text} is held.
            if (before != after || !fitsType(entry.type(), typed)) {
                held_.push_back({entry.label(), typed, after, edit.typed});
            } else if (edit.draggedOntoBound) {
                held_.push_back({entry.label(), std::nan(""), after, ""});
            }
        }
        // Variables are written during the frame. Callback entries are queued to run after it.
        if (entry.hasVariable()) {
            entry.writeVariable(value);
        } else {
            calls.push_back({id_, entry.id(), value});
        }
    }
}

}  // namespace thalorin::tweakbar
