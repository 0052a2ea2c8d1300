#include "platform/sdl/UnderrunCounter.h"

#include <algorithm>

namespace leap::sdl {

namespace {
// Callbacks wander by a little around their ideal time; only a real gap counts.
constexpr double kToleranceBuffers = 0.25;
}  // namespace

bool UnderrunCounter::fill(double now) {
    bool dry = m_started && now > m_playedUntil + kToleranceBuffers * m_buffer;
    if (dry) ++m_count;
    // The device starts (and starts again after a gap) with the rest of its depth queued as
    // silence, so a fill plays after those; early fills queue up to its depth.
    double from = (!m_started || dry) ? now + (m_depth - 1) * m_buffer : std::max(m_playedUntil, now);
    m_playedUntil = std::min(from + m_buffer, now + m_depth * m_buffer);
    m_started = true;
    return dry;
}

}  // namespace leap::sdl
