#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "platform/Camera.h"
#include "platform/UI.h"

namespace {

leap::Bounds rectOf(LevelWorld& w, const std::string& name) {
    leap::GameObject* o = w.object(name);
    EXPECT_NE(o, nullptr) << name;
    auto* r = o ? o->getComponent<leap::UIRect>() : nullptr;
    return r ? r->canvasRect() : leap::Bounds{};
}

}  // namespace

// The coin figures read as one "000/029": the count ends where the slash begins and the
// total starts where it ends.
TEST(HudLayout, CoinFiguresSitTightAroundTheSlash) {
    LevelWorld w;
    const leap::Bounds obtained = rectOf(w, "CoinsObtainedText");
    const leap::Bounds slash = rectOf(w, "CoinsSeparator");
    const leap::Bounds available = rectOf(w, "CoinsAvailableText");
    EXPECT_FLOAT_EQ(obtained.max().x, slash.min().x);
    EXPECT_FLOAT_EQ(slash.max().x, available.min().x);
    EXPECT_EQ(w.lm().coinsObtainedText->align, leap::Text::Align::Right);
    EXPECT_EQ(w.lm().coinsAvailableText->align, leap::Text::Align::Left);
    // Each figure sits on a plate.
    for (const char* figure : {"ScoreText", "CoinsObtainedText", "CoinsAvailableText", "GameSecLeftText"}) {
        const leap::Bounds f = rectOf(w, figure);
        bool onPlate = false;
        for (const char* plate : {"HudPlateLeft", "HudPlateRight"}) {
            const leap::Bounds p = rectOf(w, plate);
            onPlate = onPlate || (p.min().x <= f.min().x && f.max().x <= p.max().x &&
                                  p.min().y <= f.min().y && f.max().y <= p.max().y);
        }
        EXPECT_TRUE(onPlate) << figure;
    }
}

// The thumb buttons stay in the floor band (the bottom two cells of the view), clear of the
// lane above it where the player and the enemies walk, and keep padded hit areas.
TEST(HudLayout, ThumbButtonsStayOutOfTheWalkingLane) {
    LevelWorld w;
    leap::Camera* cam = w.engine->mainCamera();
    ASSERT_NE(cam, nullptr);
    leap::GameObject* left = w.object("LeftButton");
    ASSERT_NE(left, nullptr);
    const leap::Canvas* canvas = left->getComponent<leap::UIRect>()->canvas();
    ASSERT_NE(canvas, nullptr);
    const float floorBand = canvas->referenceSize.y * 2.0f / cam->viewHeight();
    for (const char* name : {"LeftButton", "RightButton", "JumpButton", "ShootButton"}) {
        const leap::Bounds r = rectOf(w, name);
        EXPECT_GE(r.min().y, 0.0f) << name;
        EXPECT_LE(r.max().y, floorBand) << name;
        EXPECT_GE(r.size.x, 90.0f) << name;
        auto* button = w.object(name)->getComponent<leap::Button>();
        ASSERT_NE(button, nullptr) << name;
        EXPECT_GE(button->hitPadding, 20.0f) << name;
    }
}

// The camera follows x only, so whatever hangs along the top of the HUD covers its rows all
// the way along a level: everything stays within the top strip above y 12, where play ends.
TEST(HudLayout, TopPanelsKeepToTheStripAboveThePlay) {
    LevelWorld w;
    leap::Camera* cam = w.engine->mainCamera();
    ASSERT_NE(cam, nullptr);
    constexpr float kPlayTop = 12.0f;
    for (const char* name :
         {"HudPlateLeft", "HudPlateRight", "PauseButton", "AddOnPlayButton", "ScoreText", "CoinIcon",
          "CoinsObtainedText", "CoinsSeparator", "CoinsAvailableText", "ClockIcon", "GameSecLeftText"}) {
        const leap::Bounds r = rectOf(w, name);
        const leap::Canvas* canvas = w.object(name)->getComponent<leap::UIRect>()->canvas();
        ASSERT_NE(canvas, nullptr) << name;
        const float strip = canvas->referenceSize.y * (1.0f - kPlayTop / cam->viewHeight());
        EXPECT_GE(r.min().y, canvas->referenceSize.y - strip) << name << " reaches below y " << kPlayTop;
    }
}
