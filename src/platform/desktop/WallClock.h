#pragma once

#include <chrono>
#include <cstdint>

namespace leap {

// Seconds since the epoch: for what happens outside the game (fetch times, notification
// dates, analytics lines), never for the game's own timing.
inline std::int64_t wallClockSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace leap
