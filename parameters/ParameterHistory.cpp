#include "parameters/ParameterHistory.h"

#include <utility>

namespace thalorin::parameters {

void ParameterHistory::reset(const ParameterState& current) {
    current_ = current;
    past_.clear();
    future_.clear();
}

bool ParameterHistory::note(const ParameterState& current, bool editing) {
    if (editing || current == current_) {
        return false;
    }
    past_.push_back(std::exchange(current_, current));
    if (past_.size() > depth_) {
        past_.pop_front();
    }
    future_.clear();
    return true;
}

std::optional<ParameterState> ParameterHistory::undo() {
    return step(past_, future_);
}

std::optional<ParameterState> ParameterHistory::redo() {
    return step(future_, past_);
}

std::optional<ParameterState> ParameterHistory::step(std::deque<ParameterState>& from,
                                                     std::deque<ParameterState>& to) {
    if (from.empty()) {
        return std::nullopt;
    }
    to.push_back(std::exchange(current_, std::move(from.back())));
    from.pop_back();
    return current_;
}

}  // namespace thalorin::parameters
