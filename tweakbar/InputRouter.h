#pragma once
// Decides, at the moment an event arrives, whether it belongs to the bars of
// one window: from the bar rectangles as last drawn and from who owns each
// pressed button. A press over a bar starts a drag that the bars keep until the
// release, wherever the pointer goes; a press elsewhere belongs to the
// application, which keeps moves and the release even over a bar. A release
// of a button that is not down ends every drag.

#include <array>
#include <vector>

namespace thalorin::tweakbar {

struct Rect {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool contains(float x, float y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};

class InputRouter {
public:
    // editing: a field of the bars takes keys (text being typed, a widget held).
    // openPopups: lists and pickers open over the bars; each takes one Escape,
    // which closes it. inputPending: queued input the widgets have not seen.
    void setLastDrawn(std::vector<Rect> rects, bool editing, int openPopups,
                      bool inputPending = false);

    bool mouseMoved(int x, int y);
    bool mouseButton(int index, bool pressed);  // index as in InputQueue.h
    bool mouseWheel() const;
    bool keyPressed(int key);
    // Typed text is the bars' while a field is being edited, and after a
    // press on a bar the widgets have not seen yet: the click may open a
    // field for typing, and what is typed next belongs in it, in order.
    bool charTyped() const { return editing_ || clickPending_; }

private:
    enum class Owner { None, Bar, Application };
    bool overBar() const;
    bool anyOwnedBy(Owner owner) const;

    std::vector<Rect> rects_;
    bool editing_ = false;
    bool clickPending_ = false;
    int openPopups_ = 0;
    float x_ = -1e30f, y_ = -1e30f;
    std::array<Owner, 3> owners_{Owner::None, Owner::None, Owner::None};
};

}  // namespace thalorin::tweakbar
