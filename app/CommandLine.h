#pragma once
// The program's options. Without any, it starts as it always does.
//   --preset FILE        start with that preset applied after setup
//   --write-preset FILE  write the preset the program would start with and end
//   --help, --version

#include <optional>
#include <ostream>
#include <string>

struct StartOptions {
    std::string presetPath;
    std::string writePresetPath;
};

// Parses the options and does what needs no window. Returns the exit code when
// the program ends here: 0 after --help, --version or --write-preset; 2 for a
// usage error, a preset that cannot be used or a path that cannot be written;
// 1 when the assets are missing. Each failure is one line on `errors`.
std::optional<int> handleCommandLine(int argc, char** argv, StartOptions& options,
                                     std::ostream& output, std::ostream& errors);
