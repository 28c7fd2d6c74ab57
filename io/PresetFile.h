#pragma once
// Preset files: every kept panel value and the gradient stops as JSON text,
//   {"format": "thalorin-preset", "version": 1,
//    "values": {"R": 100, "Bend Axis": [0, 0, 1], "normal map": "bumps", ...},
//    "gradient": [{"color": [r, g, b], "start": s}, ...],
//    "camera": {"eye": [x, y, z], "center": [x, y, z], "fov": 60}}
// with the panel's labels as keys (parameters/LookTable.h), in the panel's
// order; the camera is optional. This is the one place a look becomes text
// and text a look. Reading never trusts the text: any input gives either a
// look to apply or one line saying why not.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "framework/math/Vector.h"
#include "parameters/LookSettings.h"

namespace thalorin::io {

constexpr const char* kPresetFormat = "thalorin-preset";
constexpr int kPresetVersion = 1;
// Larger files are not read as presets.
constexpr size_t kMaxPresetBytes = 1 << 20;
// A preset nests four levels (file, "gradient", stop, "color"); deeper text
// is refused before anything walks it.
constexpr size_t kMaxPresetDepth = 32;

// The choices of "normal map", as the assets hold them: a preset names the
// choice.
using NormalMapNames = std::vector<std::string>;

// A view kept in a preset: where the eye is, the point it looks at, and the
// lens's vertical field of view; the clip planes follow the scene
// (render/ClipPlanes.h).
struct PresetCamera {
    reef::Vec3f eye;
    reef::Vec3f center;
    float fov = 60;
};
// The lens's limits, in degrees.
constexpr float kMinPresetFov = 1;
constexpr float kMaxPresetFov = 179;

// The "values" and "gradient" members of a preset holding `look`.
nlohmann::json presetValues(const parameters::LookSettings& look,
                            const NormalMapNames& normalMapNames);
// The whole preset file, pretty-printed, with a final newline; with the
// camera when there is one.
std::string presetText(const parameters::LookSettings& look, const NormalMapNames& normalMapNames,
                       const std::optional<PresetCamera>& camera = std::nullopt);

struct PresetReading {
    // Empty when the text is a preset; otherwise why not, in one line, and
    // `look` is the base.
    std::string error;
    // `base` with every valid value of the preset stored over it.
    parameters::LookSettings look;
    // One line each: the unknown keys together, then every value skipped.
    std::vector<std::string> warnings;
    // The preset's view; none without one or when it cannot be used (a
    // warning says why): a value that is not three numbers, the eye on the
    // point it looks at or too far from it for float arithmetic, a lens
    // outside kMinPresetFov..kMaxPresetFov.
    std::optional<PresetCamera> camera;
};

// Reads preset text. Values are limited as a typed edit of their entry would
// limit them, numbers past their type's range (a float's, an int32's, a
// double's) included; a value of the wrong type or naming no choice is
// skipped with a warning, and a gradient that is not a list of two to 64
// valid stops leaves the base's gradient. Bytes a syntax error quotes that
// are not UTF-8 are shown as \xNN.
PresetReading readPreset(const std::string& text, const NormalMapNames& normalMapNames,
                         const parameters::LookSettings& base);

// Reads the preset file at `path` as readPreset does; a file that cannot be
// read, is not a regular file or is larger than kMaxPresetBytes is an error.
// Errors and warnings name the path.
PresetReading readPresetFile(const std::string& path, const NormalMapNames& normalMapNames,
                             const parameters::LookSettings& base);
// Reads `text` as readPreset does; errors and warnings name `source`.
PresetReading readPresetFrom(const std::string& source, const std::string& text,
                             const NormalMapNames& normalMapNames,
                             const parameters::LookSettings& base);
// Stores one value given as "LABEL=VALUE" (the command line's --set) into
// `look`, with a preset's labels, parsing and limits: VALUE is what a preset
// would hold, a number, true or false, or a choice's name, with colours and
// directions as "r,g,b" and "x,y,z". Returns why it cannot, in one line
// naming the label, with `look` unchanged; empty when stored.
std::string storeSetting(const std::string& assignment, const NormalMapNames& normalMapNames,
                         parameters::LookSettings& look);

// Writes the preset atomically (AtomicFile.h); throws FileWriteExc naming the
// path and the reason.
void writePresetFile(const std::string& path, const parameters::LookSettings& look,
                     const NormalMapNames& normalMapNames,
                     const std::optional<PresetCamera>& camera = std::nullopt);

}  // namespace thalorin::io
