#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The shortest decimal that reads back to `v`, as std::to_chars writes it, to `text` (at least
// 48 chars), for C++ libraries without float to_chars (the web's). With the fewest digits that
// read back, the correctly rounded decimal is the closest of them, as to_chars picks; where
// to_chars writes a whole number without an exponent because that is no longer, it writes it
// exactly.
inline void shortestFloatText(float v, char* text) {
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(text, 48, "%.*e", digits - 1, static_cast<double>(v));
        if (std::strtof(text, nullptr) == v) break;
    }
    std::snprintf(text, 48, "%.*e", digits - 1, static_cast<double>(v));
    const char* e = std::strchr(text, 'e');
    int exponent = e ? std::atoi(e + 1) : 0;
    int scientific = digits + (digits > 1 ? 1 : 0) + (exponent <= -100 || exponent >= 100 ? 5 : 4);
    if (exponent >= digits - 1 && exponent + 1 <= scientific)
        std::snprintf(text, 48, "%.0f", static_cast<double>(v));
}

// A float as the shortest decimal that reads back to the same float, so a trace follows
// motion exactly without the noise of widening it to double.
inline double traceNumber(float v) {
    char text[48];
#if defined(__cpp_lib_to_chars)
    const auto [end, ec] = std::to_chars(text, text + sizeof text - 1, v);
    if (ec != std::errc()) return static_cast<double>(v);
    *end = '\0';
#else
    shortestFloatText(v, text);
#endif
    return std::strtod(text, nullptr);
}
