#pragma once
// A bar: a movable, resizable, collapsible window of entries in the order they
// were added, entries with a group gathered under the group's collapsible
// header where its first entry would stand.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tweakbar/Definition.h"
#include "tweakbar/Entry.h"

namespace thalorin::tweakbar {

class EnumRegistry;

// An edit of a callback entry or a button press, run after the frame that saw
// it, once the widgets are done with the entry list.
struct PendingCall {
    int barId;
    int entryId;
    ValueBuffer value;
};

// A row as last drawn: an entry, or a group's header under the group's name.
struct DrawnRow {
    std::string name;
    float x = 0, y = 0, width = 0, height = 0;
    // Rows with a label cell: the width its label needs and the width it
    // has, and the value cell's left edge and width; 0 for the others.
    float labelWidth = 0, labelRoom = 0, valueX = 0, valueWidth = 0;
};

class Bar {
public:
    // index: how many bars the window has besides; it staggers the first position.
    Bar(int id, std::string name, int index);

    int id() const { return id_; }
    const std::string& name() const { return name_; }
    bool visible() const { return visible_; }

    // False when an entry of that (non-empty) name exists.
    bool add(std::shared_ptr<Entry> entry);
    bool remove(const std::string& name);
    void removeAll() { entries_.clear(); }
    std::shared_ptr<Entry> find(const std::string& name) const;
    std::shared_ptr<Entry> findById(int id) const;

    void applyOptions(const BarOptions& options);
    // Options of a group some entry belongs to; false when no entry names it or
    // the parent group would contain the group itself.
    bool defineGroup(const std::string& name, const EntryOptions& options, Problems& problems);

    // Submits the bar's window for the current frame; edits of variables are
    // stored at once, edits of callback entries and button presses go to calls.
    // heldModifiers: the modifier keys (TW_KMOD_* bits) held, for the pace of
    // a drag.
    void draw(const EnumRegistry& enums, std::vector<PendingCall>& calls, int heldModifiers);
    // The rows the last draw showed inside the bar's window, top to bottom.
    const std::vector<DrawnRow>& drawnRows() const { return drawnRows_; }
    // Where the last draw put the bar's window: x, y, width, height.
    const std::array<float, 4>& drawnPlace() const { return drawnPlace_; }
    // Collapsed to its title bar, or about to be at the next draw.
    bool iconified() const { return iconified_; }
    // The hover text the last draw showed as a tooltip; empty for none.
    const std::string& hoverText() const { return hoverText_; }
    // The numbers held to an entry's bounds since the last call.
    std::vector<TwHeldValue> takeHeldValues() { return std::move(held_); }

private:
    struct Group {
        std::string parent, label;
        bool opened = true;
        bool openedChanged = true;
        bool visible = true;
    };
    std::vector<std::string> groupChain(const std::string& group) const;
    bool groupExists(const std::string& name) const;
    void drawContainer(const std::string& container,
                       const std::vector<std::shared_ptr<Entry>>& entries,
                       const EnumRegistry& enums, std::vector<PendingCall>& calls, int depth);
    void drawGroup(const std::string& name, const std::vector<std::shared_ptr<Entry>>& entries,
                   const EnumRegistry& enums, std::vector<PendingCall>& calls, int depth);
    void drawEntry(Entry& entry, const EnumRegistry& enums, std::vector<PendingCall>& calls);
    // A left click on the window's title bar away from its arrow, seen at its
    // release; the window being drawn is the bar's.
    bool titleBarClicked();
    // Notes the row from `top` to the last item, if the window shows it.
    void noteRow(const std::string& name, float top);
    // What an entry's label and value cells need, with fitlabels.
    float labelNeed(const Entry& entry) const;
    float valueNeed(const Entry& entry, const EnumRegistry& enums) const;

    int id_;
    std::string name_;
    std::vector<std::shared_ptr<Entry>> entries_;
    std::map<std::string, Group> groups_;

    std::string label_;
    int width_ = 200, height_ = 320;
    int x_, y_;
    int color_[3] = {40, 40, 40};
    int alpha_ = 200;
    int valuesWidth_ = 0;                // 0: a share of the width
    float valueX_ = 0, valueWidth_ = 0;  // value column of the frame being drawn
    int heldModifiers_ = 0;              // modifier keys held in the frame being drawn
    std::vector<DrawnRow> drawnRows_;
    std::string hoverText_;
    std::vector<TwHeldValue> held_;
    bool visible_ = true, movable_ = true, resizable_ = true, iconifiable_ = true;
    bool fitLabels_ = false, fitHeight_ = false;
    float fittedValueWidth_ = 0;
    bool iconified_ = false;
    // The last press of the left button was a double click: Dear ImGui
    // toggles the window on it already.
    bool pressWasDouble_ = false;
    std::array<float, 4> drawnPlace_{};
    bool sizeChanged_ = false, positionChanged_ = false, iconifiedChanged_ = false;
};

}  // namespace thalorin::tweakbar
