#pragma once

#include <cstdint>

namespace leap {

// Seedable generator (PCG32) whose sequence is the same on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed = 0) { reseed(seed); }
    void reseed(std::uint64_t seed);

    std::uint32_t next();
    // Uniform in [min, max], both ends included.
    float range(float min, float max);
    // Uniform in [min, max); min when the range is empty.
    int range(int min, int max);

private:
    std::uint64_t m_state = 0;
    std::uint64_t m_inc = 0;
};

}  // namespace leap
