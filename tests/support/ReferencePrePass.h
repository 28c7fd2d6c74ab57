#pragma once
// The ambient-occlusion pre-pass drawn over the whole of its targets, the
// reference the program's pass (bound to where the model can be) is held to:
// outside that bound the targets must hold what a pass over everything gives
// there. `everySample` rasterises the normal-depth stage on four samples a
// pixel and resolves them into the target, so that a test can show its check
// sees pixels that mix a surface with the background.

namespace thalorin::app {
class ThalorinApp;
}  // namespace thalorin::app

// Both of the window's targets whole, with the renderer's own programs,
// uniforms and state; afterwards the renderer's next pass clears everything
// again, as after its targets were made.
void renderPrePassOverEverything(thalorin::app::ThalorinApp& app, bool everySample = false);
