#pragma once

#include <optional>

namespace leap::sdl {

// Whether the game draws steadily yet, from the times its frames are drawn. A start-up's first
// frames carry one-off costs (the scene's load, the first use of the drawing paths); on a page,
// whose audio is filled between frames on the same thread, sound started under them starves.
// Steady: `frames` frames in a row, each at most `maxGap` after the one before; a machine that
// is never that quick counts as steady `latest` after the first frame, so it is never kept
// waiting for good. Times are seconds on any steady clock.
class SteadyDrawing {
public:
    SteadyDrawing(double maxGap, int frames, double latest) : m_maxGap(maxGap), m_frames(frames), m_latest(latest) {}

    // A frame drawn at `now`; true if drawing is steady with it.
    bool frameDrawn(double now);
    // Drawing stopped (the game went to the background): steadiness is measured afresh.
    void restart() { m_first.reset(); }

private:
    double m_maxGap;
    int m_frames;
    double m_latest;
    std::optional<double> m_first;  // the first frame since the start or restart
    double m_last = 0.0;
    int m_quick = 0;  // frames in a row within the gap
};

}  // namespace leap::sdl
