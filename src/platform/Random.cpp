#include "platform/Random.h"

#include <algorithm>

namespace leap {

namespace {
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
// The stream the reference generator's examples use; fixed so a seed alone picks the sequence.
constexpr std::uint64_t kStream = 54;
}  // namespace

void Random::reseed(std::uint64_t seed) {
    m_state = 0;
    m_inc = (kStream << 1u) | 1u;
    next();
    m_state += seed;
    next();
}

std::uint32_t Random::next() {
    const std::uint64_t old = m_state;
    m_state = old * kMultiplier + m_inc;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

float Random::range(float min, float max) {
    const double unit = next() / 4294967295.0;
    const double value = min + (static_cast<double>(max) - min) * unit;
    // Rounding to float may step just past an end; the range is closed, so clamp.
    const float lo = std::min(min, max);
    const float hi = std::max(min, max);
    return std::clamp(static_cast<float>(value), lo, hi);
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
    // Reject the low values that would make the modulo favour small results.
    const std::uint32_t threshold = (0u - span) % span;
    for (;;) {
        const std::uint32_t r = next();
        if (r >= threshold) return static_cast<int>(static_cast<std::int64_t>(min) + r % span);
    }
}

}  // namespace leap
