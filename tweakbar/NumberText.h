#pragma once
// Numbers as option and range texts show them. Header-only, so that code
// which writes option texts for the bar can use it without linking the bar.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace thalorin::tweakbar {

// The shortest text that reads back as the same double; whole numbers in
// full ("500", not "5e+02").
inline std::string shortestNumber(double value) {
    char text[32];
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        std::snprintf(text, sizeof text, "%.0f", value);
        return text;
    }
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) {
            break;
        }
    }
    return text;
}

}  // namespace thalorin::tweakbar
