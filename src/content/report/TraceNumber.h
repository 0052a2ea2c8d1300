#pragma once

#include <charconv>
#include <cstdlib>

// A float as the shortest decimal that reads back to the same float, so a trace follows
// motion exactly without the noise of widening it to double.
inline double traceNumber(float v) {
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text - 1, v);
    if (ec != std::errc()) return static_cast<double>(v);
    *end = '\0';
    return std::strtod(text, nullptr);
}
