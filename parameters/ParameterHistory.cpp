/*
 * Treats past_ and future_ as stacks whose back is the nearest step, with current_ between them.
 * Undo and redo move looks across through current_, and reset empties both stacks.
 */
#include "parameters/ParameterHistory.h"

#include <utility>

namespace thalorin::parameters {

void ParameterHistory::reset(const LookSettings& current) {
    current_ = current;
    past_.clear();
    future_.clear();
}

bool ParameterHistory::note(const LookSettings& current, bool editing) {
    if (editing || current == current_) {
        return false;
    }
    past_.push_back(std::exchange(current_, current));
    // Past depth_ the oldest step is dropped: with depth 500, the 501st step pushes out the first.
    if (past_.size() > depth_) {
        past_.pop_front();
    }
    future_.clear();
    return true;
}

std::optional<LookSettings> ParameterHistory::undo() {
    return step(past_, future_);
}

std::optional<LookSettings> ParameterHistory::redo() {
    return step(future_, past_);
}

std::optional<LookSettings> ParameterHistory::step(std::deque<LookSettings>& from,
                                                   std::deque<LookSettings>& to) {
    if (from.empty()) {
        return std::nullopt;
    }
    // On undo, current_ goes to future_ and the newest past look becomes current, so a redo swaps
    // them back.
    to.push_back(std::exchange(current_, std::move(from.back())));
    from.pop_back();
    return current_;
}

}  // namespace thalorin::parameters
