#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/SteadyDrawing.h"

namespace {

struct Case {
    const char* name;
    std::vector<double> frames;  // seconds
    int steadyAt;                // the first frame that is steady; -1: none
};

// Steady: three frames in a row, each within 25 ms of the last, or 1 s after the first.
TEST(SdlSteadyDrawing, SteadyAfterFramesInARowWithinTheGapOrAtTheLatest) {
    const std::vector<Case> cases = {
        {"quick from the first", {0.0, 0.016, 0.032, 0.048, 0.064}, 3},
        // The first frames of a start-up are slow: the run starts after them.
        {"slow frames first", {0.0, 0.05, 0.1, 0.116, 0.132, 0.148}, 5},
        {"a slow frame breaks the run", {0.0, 0.016, 0.032, 0.1, 0.116, 0.132, 0.148}, 6},
        {"never quick: at the latest", {0.0, 0.04, 0.5, 0.96, 1.0, 1.04}, 4},
        {"too few frames", {0.0, 0.016, 0.032}, -1},
    };
    for (const auto& c : cases) {
        leap::sdl::SteadyDrawing steady(0.025, 3, 1.0);
        int at = -1;
        for (std::size_t i = 0; i < c.frames.size() && at < 0; ++i)
            if (steady.frameDrawn(c.frames[i])) at = static_cast<int>(i);
        EXPECT_EQ(at, c.steadyAt) << c.name;
    }
}

// Back from the background, drawing must be steady again: the gap while away and the frames
// before it count for nothing.
TEST(SdlSteadyDrawing, RestartMeasuresAfresh) {
    leap::sdl::SteadyDrawing steady(0.025, 3, 1.0);
    for (double t : {0.0, 0.016, 0.032}) EXPECT_FALSE(steady.frameDrawn(t));
    steady.restart();
    EXPECT_FALSE(steady.frameDrawn(0.048));  // would have been the third quick one
    EXPECT_FALSE(steady.frameDrawn(0.064));
    EXPECT_FALSE(steady.frameDrawn(0.08));
    EXPECT_TRUE(steady.frameDrawn(0.096));
    steady.restart();
    EXPECT_FALSE(steady.frameDrawn(5.0));
    EXPECT_TRUE(steady.frameDrawn(6.0));  // the latest counts from the first frame since
}

}  // namespace
