#pragma once
// The undo history of the look. It keeps whole looks rather than single
// edits: after each frame the application hands over the look the panel
// holds, and a look that differs from the last one kept becomes one step,
// unless an edit is still under way (a field being dragged or typed into).
// So a whole drag is one step, and so is anything that changes several values
// at once (a preset load, "Reset to defaults", "Add color").

#include <cstddef>
#include <deque>
#include <optional>

#include "parameters/LookSettings.h"

namespace thalorin::parameters {

class ParameterHistory {
public:
    static constexpr size_t kDefaultDepth = 500;

    explicit ParameterHistory(size_t depth = kDefaultDepth) : depth_(depth) {}

    // The look the history starts from; forgets every step.
    void reset(const LookSettings& current);
    // Notes the panel's look after a frame. While `editing`, nothing is
    // kept; once the edit ends, a changed look is a new step (and the redo
    // steps are dropped). Returns whether a step was kept.
    bool note(const LookSettings& current, bool editing);

    // The look to go back to, or none at the oldest step. The caller applies
    // it; the history already counts it as the current look.
    std::optional<LookSettings> undo();
    // The look an undo left, or none when nothing was undone since the last
    // step.
    std::optional<LookSettings> redo();
    // The look as the panel holds it once an undo or redo was applied (limits
    // may have adjusted it), so that it does not count as a new step.
    void settle(const LookSettings& current) { current_ = current; }

    size_t undoSteps() const { return past_.size(); }
    size_t redoSteps() const { return future_.size(); }

private:
    // Makes the newest look of `from` the current one; the current one goes
    // to `to`.
    std::optional<LookSettings> step(std::deque<LookSettings>& from, std::deque<LookSettings>& to);

    size_t depth_;
    LookSettings current_;
    std::deque<LookSettings> past_;
    std::deque<LookSettings> future_;
};

}  // namespace thalorin::parameters
