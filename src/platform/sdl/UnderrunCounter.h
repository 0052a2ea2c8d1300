#pragma once

#include <cstdint>

namespace leap::sdl {

// Buffer underruns seen from the audio callback's side. Each fill hands the device one buffer;
// the device holds `depth` buffers (the one playing and those queued behind it), so a fill may
// come up to depth - 1 buffers late. A fill that comes after all the audio given so far has
// been played left the device with nothing: one underrun. Times are seconds on any steady clock.
class UnderrunCounter {
public:
    UnderrunCounter(double bufferSeconds, int depth) : m_buffer(bufferSeconds), m_depth(depth) {}

    // A fill at `now`; true if the device ran dry before it.
    bool fill(double now);
    std::uint64_t count() const { return m_count; }
    // The device stopped on purpose (paused): the next fill starts afresh.
    void restart() { m_started = false; }

private:
    double m_buffer;
    int m_depth;
    bool m_started = false;
    double m_playedUntil = 0.0;  // when the audio handed over so far runs out
    std::uint64_t m_count = 0;
};

}  // namespace leap::sdl
