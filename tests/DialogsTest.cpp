/*
 * Plays the menus and level 1 the way a player would, tapping buttons by name and pressing Escape,
 * and checks the dialogs, the purchases and the gems they cost. Opening a dialog sets its active
 * flag and, for the larger panels, a completed flag follows once it has fully appeared. Escape is
 * ignored before that, so the tests wait in between. Gems and unlocked skins live in the game
 * manager, while add-ons bought during a pause wait in the level manager until play resumes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "MenuWorld.h"
#include "level/LevelManager.h"
#include "menus/GemsUnlockedPanel.h"
#include "menus/SkinOption.h"
#include "platform/HouseAds.h"
#include "player/PlayerController.h"

namespace {

// Dereferences without a check, so a level has to be loaded first; reachInGame sees to that.
LevelManager& lm(MenuWorld& w) {
    return *w.find<LevelManager>();
}

bool reachInGame(MenuWorld& w) {
    // The manager may not exist yet while the level loads, so its presence is tested before lm
    // dereferences it.
    return w.stepUntil([&] { return w.find<LevelManager>() && lm(w).gameState == GameStates::InGame; }, 800);
}

// Level 1 paused, its paused panel fully up.
bool pausedInLevel(MenuWorld& w) {
    // Any step that fails gives false, which the callers turn into a failed assertion instead of
    // playing on in the wrong state.
    if (!reachInGame(w) || !w.tap("PauseButton")) return false;
    return w.stepUntil([&] { return lm(w).pauseCompleted; });
}

bool skinsOpen(MenuWorld& w) {
    // Waits for the panel to be fully up, not merely active, because Escape does nothing until
    // then.
    return w.tap("SkinsButton") && w.stepUntil([&] { return w.dialogs().isSkinsPanelCompleted; });
}

}  // namespace

TEST(Skins, BoughtOnceWithEnoughGemsSelectedByASecondPressAndWornInTheNextLevel) {
    // 20 gems against a price of 20 tests the edge: having exactly the price is enough, and
    // nothing is left over.
    MenuWorld w({{"gemsOwned", 20}}, "0B");
    w.step();
    ASSERT_TRUE(skinsOpen(w));
    EXPECT_EQ(w.object("GemsIndicator")->findChild("GemsText")->getComponent<leap::Text>()->text, "0020");
    ASSERT_TRUE(w.tap("SkinOption1"));  // pyjamas, 20 gems: exactly enough
    EXPECT_TRUE(w.gm().PyjamasUnlocked);
    EXPECT_EQ(w.gm().gemsOwned, 0);
    // Buying only unlocks the skin. The one worn stays as it was until the second press below.
    EXPECT_EQ(w.gm().skinSelected, 0);
    EXPECT_EQ(w.image("SkinOption1")->sprite, "ui_card:plain");
    EXPECT_FALSE(w.object("SkinOption1")->findChild("LockedImage")->getComponent<leap::Image>()->enabled);
    EXPECT_EQ(w.object("GemsIndicator")->findChild("GemsText")->getComponent<leap::Text>()->text, "0000");
    ASSERT_TRUE(w.tap("SkinOption1"));
    EXPECT_EQ(w.gm().skinSelected, 1);
    // The choice is written to the saved preferences as well as to the running game.
    EXPECT_EQ(w.engine->prefs().getInt("skinSelected"), 1);
    EXPECT_EQ(w.image("SkinOption1")->sprite, "ui_card:selected");
    // Selecting one card takes the mark off the one selected before.
    EXPECT_EQ(w.image("SkinOption0")->sprite, "ui_card:plain");

    w.press(leap::Key::Escape);
    // The dialog takes a while to go, so the level button is tapped only after it has closed.
    ASSERT_TRUE(w.stepUntil([&] { return !w.dialogs().isSkinsPanelActive; }));
    ASSERT_TRUE(w.tap("LevelButton1"));
    ASSERT_TRUE(w.reachScene("1"));
    PlayerController* player = w.find<PlayerController>();
    ASSERT_NE(player, nullptr);
    // The resting animation is named after the skin, so the state for skin 1 shows that the choice
    // reached the level.
    EXPECT_EQ(player->anim->currentStateName(), PlayerController::restingStateName(1, false));
}

TEST(Skins, TooFewGemsOpenTheGemsPanelAndTakeNothing) {
    // One gem short of the price of 30. The refusal has to leave both the gems and the skin
    // untouched and open the gems panel instead.
    MenuWorld w({{"gemsOwned", 29}}, "0B");
    w.step();
    ASSERT_TRUE(skinsOpen(w));
    ASSERT_TRUE(w.tap("SkinOption2"));  // pirate, 30 gems
    EXPECT_FALSE(w.gm().PirateUnlocked);
    EXPECT_EQ(w.gm().gemsOwned, 29);
    EXPECT_TRUE(w.dialogs().isGemsPanelActive);
    EXPECT_TRUE(w.object("GemsPanel")->activeSelf());
}

TEST(Skins, TheSkinsButtonOfTheWonPanelOpensThePanelOverIt) {
    MenuWorld w({}, "1");
    ASSERT_TRUE(reachInGame(w));
    // Called directly, so the test need not play the level to its flag. The won panel and its
    // buttons come up only some frames later, hence the wait.
    lm(w).ReachedWinningFlag();
    ASSERT_TRUE(w.stepUntil([&] { return w.object("SkinsButton")->activeInHierarchy(); }));
    ASSERT_TRUE(w.tap("SkinsButton"));
    EXPECT_TRUE(w.dialogs().isSkinsPanelActive);
    ASSERT_TRUE(w.stepUntil([&] { return w.dialogs().isSkinsPanelCompleted; }));
    // Escape on the won panel closes the dialog and nothing more.
    w.press(leap::Key::Escape);
    ASSERT_TRUE(w.stepUntil([&] { return !w.dialogs().isSkinsPanelActive; }));
    // The key closed the skins panel without also acting on the won panel beneath it.
    EXPECT_EQ(lm(w).gameState, GameStates::Winning);
}

TEST(AddOns, EachBoughtDuringAPauseTakesEffectOnResumeAndTheClockStopsAtOnce) {
    MenuWorld w({{"gemsOwned", 100}}, "1");
    ASSERT_TRUE(pausedInLevel(w));
    ASSERT_TRUE(w.tap("AddOnButton"));
    OtherDialogsManager& d = w.dialogs();
    EXPECT_TRUE(d.isAddOnPanelActive);
    ASSERT_TRUE(w.stepUntil([&] { return d.isAddOnPanelCompleted; }));

    ASSERT_TRUE(w.tap("AddOnOption2"));
    ASSERT_TRUE(w.tap("AddOnOption3"));
    ASSERT_TRUE(w.tap("AddOnOption4"));
    // Two of the three add-ons are only noted as pending, while the frozen clock takes effect at
    // the moment of purchase.
    EXPECT_TRUE(lm(w).toSuperPending);
    EXPECT_TRUE(lm(w).invinciblePending);
    EXPECT_TRUE(lm(w).isTimeFrozen);
    EXPECT_TRUE(w.gm().superPlayer);
    // The three prices are taken one after the other: 100 - 5 - 8 - 10 leaves 77.
    EXPECT_EQ(w.gm().gemsOwned, 100 - 5 - 8 - 10);
    for (const char* name : {"AddOnOption2", "AddOnOption3", "AddOnOption4"})
        EXPECT_EQ(w.image(name)->sprite, "ui_card:enabled") << name;
    ASSERT_TRUE(w.tap("AddOnOption2"));  // already pending: nothing more to pay
    EXPECT_EQ(w.gm().gemsOwned, 77);
    PlayerController* player = w.find<PlayerController>();
    // The player in the level has not changed yet, although the game manager already counts it as
    // super.
    EXPECT_EQ(player->playerState, PlayerController::PlayerStates::Normal);
    EXPECT_FALSE(player->isInvincible);

    w.press(leap::Key::Escape);  // closes the add-on panel only
    ASSERT_TRUE(w.stepUntil([&] { return !d.isAddOnPanelActive; }));
    EXPECT_EQ(lm(w).gameState, GameStates::PausedScreen);
    w.press(leap::Key::Escape);  // now unpauses
    ASSERT_TRUE(reachInGame(w));
    // Resuming applies the pending add-ons and clears their flags, so a later pause does not apply
    // them again.
    EXPECT_FALSE(lm(w).toSuperPending);
    EXPECT_FALSE(lm(w).invinciblePending);
    EXPECT_NE(player->playerState, PlayerController::PlayerStates::Normal);
    EXPECT_TRUE(player->isInvincible);
    const float clock = lm(w).GameSecLeft;
    w.step(100);
    // Compared exactly: a frozen clock is not reduced at all, even over 100 frames of play.
    EXPECT_EQ(lm(w).GameSecLeft, clock);
}

TEST(AddOns, FromPlayTheAddOnButtonPausesUnderThePanel) {
    MenuWorld w({{"gemsOwned", 4}}, "1");
    ASSERT_TRUE(reachInGame(w));
    ASSERT_TRUE(w.tap("AddOnPlayButton"));
    // The button pauses the game itself, so the panel never lies over a running level.
    EXPECT_EQ(lm(w).gameState, GameStates::PausedScreen);
    EXPECT_TRUE(w.dialogs().isAddOnPanelActive);
    ASSERT_TRUE(w.stepUntil([&] { return w.dialogs().isAddOnPanelCompleted; }));
    // With 4 gems against a price of 5 nothing becomes pending and nothing is paid; the gems panel
    // opens on top.
    ASSERT_TRUE(w.tap("AddOnOption2"));  // 5 gems, 4 owned
    EXPECT_FALSE(lm(w).toSuperPending);
    EXPECT_TRUE(w.dialogs().isGemsPanelActive);
    EXPECT_EQ(w.gm().gemsOwned, 4);
}

TEST(BackKey, WhilePausedEachOpenDialogClosesInTurnOnceItHasAppearedThenTheGameResumes) {
    // Each case opens its dialog by a direct call, so it depends neither on a button nor on owned
    // gems. closableAtOnce marks the one dialog that Escape may close without waiting for it to
    // appear.
    struct Case {
        const char* name;
        std::function<void(OtherDialogsManager&)> open;
        std::function<bool(OtherDialogsManager&)> active;
        bool closableAtOnce;
    };
    const Case cases[] = {
        {"gems unlocked", [](OtherDialogsManager& d) { d.YouGotGemsFadeIn(250); },
         [](OtherDialogsManager& d) { return d.isGemsUnlockedActive; }, true},
        {"gems", [](OtherDialogsManager& d) { d.GemsPanelFadeIn(); },
         [](OtherDialogsManager& d) { return d.isGemsPanelActive; }, false},
        {"skins", [](OtherDialogsManager& d) { d.SkinsPanelFadeIn(); },
         [](OtherDialogsManager& d) { return d.isSkinsPanelActive; }, false},
        {"add-ons", [](OtherDialogsManager& d) { d.AddOnPanelFadeIn(); },
         [](OtherDialogsManager& d) { return d.isAddOnPanelActive; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each dialog, since every round ends with the game resumed.
        MenuWorld w({}, "1");
        ASSERT_TRUE(pausedInLevel(w));
        OtherDialogsManager& d = w.dialogs();
        c.open(d);
        w.press(leap::Key::Escape);
        if (!c.closableAtOnce) {
            // Still appearing: the key is ignored, and the game stays paused.
            EXPECT_TRUE(c.active(d));
            // Time enough for the panel to appear in full, after which the same key is accepted.
            w.step(20);
            w.press(leap::Key::Escape);
        }
        ASSERT_TRUE(w.stepUntil([&] { return !c.active(d); }));
        // Closing the dialog must not use the same press to resume the level; that takes a second
        // one.
        EXPECT_EQ(lm(w).gameState, GameStates::PausedScreen);
        w.press(leap::Key::Escape);
        EXPECT_TRUE(reachInGame(w));
    }
}

TEST(BackKey, StackedDialogsCloseTopFirst) {
    MenuWorld w({}, "1");
    ASSERT_TRUE(pausedInLevel(w));
    OtherDialogsManager& d = w.dialogs();
    d.SkinsPanelFadeIn();
    // Each panel gets time to appear before the next one covers it, otherwise Escape would be
    // ignored when its turn comes. The gems unlocked dialog, opened last, needs no such wait.
    w.step(20);
    d.GemsPanelFadeIn();
    w.step(20);
    d.YouGotGemsFadeIn(5000);
    EXPECT_EQ(w.image("GemsImage")->sprite, "ui_gem_pile:6");
    w.press(leap::Key::Escape);
    ASSERT_TRUE(w.stepUntil([&] { return !d.isGemsUnlockedActive; }));
    // One press closes one dialog: the two beneath have to be still open.
    EXPECT_TRUE(d.isGemsPanelActive && d.isSkinsPanelActive);
    w.press(leap::Key::Escape);
    ASSERT_TRUE(w.stepUntil([&] { return !d.isGemsPanelActive; }));
    EXPECT_TRUE(d.isSkinsPanelActive);
    w.press(leap::Key::Escape);
    ASSERT_TRUE(w.stepUntil([&] { return !d.isSkinsPanelActive; }));
    EXPECT_EQ(lm(w).gameState, GameStates::PausedScreen);
}

TEST(GemsUnlocked, ThePictureGrowsWithTheAmount) {
    MenuWorld w({}, "0B");
    w.step();
    // The panel is filled directly, without opening its dialog, since only the picture and the
    // number matter here.
    auto* panel = w.object("GemsUnlockedPanel")->getComponent<GemsUnlockedPanel>();
    // The upper limits belong to the smaller picture: 100 still shows pile 1 and 101 shows pile 2,
    // and likewise at 300 and 3000. Zero gems show the smallest pile rather than none.
    for (auto [gems, sprite] : {std::pair{0, "ui_gem_pile:1"},
                                {100, "ui_gem_pile:1"},
                                {101, "ui_gem_pile:2"},
                                {300, "ui_gem_pile:2"},
                                {301, "ui_gem_pile:3"},
                                {601, "ui_gem_pile:4"},
                                {1501, "ui_gem_pile:5"},
                                {3000, "ui_gem_pile:5"},
                                {3001, "ui_gem_pile:6"}}) {
        panel->Display(gems);
        EXPECT_EQ(panel->gemsImage->sprite, sprite) << gems;
        EXPECT_EQ(panel->gemsText->text, std::to_string(gems));
    }
}

TEST(PausedPanel, TheSoundButtonAlwaysShowsItsSetting) {
    MenuWorld w({}, "1");
    ASSERT_TRUE(pausedInLevel(w));
    // The same image is kept through both taps, because the button changes its sprite in place.
    const leap::Image* icon = w.image("SoundButton");
    EXPECT_EQ(icon->sprite, "ui_sound_button:on");
    ASSERT_TRUE(w.tap("SoundButton"));
    EXPECT_EQ(icon->sprite, "ui_sound_button:off");
    EXPECT_NEAR(icon->color.a, 1.0f, 1e-4f);  // the panel's own fade leaves it fully drawn
    ASSERT_TRUE(w.tap("SoundButton"));
    EXPECT_EQ(icon->sprite, "ui_sound_button:on");
}

TEST(Gems, AWatchedVideoPaysFiveGemsFromTheLevelSelectionAndTheGemsPanel) {
    for (const char* button : {"VideoButton", "GemsVideoButton"}) {
        SCOPED_TRACE(button);
        leap::HouseAdLook look;
        look.cards = {{"TITLE", "LINE", "ui_gem_icon"}};
        MenuWorld w({{"gemsOwned", 7}}, "0B",
                    std::make_unique<leap::HouseAdNetwork>(look, leap::AdFill::Fill));
        w.step(2);
        // This button sits in the gems panel, so the panel has to be open and fully up before the
        // tap.
        if (std::string(button) == "GemsVideoButton") {
            w.dialogs().GemsPanelFadeIn();
            w.step(20);
        }
        ASSERT_TRUE(w.tap(button));
        // 7 gems and the 5 for the video make 12. The long limit leaves time for the video to play
        // through.
        ASSERT_TRUE(w.stepUntil([&] { return w.gm().gemsOwned == 12; }, 600));
        // Stepping on after the reward would bring a second payment to light.
        w.step(300);
        EXPECT_EQ(w.gm().gemsOwned, 12);  // once
    }
}

TEST(Gems, WithoutAnAdNetworkTheVideoButtonsOnlyClickAndTheWonPanelOffersNone) {
    for (const char* button : {"VideoButton", "GemsVideoButton"}) {
        SCOPED_TRACE(button);
        // No network is handed to the world here, unlike in the test above.
        MenuWorld w({{"gemsOwned", 7}}, "0B");
        w.step(2);
        if (std::string(button) == "GemsVideoButton") {
            w.dialogs().GemsPanelFadeIn();
            w.step(20);
        }
        // Counted beforehand, so clicks from opening the scene or the panel do not matter and
        // exactly one more is expected.
        const int clicks = w.plays("buttonClicked");
        ASSERT_TRUE(w.tap(button));
        // Long enough for a reward to arrive if one were still coming.
        w.step(400);
        EXPECT_EQ(w.plays("buttonClicked"), clicks + 1);
        EXPECT_TRUE(w.platform->toasts.empty());  // nothing is missing: there is no network to miss
        EXPECT_EQ(w.gm().gemsOwned, 7);
    }
    for (bool network : {true, false}) {
        SCOPED_TRACE(network ? "ads" : "no ads");
        leap::HouseAdLook look;
        look.cards = {{"TITLE", "LINE", "ui_gem_icon"}};
        MenuWorld w({}, "1",
                    network ? std::make_unique<leap::HouseAdNetwork>(look, leap::AdFill::Fill) : nullptr);
        ASSERT_TRUE(reachInGame(w));
        lm(w).ReachedWinningFlag();
        // The skins button is there with or without ads, so it tells when the won panel is up.
        // Only then does a missing video button mean that none is offered. It may not exist at
        // first, hence the check for null.
        ASSERT_TRUE(w.stepUntil(
            [&] { return w.object("SkinsButton") && w.object("SkinsButton")->activeInHierarchy(); }));
        EXPECT_EQ(w.object("VideoButton") != nullptr, network);
    }
}
