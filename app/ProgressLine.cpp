/*
 * Limits how often progress is printed. `due` reports whether the quiet time has passed and the
 * last line is old enough, and callers build a line only then. `show` writes it and stamps the
 * time, and `finish` writes the final state. `lastShown_` below 0 means nothing has been shown
 * yet.
 */
#include "app/ProgressLine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace thalorin::app {

double ProgressLine::wallSeconds() {
    using Steady = std::chrono::steady_clock;
    // A steady clock's epoch is arbitrary; only differences of these values are used.
    return std::chrono::duration<double>(Steady::now().time_since_epoch()).count();
}

ProgressLine::ProgressLine(std::ostream& out, bool terminal, double quietSeconds, Clock clock)
    : out_(out),
      terminal_(terminal),
      quietSeconds_(quietSeconds),
      clock_(clock ? std::move(clock) : Clock(wallSeconds)),
      start_(clock_()) {}

bool ProgressLine::due() const {
    const double now = clock_();
    if (now - start_ < quietSeconds_) {
        return false;
    }
    // Terminals may update every 0.1 s; other streams only every 1 s.
    return lastShown_ < 0 || now - lastShown_ >= (terminal_ ? 0.1 : 1.0);
}

void ProgressLine::show(const std::string& line) {
    lastShown_ = clock_();
    if (terminal_) {
        // The carriage return rewrites the line, and ESC [K erases what a longer previous line
        // left behind.
        out_ << '\r' << line << "\033[K" << std::flush;
    } else {
        out_ << line << std::endl;
    }
}

void ProgressLine::finish(const std::string& line) {
    // Work that stayed silent through its quiet time also stays silent at its end; with a quiet
    // time of 0 the last line is always shown.
    if (lastShown_ < 0 && quietSeconds_ > 0) {
        return;
    }
    show(line);
    if (terminal_) {
        out_ << '\n' << std::flush;
    }
}

double ProgressLine::elapsed() const {
    return clock_() - start_;
}

std::string steppingText(double to, double share) {
    char line[80];
    std::snprintf(line, sizeof(line), "Stepping to %.1f s: %.0f %%", to,
                  std::floor(std::clamp(share, 0.0, 1.0) * 100.0));
    return line;
}

std::string countText(const char* noun, size_t done, size_t total, double elapsedSeconds) {
    // The floor on elapsed time avoids dividing by zero at the start, and the floor on the rate
    // keeps "left" finite when nothing is done yet.
    const double rate = double(done) / std::max(elapsedSeconds, 1e-6);
    const double left = double(total - done) / std::max(rate, 1e-9);
    char line[160];
    std::snprintf(line, sizeof(line), "%s %zu of %zu, %.1f %ss/s, %.0f s left", noun, done, total,
                  rate, noun, left);
    return line;
}

}  // namespace thalorin::app
