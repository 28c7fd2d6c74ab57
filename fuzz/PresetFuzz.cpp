// Any bytes as preset text, read against the panel's real table: the reader
// gives either values to apply or one line saying why not; never a crash, a
// hang, or a message of several lines.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "io/PresetFile.h"
#include "panel/StandaloneParameters.h"

namespace {

bool oneLine(const std::string& text) {
    return text.find('\n') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Built once: the model behind the table owns a physics world.
    static const thalorin::StandaloneParameters* parameters =
        new thalorin::StandaloneParameters({"bumps", "cells", "ridges", "scales"});
    static const thalorin::ParameterState base = parameters->state();

    const std::string text(reinterpret_cast<const char*>(data), size);
    const thalorin::io::PresetReading reading =
        thalorin::io::readPreset(text, parameters->entries(), base);
    if (!oneLine(reading.error)) {
        std::abort();
    }
    for (const std::string& warning : reading.warnings) {
        if (!oneLine(warning)) {
            std::abort();
        }
    }
    return 0;
}
