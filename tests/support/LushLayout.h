#pragma once
// The lush layout the benchmarks share: 342 tentacles in the first of 5 lines
// (992 in all) on a dome of top radius 500 and vertical scale 0.25, with
// capsules of radius 3 and height 10; the other settings as they are.
// Rebuild the model from them after.

#include "model/AnemoneSettings.h"

inline void applyLushLayout(thalorin::model::AnemoneSettings& look) {
    look.tentacles.inLine = 342;
    look.tentacles.lines = 5;
    look.shape.topRadius = 500;
    look.shape.capScale = 0.25f;
    look.tentacles.radius = 3;
    look.tentacles.height = 10;
}
