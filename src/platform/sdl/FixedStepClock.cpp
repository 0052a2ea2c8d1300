#include "platform/sdl/FixedStepClock.h"

#include <algorithm>
#include <cmath>

namespace leap::sdl {

int FixedStepClock::advance(double seconds) {
    m_accumulator += std::max(0.0, seconds);
    // A hair of slack so a display at the step's own rate does not skip a step on rounding.
    int steps = static_cast<int>(std::floor(m_accumulator / m_step + 1e-6));
    if (steps > m_maxSteps) {
        steps = m_maxSteps;
        m_accumulator = 0.0;
        return steps;
    }
    m_accumulator = std::max(0.0, m_accumulator - steps * m_step);
    return steps;
}

}  // namespace leap::sdl
