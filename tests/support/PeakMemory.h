#pragma once
// The process's peak resident memory, for budget tests. Measure in a child
// process of its own (fork) so that what the test binary did before does not
// count: resetPeakResident() starts the count anew where the kernel allows it.

#include <fstream>
#include <string>

namespace thalorin::test {

// Peak resident set in KiB (VmHWM), or -1 when the kernel does not say.
inline long peakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// Makes the peak the current resident set (Linux 4.0 on).
inline void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace thalorin::test
