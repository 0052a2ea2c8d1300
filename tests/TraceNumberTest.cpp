#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "content/report/TraceNumber.h"

namespace {

std::string viaToChars(float v) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    EXPECT_EQ(ec, std::errc());
    return std::string(text, end);
}

std::string viaFallback(float v) {
    char text[48];
    shortestFloatText(v, text);
    return text;
}

// The fallback (used where the C++ library has no float to_chars) must give the same number,
// so a trace reads the same from either build.
TEST(TraceNumberTest, FallbackReadsLikeToChars) {
    const float table[] = {0.0f,      -0.0f,        1.0f,     0.1f,      1.0f / 3.0f, 123456.789f,
                           1e-7f,     3.4028235e38f, 1.17549435e-38f, 1e-45f, 16777216.0f, 16777217.0f,
                           -2.5f,     9.999999e-5f, 0.3f,     100.0f,    7.0e22f,     8.589973e9f};
    for (float v : table)
        EXPECT_EQ(std::strtod(viaFallback(v).c_str(), nullptr), std::strtod(viaToChars(v).c_str(), nullptr))
            << viaToChars(v);
    // A sweep across every exponent, both signs.
    for (std::uint64_t bits = 0; bits < 0xFF800000ull; bits += 40503) {
        float v = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (!std::isfinite(v)) continue;
        ASSERT_EQ(std::strtod(viaFallback(v).c_str(), nullptr), std::strtod(viaToChars(v).c_str(), nullptr))
            << viaToChars(v) << " from bits " << bits;
    }
}

}  // namespace
