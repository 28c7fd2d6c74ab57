// Any bytes as preset text, read against the panel's real table: the reader
// gives either values to apply or one short line saying why not; never a
// crash, a hang, or a message of several lines. The bytes are also read as
// the value of "version", of one entry, of the gradient and of a stop's
// colour inside a valid preset, so that mutations reach the warnings about
// values of the wrong type or nested too deep.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "io/PresetFile.h"
#include "parameters/LookTable.h"

namespace {

// The longest line a reading may give: a handful of quoted excerpts.
constexpr size_t kMaxLineBytes = 1024;

bool shortLine(const std::string& text) {
    return text.find('\n') == std::string::npos && text.size() <= kMaxLineBytes;
}

void read(const std::string& text, const thalorin::io::NormalMapNames& normalMapNames,
          const thalorin::parameters::LookSettings& base) {
    const thalorin::io::PresetReading reading =
        thalorin::io::readPreset(text, normalMapNames, base);
    if (!shortLine(reading.error)) {
        std::abort();
    }
    for (const std::string& warning : reading.warnings) {
        if (!shortLine(warning)) {
            std::abort();
        }
    }
}

std::string quoted(const std::string& label) {
    std::string text = "\"";
    for (const char c : label) {
        text += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    }
    return text + "\"";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const thalorin::io::NormalMapNames names = {"bumps", "cells", "ridges", "scales"};
    static const thalorin::parameters::LookTable table({}, names);
    const thalorin::parameters::LookSettings& base = table.look();

    const std::string text(reinterpret_cast<const char*>(data), size);
    read(text, names, base);

    const std::string head = R"({"format": "thalorin-preset", )";
    const std::string& label = table.entries()[size % table.entries().size()]->label;
    for (const std::string& wrapped : {
             head + R"("version": )" + text + "}",
             head + R"("values": {)" + quoted(label) + ": " + text + "}}",
             head + R"("gradient": )" + text + "}",
             head + R"("gradient": [{"color": )" + text +
                 R"(, "start": 0}, {"color": [1, 1, 1], "start": 1}]})",
         }) {
        read(wrapped, names, base);
    }
    return 0;
}
