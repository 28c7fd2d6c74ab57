#pragma once
// The program's options. Without any, it starts as it always does.
//   --preset FILE|NAME   start with that preset applied after setup ("-":
//                        standard input; where no such file exists, the
//                        bundled or user preset of that name)
//   --random SEED        apply the random look of SEED (after --preset)
//   --set LABEL=VALUE    set a panel entry, repeatable (after --random)
//   --write-preset FILE  write the preset the program would start with and
//                        end ("-": standard output)
//   --export FILE        write the model's meshes (.glb, .gltf, .ply, .obj) and end
//   --render FILE.png    render a still off-screen and end; with --frames N, a
//                        sequence named by a pattern with a counter, or a
//                        clip (.mp4, .webm, .gif)
//   --frame              with --render: move the camera so that the model
//                        fills the first picture
//   --duration D         with --export to glTF: D seconds of sway as an animation
//   --loop B             with --frames or --duration: a seamless loop whose
//                        first B seconds blend with the B seconds after the end
//   --units m|cm|model   with --export: the files' unit of length (model: a millimetre)
//   --time T, --size WxH, --frames N, --fps F   for --export and --render
//   --help, --version

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/ProgressLine.h"
#include "app/RenderJob.h"

namespace thalorin::app {

struct StartOptions {
    // "-" for standard input, then read into presetText.
    std::string presetPath;
    std::string presetText;
    std::string writePresetPath;
    // Applied in this order after the preset: the random look, then each setting.
    std::optional<int32_t> randomSeed;
    std::vector<std::string> settings;
    // Set when the program renders stills instead of opening a session.
    std::optional<RenderRequest> render;
    // --frame: the camera frames the model for the first picture.
    bool frameModel = false;
    // Given by the caller: whether `errors` is a terminal, where progress
    // rewrites one line, and the clock progress is timed by (none: the wall's).
    bool errorsOnTerminal = false;
    ProgressLine::Clock progressClock;
};

// Parses the options and does what needs no window. Returns the exit code when
// the program ends here: 0 after --help, --version, --write-preset or
// --export; 2 for a usage error, a preset that cannot be used or a path that
// cannot be written; 1 when the assets are missing. Each failure is one line
// on `errors`.
std::optional<int> handleCommandLine(int argc, char** argv, StartOptions& options,
                                     std::ostream& output, std::ostream& errors);

}  // namespace thalorin::app
