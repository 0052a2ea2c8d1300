/*
 * Checks four pieces behind the desktop picture: scaling and centring it in a window, turning
 * display time into fixed game steps, blending two draw lists, and choosing which addresses may be
 * opened. Sizes and seconds go in as plain numbers, so the results do not depend on a real display
 * or timer. In the clock tests the order of calls matters, because each advance builds on the time
 * the one before left over.
 */
#include <gtest/gtest.h>

#include "platform/sdl/DrawInterpolator.h"
#include "platform/sdl/FixedStepClock.h"
#include "platform/sdl/ScreenLayout.h"
#include "platform/sdl/SdlPlatformBridge.h"

using leap::sdl::DrawInterpolator;
using leap::sdl::FixedStepClock;
using leap::sdl::ScreenLayout;
using leap::sdl::SdlPlatformBridge;

TEST(SdlScreenLayout, WholeScaleWhenItFitsSmoothWhenNot) {
    struct Case {
        int w, h;
        int scale;
        bool smooth;
    };
    // Five times 398x224 is 1990x1120, too big for 1920x1080, so that case is scaled by five and
    // smoothed; six times is 2388x1344, which fits 2560x1440 unsmoothed.
    const Case cases[] = {
        {1280, 720, 3, false},  // 398x224 three times, thin bars
        {1920, 1080, 5, true},  // four times would leave wide bars: smoothed down from five
        {398, 224, 1, false},   // exactly the logical size
        {300, 170, 1, true},    // smaller than the logical size
        {2560, 1440, 6, false},
    };
    for (const Case& c : cases) {
        ScreenLayout l = ScreenLayout::compute(c.w, c.h, 14.0f, 16.0f / 9.0f);
        EXPECT_EQ(l.logicalHeight, 224);
        EXPECT_EQ(l.logicalWidth, 398);
        EXPECT_EQ(l.wholeScale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(l.smooth, c.smooth) << c.w << "x" << c.h;
        EXPECT_LE(l.game.x + l.game.w, c.w + 0.5f);
        EXPECT_LE(l.game.y + l.game.h, c.h + 0.5f);
        EXPECT_NEAR(l.game.x, c.w - l.game.x - l.game.w, 1.0f);  // centred
    }
}

TEST(SdlScreenLayout, CanvasMapsOntoThePictureOriginBottomLeft) {
    ScreenLayout l = ScreenLayout::compute(1280, 720, 14.0f, 16.0f / 9.0f);
    const leap::Vec2 canvas{1280, 720};
    // Window y grows downwards and canvas y upwards, so the picture's lower edge, y + h in the
    // window, must come out as canvas 0.
    leap::Vec2 bottomLeft = l.windowToCanvas({l.game.x, l.game.y + l.game.h}, canvas);
    EXPECT_NEAR(bottomLeft.x, 0.0f, 0.01f);
    EXPECT_NEAR(bottomLeft.y, 0.0f, 0.01f);
    leap::Vec2 topRight = l.windowToCanvas({l.game.x + l.game.w, l.game.y}, canvas);
    EXPECT_NEAR(topRight.x, 1280.0f, 0.01f);
    EXPECT_NEAR(topRight.y, 720.0f, 0.01f);
    ScreenLayout::Rect r = l.canvasToWindow({{100, 100}, {200, 100}}, canvas);
    // The middle of the window rectangle maps back to (100, 100) only if the first pair of the
    // bounds is its centre, not a corner.
    leap::Vec2 back = l.windowToCanvas({r.x + r.w / 2, r.y + r.h / 2}, canvas);
    EXPECT_NEAR(back.x, 100.0f, 0.01f);
    EXPECT_NEAR(back.y, 100.0f, 0.01f);
}

TEST(SdlFixedStepClock, FiftyStepsASecondWhateverTheDisplay) {
    for (int hz : {30, 50, 60, 144}) {
        FixedStepClock clock(0.02, 5);
        int steps = 0;
        for (int i = 0; i < hz * 10; ++i) {
            // At 144 Hz a frame is about 7 ms, so many calls return 0; at 30 Hz it is 33 ms, so a
            // call returns 1 or 2.
            steps += clock.advance(1.0 / hz);
            EXPECT_GE(clock.alpha(), 0.0);
            EXPECT_LT(clock.alpha(), 1.0);
        }
        // One step either way is allowed, since summed fractions such as 1/30 can end just short
        // of the last step.
        EXPECT_NEAR(steps, 500, 1) << hz << " Hz";
    }
}

TEST(SdlFixedStepClock, StallIsClampedNotCaughtUp) {
    FixedStepClock clock(0.02, 5);
    // Two seconds hold 100 steps of 0.02 s, but one call returns no more than the 5 given to the
    // constructor.
    EXPECT_EQ(clock.advance(2.0), 5);
    EXPECT_EQ(clock.advance(0.0), 0);  // the rest of the stall is dropped
    EXPECT_EQ(clock.advance(0.02), 1);
}

TEST(SdlFixedStepClock, AStepDueAtTheStartIsRunOnceAndNotAgain) {
    FixedStepClock clock(0.02, 5);
    clock.startWithAStepDue();
    EXPECT_EQ(clock.advance(0.001), 1);  // the first display frame has a step to show
    EXPECT_EQ(clock.advance(0.015), 0);
    // The three advances add up to 0.021 s, just past one step, so the time left from the earlier
    // calls has to be kept.
    EXPECT_EQ(clock.advance(0.005), 1);  // then fifty a second as before
}

TEST(SdlDrawInterpolator, SpritesAndViewMoveBetweenTwoSteps) {
    leap::DrawList a, b;
    a.hasView = b.hasView = true;
    a.view.position = {10, 5};
    b.view.position = {11, 5};
    auto sprite = [](std::uint64_t id, leap::Vec2 at) {
        leap::DrawList::Sprite s;
        s.id = id;
        s.position = at;
        return s;
    };
    a.sprites = {sprite(1, {0, 0}), sprite(2, {0, 0})};
    b.sprites = {sprite(1, {1, 1.5f}), sprite(2, {8, 0}), sprite(3, {4, 4})};
    // Sprite 1 goes a quarter of the way; sprite 2 jumps 8 units and is shown at its new place;
    // sprite 3 is missing from `a`, so it has no place to start from.
    leap::DrawList m = DrawInterpolator::blend(a, b, 0.25f);
    EXPECT_FLOAT_EQ(m.view.position.x, 10.25f);
    EXPECT_FLOAT_EQ(m.sprites[0].position.x, 0.25f);
    EXPECT_FLOAT_EQ(m.sprites[0].position.y, 0.375f);
    EXPECT_FLOAT_EQ(m.sprites[1].position.x, 8.0f);  // a teleport is not smeared across the screen
    EXPECT_FLOAT_EQ(m.sprites[2].position.x, 4.0f);  // new this step
}

TEST(SdlPlatformBridge, OpensOnlyWebAndMailAddresses) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://example.org/page?a=1", "https://example.org/page?a=1"},
        {"http://example.org", "http://example.org"},
        {"mailto:team@example.org", "mailto:team@example.org"},
        {"market://details?id=com.leapling.game",
         "https://play.google.com/store/apps/details?id=com.leapling.game"},
        {"file:///etc/passwd", nullptr},
        {"javascript:alert(1)", nullptr},
        {"https://example.org/a b", nullptr},
        {"https://example.org/;rm -rf ~", nullptr},
        {"https://example.org/\"$(id)\"", nullptr},
        {"", nullptr},
    };
    for (auto [url, expected] : cases) {
        auto address = SdlPlatformBridge::desktopAddress(url);
        // A null `expected` means the address must be refused; it is tested first because a
        // std::string cannot be built from a null pointer.
        if (expected)
            EXPECT_EQ(address, std::string(expected)) << url;
        else
            EXPECT_FALSE(address) << url;
    }
}
