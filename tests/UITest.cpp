/*
 * Drives on-screen buttons with simulated pointers and counts the callbacks they fire. The fixture
 * loads a scene with two padded buttons on a stretched canvas, each reporting into its own
 * counters. Tests queue pointer events on the engine's input, step the engine so the UI handles
 * them, then compare the counters and the pressed state.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/UI.h"

namespace {

struct Pad {
    leap::Button* button = nullptr;
    int pressed = 0, released = 0, clicked = 0;
};

}  // namespace

class Buttons : public ::testing::Test {
protected:
    void SetUp() override {
        engine.loadSceneNow("t", [&](leap::Scene& s) {
            auto& canvas = s.createObject("Canvas");
            canvas.addComponent<leap::Canvas>();
            canvas.addComponent<leap::UIRect>().stretch = true;
            add(s, canvas, "LeftButton", {100, 100}, left);
            add(s, canvas, "JumpButton", {1180, 100}, jump);
        });
    }
    // The callbacks keep a reference to the pad, so it must stay at one address while the button
    // can still fire; both pads are fixture members for that reason.
    void add(leap::Scene& s, leap::GameObject& canvas, const char* name, leap::Vec2 at, Pad& pad) {
        auto& o = s.createObject(name, &canvas);
        auto& rect = o.addComponent<leap::UIRect>();
        rect.anchor = {0, 0};
        rect.position = at;
        rect.size = {120, 120};
        pad.button = &o.addComponent<leap::Button>();
        pad.button->hitPadding = 20;
        pad.button->onPress.push_back([&pad] { ++pad.pressed; });
        pad.button->onRelease.push_back([&pad] { ++pad.released; });
        pad.button->onClick.push_back([&pad] { ++pad.clicked; });
    }
    leap::Engine engine;
    Pad left, jump;
};

TEST_F(Buttons, TwoFingersHoldTwoButtonsAtOnce) {
    engine.input().pointerDown(7, {100, 100});
    engine.step();
    // The button reaches 60 from its centre and the padding adds 20, so 1250, which is 70 right of
    // 1180, hits only through the padding.
    engine.input().pointerDown(8, {1250, 40});  // inside the padding, outside the drawn button
    engine.step();
    EXPECT_TRUE(left.button->isPressed());
    EXPECT_TRUE(jump.button->isPressed());
    engine.input().pointerUp(8, {1180, 100});
    engine.step();
    EXPECT_TRUE(left.button->isPressed());
    EXPECT_EQ(jump.released, 1);
    EXPECT_EQ(jump.clicked, 1);
    EXPECT_EQ(left.released, 0);
}

TEST_F(Buttons, SlidingOffReleasesWithoutAClickAndOntoAnotherPressesIt) {
    engine.input().pointerDown(1, {100, 100});
    // Down and move are queued before a single step, so the press counts only if events are
    // handled in order, not just the last position.
    engine.input().pointerMove(1, {640, 360});
    engine.step();
    EXPECT_EQ(left.pressed, 1);
    EXPECT_EQ(left.released, 1);
    EXPECT_EQ(left.clicked, 0);
    engine.input().pointerDown(2, {100, 100});
    engine.input().pointerMove(2, {1180, 100});
    engine.input().pointerUp(2, {1180, 100});
    engine.step();
    EXPECT_EQ(jump.pressed, 1);
    EXPECT_EQ(jump.clicked, 1);
}

TEST_F(Buttons, NotInteractableOrHiddenButtonsIgnorePointers) {
    left.button->interactable = false;
    engine.input().pointerDown(1, {100, 100});
    engine.step();
    EXPECT_EQ(left.pressed, 0);
    engine.input().pointerDown(2, {1180, 100});
    engine.step();
    EXPECT_TRUE(jump.button->isPressed());
    jump.button->gameObject().setActive(false);  // a held button that disappears lets go
    // No step runs in between: the release must happen inside setActive itself.
    EXPECT_FALSE(jump.button->isPressed());
    EXPECT_EQ(jump.released, 1);
}
