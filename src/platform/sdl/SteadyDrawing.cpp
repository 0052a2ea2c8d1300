/*
 * Tells when drawing has become steady; the first frame has no gap, so three quick gaps take four
 * frames.
 */
#include "platform/sdl/SteadyDrawing.h"

namespace leap::sdl {

bool SteadyDrawing::frameDrawn(double now) {
    if (!m_first) {
        m_first = now;
        m_quick = 0;
    } else {
        m_quick = now - m_last <= m_maxGap ? m_quick + 1 : 0;
    }
    m_last = now;
    return m_quick >= m_frames || now - *m_first >= m_latest;
}

}  // namespace leap::sdl
