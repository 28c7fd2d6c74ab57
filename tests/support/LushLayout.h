#pragma once
// The lush layout the benchmarks share: 342 tentacles in the first of 5 lines
// (992 in all) on a dome of top radius 500 and vertical scale 0.25, with
// capsules of radius 3 and height 10; the other parameters as they are.
// Call rebuild() after.

#include "model/AnemoneModel.h"

inline void applyLushLayout(thalorin::AnemoneModel& model) {
    model.hairInLine = 342;
    model.numberOfLines = 5;
    model.topRadius = 500;
    model.capScale = 0.25f;
    model.hairRadius = 3;
    model.hairHeight = 10;
}
