#pragma once
// Progress of work without a window that may take a while (stepping the
// simulation, a sequence's frames, an animation's samples), as a line on a
// stream: on a terminal one line rewritten in place, at most ten times a
// second; elsewhere plain lines, at most one a second. Work that ends within
// its quiet time shows nothing.

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

namespace thalorin::app {

class ProgressLine {
public:
    // Seconds on a steady clock.
    using Clock = std::function<double()>;
    static double wallSeconds();

    // `quietSeconds`: how long the work runs before its first line; with 0
    // the first update shows at once. Without a clock, the wall's.
    ProgressLine(std::ostream& out, bool terminal, double quietSeconds, Clock clock = {});

    // Whether a line is due now: the quiet time is over and the last line
    // is old enough. Callers make the line only then.
    bool due() const;
    void show(const std::string& line);
    // The work's last state: shown when a line was before or the work has
    // no quiet time, and then ended on a terminal.
    void finish(const std::string& line);
    // Seconds since the work began.
    double elapsed() const;

private:
    std::ostream& out_;
    bool terminal_;
    double quietSeconds_;
    Clock clock_;
    double start_;
    double lastShown_ = -1;
};

// "Stepping to 3599.0 s: 45 %".
std::string steppingText(double to, double share);
// "frame 12 of 120, 3.4 frames/s, 32 s left", with `noun` "frame".
std::string countText(const char* noun, size_t done, size_t total, double elapsedSeconds);

}  // namespace thalorin::app
