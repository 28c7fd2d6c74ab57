#include "parameters/ParameterHistory.h"

#include <gtest/gtest.h>

namespace {

using thalorin::parameters::LookSettings;
using thalorin::parameters::ParameterHistory;

LookSettings withR(float r) {
    LookSettings look;
    look.anemone.shape.bottomRadius = r;
    return look;
}

float rOf(const std::optional<LookSettings>& look) {
    return look->anemone.shape.bottomRadius;
}

// A drag changes the value on every frame while the panel is busy: the whole
// drag is one step, taken back to the value before it.
TEST(ParameterHistory, AnEditUnderWayBecomesOneStepWhenItEnds) {
    ParameterHistory history;
    history.reset(withR(100));
    for (float r : {101.0f, 105.0f, 120.0f}) {
        EXPECT_FALSE(history.note(withR(r), true));
    }
    EXPECT_TRUE(history.note(withR(120), false));
    EXPECT_FALSE(history.note(withR(120), false));  // nothing new
    EXPECT_EQ(history.undoSteps(), 1u);
    EXPECT_EQ(rOf(history.undo()), 100);
    EXPECT_FALSE(history.undo());
    EXPECT_EQ(rOf(history.redo()), 120);
    EXPECT_FALSE(history.redo());
}

TEST(ParameterHistory, ANewStepDropsWhatWasUndone) {
    ParameterHistory history;
    history.reset(withR(1));
    history.note(withR(2), false);
    history.note(withR(3), false);
    EXPECT_EQ(rOf(history.undo()), 2);
    history.note(withR(7), false);
    EXPECT_FALSE(history.redo());
    EXPECT_EQ(rOf(history.undo()), 2);
    EXPECT_EQ(rOf(history.undo()), 1);
}

// After an undo the panel may hold the state a little adjusted (limits):
// settling on it keeps the redo step.
TEST(ParameterHistory, SettlingAfterAnUndoKeepsTheRedo) {
    ParameterHistory history;
    history.reset(withR(1));
    history.note(withR(2), false);
    history.undo();
    history.settle(withR(1.5f));
    EXPECT_FALSE(history.note(withR(1.5f), false));
    EXPECT_EQ(rOf(history.redo()), 2);
}

// The oldest steps go once the depth is reached; at least 200 are kept.
TEST(ParameterHistory, KeepsItsDepthOfSteps) {
    ASSERT_GE(ParameterHistory::kDefaultDepth, 200u);
    ParameterHistory history;
    history.reset(withR(0));
    const int steps = int(ParameterHistory::kDefaultDepth) + 50;
    for (int i = 1; i <= steps; ++i) {
        history.note(withR(float(i)), false);
    }
    EXPECT_EQ(history.undoSteps(), ParameterHistory::kDefaultDepth);
    std::optional<LookSettings> last;
    while (auto s = history.undo()) {
        last = s;
    }
    EXPECT_EQ(rOf(last), float(steps - int(ParameterHistory::kDefaultDepth)));
}

}  // namespace
