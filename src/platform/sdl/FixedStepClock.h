#pragma once

namespace leap::sdl {

// The accumulator between display frames and fixed simulation steps. A stall is not caught
// up in a burst: at most maxSteps run per display frame and the rest of the time is dropped.
class FixedStepClock {
public:
    FixedStepClock(double step, int maxSteps) : m_step(step), m_maxSteps(maxSteps) {}

    // Real time passed since the last display frame; returns the steps to run now.
    int advance(double seconds);
    // How far the display is between the last two steps, 0..1.
    double alpha() const { return m_accumulator / m_step; }
    void reset() { m_accumulator = 0.0; }
    // A step is due at once: the first display frame shows the game rather than waiting a step.
    void startWithAStepDue() { m_accumulator = m_step; }

private:
    double m_step;
    int m_maxSteps;
    double m_accumulator = 0.0;
};

}  // namespace leap::sdl
