#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/UnderrunCounter.h"

namespace {

struct Case {
    const char* name;
    std::vector<double> fills;  // seconds, one buffer is 0.1 s
    std::uint64_t underruns;
};

TEST(SdlUnderrunCounter, CountsFillsThatComeAfterTheDeviceRanDry) {
    const std::vector<Case> cases = {
        {"on time", {0.0, 0.1, 0.2, 0.3, 0.4}, 0},
        {"a little late, within tolerance", {0.0, 0.12, 0.2, 0.32}, 0},
        {"one stall", {0.0, 0.1, 0.5, 0.6, 0.7}, 1},
        {"two stalls", {0.0, 0.3, 0.4, 0.8}, 2},
        // The queued buffer plays while a fill is late by up to one buffer.
        {"late by less than the queued buffer", {0.0, 0.1, 0.28, 0.3}, 0},
        {"late by more than the queued buffer", {0.0, 0.1, 0.33}, 1},
        {"early fills queue up to the depth", {0.0, 0.0, 0.19, 0.29}, 0},
        // The device holds two buffers at most: a burst of early fills buys no more than that.
        {"queue is bounded by the depth", {0.0, 0.0, 0.0, 0.0, 0.35}, 1},
        {"first fill is never late", {5.0, 5.1}, 0},
    };
    for (const auto& c : cases) {
        leap::sdl::UnderrunCounter counter(0.1, 2);
        for (double t : c.fills) counter.fill(t);
        EXPECT_EQ(counter.count(), c.underruns) << c.name;
    }
}

TEST(SdlUnderrunCounter, SaysWhichFillWasLate) {
    leap::sdl::UnderrunCounter counter(0.1, 2);
    EXPECT_FALSE(counter.fill(0.0));
    EXPECT_TRUE(counter.fill(0.5));
    EXPECT_FALSE(counter.fill(0.6));  // the device starts again from the late fill
}

}  // namespace
