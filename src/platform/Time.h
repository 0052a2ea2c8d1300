#pragma once

#include <cstdint>

namespace leap {

// The frame clock. Logic never reads the wall clock: it reads this.
struct Time {
    static constexpr float kFixedStep = 1.0f / 50.0f;

    float deltaTime = kFixedStep;          // game time of this frame (scaled)
    float unscaledDeltaTime = kFixedStep;  // real time of this frame
    float fixedDeltaTime = kFixedStep;
    float timeScale = 1.0f;
    double time = 0.0;          // game seconds since start
    double realtime = 0.0;      // real seconds since start
    std::uint64_t frameCount = 0;
};

}  // namespace leap
