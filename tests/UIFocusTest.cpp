#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/UI.h"

// The keyboard and gamepad focus over a 3 x 2 grid of buttons, a play control that takes no
// focus, a button off screen and a dialog that can cover them.
class Focus : public ::testing::Test {
protected:
    void SetUp() override {
        engine.loadSceneNow("t", [&](leap::Scene& s) {
            leap::GameObject& canvas = canvasAt(s, "Menu", 0, false);
            for (int i = 0; i < 6; ++i)
                grid[i] = &button(s, canvas, "B" + std::to_string(i),
                                  {400.0f + 200.0f * static_cast<float>(i % 3), i < 3 ? 500.0f : 300.0f});
            control = &button(s, canvas, "Control", {400, 100});
            control->navigable = false;
            offscreen = &button(s, canvas, "Away", {2000, 500});
            dialog = &canvasAt(s, "Dialog", 5, true);
            inDialog = &button(s, *dialog, "Ok", {640, 360});
            dialog->setActive(false);
        });
        engine.step();
    }
    leap::GameObject& canvasAt(leap::Scene& s, const char* name, int order, bool modal) {
        auto& o = s.createObject(name);
        auto& c = o.addComponent<leap::Canvas>();
        c.sortingOrder = order;
        c.modal = modal;
        o.addComponent<leap::UIRect>().stretch = true;
        return o;
    }
    leap::Button& button(leap::Scene& s, leap::GameObject& parent, std::string name, leap::Vec2 at) {
        auto& o = s.createObject(std::move(name), &parent);
        auto& rect = o.addComponent<leap::UIRect>();
        rect.anchor = {0, 0};
        rect.position = at;
        rect.size = {120, 80};
        auto& b = o.addComponent<leap::Button>();
        b.onClick.push_back([this, &o] { clicked += o.name() + " "; });
        return b;
    }
    void press(leap::Key key) {
        engine.input().setKey(key, true);
        engine.step();
        engine.input().setKey(key, false);
        engine.step();
    }
    leap::Button* focused() { return engine.ui().focused(); }

    leap::Engine engine;
    leap::Button* grid[6]{};
    leap::Button* control = nullptr;
    leap::Button* offscreen = nullptr;
    leap::GameObject* dialog = nullptr;
    leap::Button* inDialog = nullptr;
    std::string clicked;
};

TEST_F(Focus, StartsOnTheFirstButtonAndStepsToTheNearestOneEachWay) {
    EXPECT_EQ(focused(), grid[0]);
    press(leap::Key::NavRight);
    EXPECT_EQ(focused(), grid[1]);
    press(leap::Key::NavDown);
    EXPECT_EQ(focused(), grid[4]);
    press(leap::Key::NavRight);
    press(leap::Key::NavRight);  // nothing further right on screen: the button off screen is out of reach
    EXPECT_EQ(focused(), grid[5]);
    press(leap::Key::NavDown);  // the play control below takes no focus
    EXPECT_EQ(focused(), grid[5]);
    press(leap::Key::NavUp);
    EXPECT_EQ(focused(), grid[2]);
    // The play keys move nothing: the pad's A (Up) must not walk the focus.
    press(leap::Key::Up);
    press(leap::Key::Left);
    EXPECT_EQ(focused(), grid[2]);
}

TEST_F(Focus, AcceptClicksTheFocusedButtonOnce) {
    press(leap::Key::NavRight);
    press(leap::Key::Accept);
    EXPECT_EQ(clicked, "B1 ");
    press(leap::Key::Enter);  // Enter as a play key alone does not click
    EXPECT_EQ(clicked, "B1 ");
}

TEST_F(Focus, AModalDialogTakesTheFocusAndThePointersAndGivesThemBack) {
    press(leap::Key::NavDown);
    ASSERT_EQ(focused(), grid[3]);
    dialog->setActive(true);
    engine.step();
    EXPECT_EQ(focused(), inDialog);
    press(leap::Key::NavUp);
    EXPECT_EQ(focused(), inDialog);
    // A touch on a button under the dialog reaches nothing.
    engine.input().pointerDown(1, {400, 500});
    engine.input().pointerUp(1, {400, 500});
    engine.step();
    EXPECT_EQ(clicked, "");
    press(leap::Key::Accept);
    EXPECT_EQ(clicked, "Ok ");
    dialog->setActive(false);
    engine.step();
    EXPECT_EQ(focused(), grid[3]);  // the menu keeps the button it had
}

TEST_F(Focus, APointerPressMovesTheFocusAndALockedButtonIsSkipped) {
    grid[1]->interactable = false;
    engine.input().pointerDown(1, {800, 500});
    engine.input().pointerUp(1, {800, 500});
    engine.step();
    EXPECT_EQ(focused(), grid[2]);
    EXPECT_EQ(clicked, "B2 ");
    press(leap::Key::NavLeft);
    EXPECT_EQ(focused(), grid[0]);
}
