/*
 * Plays a level to its end and checks what follows: stars, gems, unlocked levels, the won and
 * game-over panels, the rating prompt, the finale and the scene loaded next. Most tests build a
 * WorldLevel, bring it into play with reachInGame, set the coin counts, win, and step frames until
 * the panel's animator reaches a named state. The coins have to be set before the win, because the
 * stars are worked out from them. One test runs the program itself and reads the JSON lines of its
 * trace.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "RunLeapling.h"
#include "WorldTestSupport.h"
#include "content/screens/AllLevelsFinale.h"
#include "content/screens/LevelEndPanels.h"
#include "core/GameManager.h"
#include "platform/Animator.h"
#include "platform/Json.h"

// world_flat.json played under any level's scene name; coins are set on the level controller
// directly, as the level's coins would have raised them.
namespace {

constexpr const char* kFlat = "world_flat.json";

// Searches the current scene at each call, so the result stays right after a scene load. The scene
// must hold a GameManager, since the pointer is dereferenced unchecked.
GameManager& gm(WorldLevel& w) {
    return *w.engine->scene().findObjectOfType<GameManager>();
}

leap::Animator& wonAnim(WorldLevel& w) {
    return *w.lm().gameWonPanel->getComponent<leap::Animator>();
}

void setCoins(WorldLevel& w, int obtained, int available) {
    w.lm().coinsObtainedThisLevel = obtained;
    w.lm().coinsThisLevel = available;
}

// Wins at once and lets the won panel run until its buttons show.
bool winAndShowPanel(WorldLevel& w) {
    // Calls the flag's handler directly, so the player need not walk and the level needs no flag
    // object.
    w.lm().ReachedWinningFlag();
    // Gives up after 400 frames and returns false, so callers assert on the result.
    return w.stepUntil([&] { return wonAnim(w).isInState(kGameWonButtonsState); }, 400);
}

// Coins to collect out of 10 for a wanted number of stars: 10 of 10 gives three, 5 of 10 is half
// and gives two, and 0 still gives one. Pair it with an available count of 10.
int coinsForStars(int stars) {
    return stars == 3 ? 10 : stars == 2 ? 5 : 0;
}

// Level 8 won with every coin: the rating prompt comes up over the won panel.
leap::GameObject* ratingPromptUp(WorldLevel& w) {
    // Each failed stage returns null, so a caller needs one assertion to cover reaching play,
    // winning and the prompt being active.
    if (!w.reachInGame()) return nullptr;
    setCoins(w, 10, 10);
    if (!winAndShowPanel(w)) return nullptr;
    leap::GameObject* popup = w.lm()._popupRate;
    return popup && popup->activeSelf() ? popup : nullptr;
}

// A key down for one frame.
void pressKey(WorldLevel& w, leap::Key key) {
    // The key is released after the step, so exactly one frame sees it down. The release itself is
    // first seen by the next step, which is why some callers step once more.
    w.engine->input().setKey(key, true);
    w.step();
    w.engine->input().setKey(key, false);
}

}  // namespace

TEST(LevelEnd, StarsByTheShareOfCoins) {
    struct Case {
        int obtained, available, stars;
    };
    WorldLevel w(kFlat);
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    // The limits are all coins for three stars and half for two: 10 of 20 is just enough, 9 of 20
    // is not, and 5 of 9 passes where 4 of 9 fails. A level without coins, 0 of 0, must give one
    // star and not trip over the division.
    for (const Case& c : {Case{20, 20, 3}, Case{10, 20, 2}, Case{9, 20, 1}, Case{0, 0, 1}, Case{5, 9, 2},
                          Case{4, 9, 1}, Case{0, 7, 1}}) {
        SCOPED_TRACE(std::to_string(c.obtained) + " of " + std::to_string(c.available));
        setCoins(w, c.obtained, c.available);
        // Called without winning, so one level serves all the cases. The stars must be computed
        // afresh each time: they fall to 1 and then rise to 2 again for 5 of 9.
        w.lm().GetGameWonShowStars();
        EXPECT_EQ(w.lm().starsEarned, c.stars);
    }
}

TEST(LevelEnd, PassingTheFlagWinsFreezesTheEnemiesAndShowsThePanel) {
    // The level data is changed before the scene is built from it. The monster stands four units
    // beyond the flag, so the player reaches the flag first, and it has a speed, so there is
    // movement to freeze.
    WorldLevel w(kFlat, [](LevelData& level) {
        level.objects.push_back(WorldLevel::spec("WinningFlag", 20.5f, 2.5f));
        level.objects.push_back(WorldLevel::spec("Monster", 24.5f, 2.5f, {{"MoveSpeed", 1.0f}}));
    });
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    setCoins(w, 5, 10);
    // Half a unit short of the flag's centre the game is still on; the next half unit wins it.
    w.carryPlayerTo(20.0f);
    EXPECT_EQ(w.lm().gameState, GameStates::InGame);
    w.carryPlayerTo(20.5f);
    w.step();
    EXPECT_EQ(w.lm().gameState, GameStates::Winning);
    EXPECT_TRUE(w.monster()->frozen);
    EXPECT_TRUE(w.lm().gameWonPanel->activeSelf());
    EXPECT_EQ(w.plays("flagPulled"), 1);
    EXPECT_EQ(w.lm().wonCoinsObtainedText->text, "5");
    EXPECT_EQ(w.lm().wonCoinsAvailableText->text, "10");
    ASSERT_TRUE(w.stepUntil([&] { return wonAnim(w).isInState(kGameWonButtonsState); }, 400));
    // 5 of 10 coins is two stars: the star sound plays once for each, and the gem counter, which
    // started from nothing, shows 2 padded to four digits.
    EXPECT_EQ(w.plays("starAppears"), 2);
    EXPECT_EQ(w.lm().wonGemsText->text, "0002");
    w.step(100);
    EXPECT_EQ(w.plays("flagPulled"), 1);  // the flag fires once
}

TEST(LevelEnd, ProgressUnlocksOnlyFromTheNewestLevelAndKeepsTheBestStars) {
    struct Case {
        const char* name;
        int unlockedBefore, storedBefore, stars;
        int unlockedAfter, storedAfter;
    };
    // Level 1 is the one won in each case. With 1 level unlocked it is the newest, so the win
    // unlocks level 2; with 3 unlocked the number stays 3. The stored stars become the larger of
    // old and new: 3 and 1 keep 3, 1 and 2 give 2.
    for (const Case& c : {Case{"first win of the newest level", 1, 0, 3, 2, 3},
                          Case{"worse replay of an older level", 3, 3, 1, 3, 3},
                          Case{"better replay of an older level", 3, 1, 2, 3, 2}}) {
        SCOPED_TRACE(c.name);
        WorldLevel w(kFlat);
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        gm(w).levelsUnlocked = c.unlockedBefore;
        gm(w).SetStarsLevel(1, c.storedBefore);
        // Read before the win, because the gems are paid while the panel plays.
        const int gems = gm(w).gemsOwned;
        setCoins(w, coinsForStars(c.stars), 10);
        ASSERT_TRUE(winAndShowPanel(w));
        EXPECT_EQ(gm(w).levelsUnlocked, c.unlockedAfter);
        EXPECT_EQ(gm(w).GetStarsLevel(1), c.storedAfter);
        EXPECT_EQ(gm(w).gemsOwned, gems + c.stars);  // one gem per star shown, replays too
    }
}

TEST(LevelEnd, DyingWhileGrownStartsTheNextAttemptSmall) {
    // The preference is written before the level starts, so the player enters it already grown.
    WorldLevel w(kFlat, {}, "1", [](leap::Engine& e) { e.prefs().setInt("superPlayer", 1); });
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    ASSERT_EQ(w.pc().playerState, PlayerController::PlayerStates::Super);
    w.pc().Starts_Dying();
    // The flag is cleared as soon as dying starts, before any frame is stepped, so the restarted
    // level cannot read the old value.
    EXPECT_FALSE(gm(w).superPlayer);
    ASSERT_TRUE(w.stepUntil([&] {
        return w.lm().gameOverPanel->getComponent<leap::Animator>()->isInState(kGameOverShownState);
    }));

    w.lm().StartRestart();
    // The controller is looked up through w.lm() on every frame, because the restart replaces the
    // scene it belongs to.
    ASSERT_TRUE(w.stepUntil([&] { return !w.lm().restarting; }, 200));
    EXPECT_EQ(w.engine->sceneName(), "1");
    EXPECT_EQ(w.pc().playerState, PlayerController::PlayerStates::Normal);
}

TEST(LevelEnd, RatingPromptAfterLevelsFiveEightAndTenWithTwoOrThreeStars) {
    struct Case {
        int level, stars, checkRate;
        bool shown;
    };
    // Each refused case breaks one condition: level 5 with too few stars, level 6 which does not
    // ask, and level 10 with CheckRate already 1.
    for (const Case& c : {Case{5, 2, 0, true}, Case{8, 3, 0, true}, Case{10, 3, 0, true},
                          Case{5, 1, 0, false}, Case{6, 3, 0, false}, Case{10, 2, 1, false}}) {
        SCOPED_TRACE(std::to_string(c.level) + " with " + std::to_string(c.stars) + " stars");
        WorldLevel w(kFlat, {}, std::to_string(c.level),
                     [&](leap::Engine& e) { e.prefs().setInt("CheckRate", c.checkRate); });
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        leap::GameObject* popup = w.lm()._popupRate;
        ASSERT_NE(popup, nullptr);
        EXPECT_FALSE(popup->activeSelf());
        setCoins(w, coinsForStars(c.stars), 10);
        ASSERT_TRUE(winAndShowPanel(w));
        EXPECT_EQ(popup->activeSelf(), c.shown);
    }
}

TEST(LevelEnd, TheTopStarRecordsTheRatingAndOpensTheStorePageAnyOtherOnlyCloses) {
    // The star buttons count from 0, so RateStar4 is the fifth and highest. 0 and 3 are the two
    // ends of the range that just closes the prompt.
    for (int star : {4, 0, 3}) {
        SCOPED_TRACE(star);
        WorldLevel w(kFlat, {}, "8");
        leap::GameObject* popup = ratingPromptUp(w);
        ASSERT_NE(popup, nullptr) << w.problems;
        auto* anim = popup->getComponent<leap::Animator>();
        EXPECT_TRUE(anim->isInState("RateGame"));
        w.step(20);
        leap::GameObject* button = popup->findChild("Panel")->findChild("RateStar" + std::to_string(star));
        // A press followed by release(true) makes a complete tap, and the prompt reacts within the
        // call, with no frame stepped in between.
        button->getComponent<leap::Button>()->press();
        button->getComponent<leap::Button>()->release(true);
        EXPECT_TRUE(anim->isInState("RateGameOff"));
        EXPECT_EQ(w.engine->prefs().getInt("CheckRate", 0), star == 4 ? 1 : 0);
        EXPECT_EQ(w.log.contains("open market://details?id="), star == 4);
        ASSERT_TRUE(w.stepUntil([&] { return !popup->activeSelf(); }, 30));
        // Shown again, it plays its entrance from the start.
        popup->setActive(true);
        EXPECT_TRUE(anim->isInState("RateGame"));
        // Exactly zero: the entrance has to be rewound when the object is activated again, not
        // resumed where the last showing left the animator.
        EXPECT_EQ(anim->stateTime(), 0.0f);
    }
}

TEST(LevelEnd, EscapeClosesTheRatingPromptAsALowerStarDoesOnceItHasAppeared) {
    WorldLevel w(kFlat, {}, "8");
    leap::GameObject* popup = ratingPromptUp(w);
    ASSERT_NE(popup, nullptr) << w.problems;
    auto* anim = popup->getComponent<leap::Animator>();
    pressKey(w, leap::Key::Escape);  // still appearing
    w.step();
    EXPECT_TRUE(anim->isInState("RateGame"));
    // The entrance has to finish by itself. The first Escape was dropped and not kept for later,
    // so a second one is needed to close the prompt.
    ASSERT_TRUE(w.stepUntil([&] { return !anim->isInState("RateGame"); }, 60));
    pressKey(w, leap::Key::Escape);
    w.step();
    EXPECT_TRUE(anim->isInState("RateGameOff"));
    ASSERT_TRUE(w.stepUntil([&] { return !popup->activeSelf(); }, 30));
    EXPECT_EQ(w.engine->prefs().getInt("CheckRate", 0), 0);
    EXPECT_FALSE(w.log.contains("open market://details?id="));
    EXPECT_EQ(w.engine->sceneName(), "8");  // the won panel stays
}

TEST(LevelEnd, NextLevelLoadsTheFollowingSceneExceptAfterTheLast) {
    struct Case {
        int level;
        std::string sceneAfter;
    };
    for (const Case& c : {Case{59, "60"}, Case{60, "60"}}) {
        SCOPED_TRACE(c.level);
        WorldLevel w(kFlat, {}, std::to_string(c.level));
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        ASSERT_TRUE(winAndShowPanel(w));
        // The scene name is "60" before and after, so it cannot show a reload; the controller's
        // address can.
        LevelManager* before = &w.lm();
        w.lm().StartNextLevel();
        if (c.level == 60) {
            EXPECT_TRUE(wonAnim(w).isInState("GameWonPanel_all_levels_fade_in"));
            EXPECT_FALSE(w.lm().loadingNextLevel);
        }
        w.step(100);
        EXPECT_EQ(w.engine->sceneName(), c.sceneAfter);
        if (c.level == 60) {
            EXPECT_EQ(&w.lm(), before);  // nothing was loaded
        }
    }
}

TEST(LevelEnd, ASecondPanelButtonDuringTheFadeChangesNothing) {
    struct Case {
        const char* name;
        void (LevelManager::*first)();
        void (LevelManager::*then)();
        const char* scene;
    };
    // The first button decides the scene, whatever is pressed afterwards. From level 5, next gives
    // "6", retry gives "5" and levels gives "0B", the level selection.
    for (const Case& c :
         {Case{"next, then levels", &LevelManager::StartNextLevel, &LevelManager::StartLoadMenu, "6"},
          Case{"retry, then levels", &LevelManager::StartRestart, &LevelManager::StartLoadMenu, "5"},
          Case{"levels, then next", &LevelManager::StartLoadMenu, &LevelManager::StartNextLevel, "0B"},
          Case{"levels, then retry", &LevelManager::StartLoadMenu, &LevelManager::StartRestart, "0B"}}) {
        SCOPED_TRACE(c.name);
        WorldLevel w(kFlat, {}, "5");
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        ASSERT_TRUE(winAndShowPanel(w));
        (w.lm().*c.first)();
        // Five frames are short enough for the old scene to be still fading, so the second call
        // reaches the same controller as the first.
        w.step(5);
        (w.lm().*c.then)();
        // A level loaded starts its ready phase again; the level selection has no level.
        ASSERT_TRUE(w.stepUntil(
            [&] {
                // The level was won, so GettingReady can only mean a newly loaded one. For a retry
                // the scene name would not tell, as it is "5" all along.
                auto* level = w.engine->scene().findObjectOfType<LevelManager>();
                return !level || level->gameState == GameStates::GettingReady;
            },
            200));
        EXPECT_EQ(w.engine->sceneName(), c.scene);
    }
}

TEST(LevelEnd, AfterTheLastLevelTheFinaleCelebratesAndItsFocusedButtonLeadsToTheLevelSelection) {
    struct Case {
        const char* how;
        bool key;  // Enter or the pad's A on the focused button, else a tap
    };
    for (const Case& c : {Case{"accept", true}, Case{"tap", false}}) {
        SCOPED_TRACE(c.how);
        WorldLevel w(kFlat, {}, "60");
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        ASSERT_TRUE(winAndShowPanel(w));
        w.lm().StartNextLevel();
        EXPECT_TRUE(wonAnim(w).isInState(kAllLevelsFinishedState));
        w.step();
        EXPECT_EQ(w.plays("allLevelsFinished"), 1);  // the fanfare
        // Escape keeps its rule: with no dialog open it does nothing here.
        pressKey(w, leap::Key::Escape);
        leap::GameObject* button = nullptr;
        // The finale adds its button some time after the celebration starts, so the search returns
        // null until then.
        ASSERT_TRUE(w.stepUntil(
            [&] {
                button = w.engine->scene().find(kAllLevelsMenuButton);
                return button != nullptr;
            },
            250));
        w.step();
        EXPECT_EQ(w.engine->ui().focused(), button->getComponent<leap::Button>());
        // Neither the Escape above nor the button taking focus may have started the way out; the
        // accept key or the tap must do that.
        EXPECT_FALSE(w.lm().loadingMenu);
        if (c.key) {
            pressKey(w, leap::Key::Accept);
        } else {
            button->getComponent<leap::Button>()->press();
            button->getComponent<leap::Button>()->release(true);
        }
        EXPECT_TRUE(w.lm().loadingMenu);
        EXPECT_TRUE(w.stepUntil([&] { return w.engine->sceneName() == "0B"; }, 200));
    }
}

namespace {

// The trace lines of a headless run that stops by itself once its level has ended.
std::vector<leap::Json> headlessTrace(const std::string& input) {
    const std::string dir = std::string(LEAP_TEST_DIR) + "/fixtures/";
    // The trace goes to standard output and is parsed one JSON value per line. Both runs play the
    // same level; the input script alone decides between winning and dying.
    return jsonLines(
        runLeapling("--headless --trace - --level-file " + dir + "world_showcase.json --input " + dir + input)
            .out);
}

}  // namespace

TEST(LevelEnd, HeadlessRunEndsOnceThePanelHasPlayedAndReportsTheResult) {
    struct Case {
        const char* input;
        const char* result;
        int stars, score, gems;
    };
    for (const Case& c :
         {Case{"world_showcase.txt", "won", 1, 200, 1}, Case{"world_showcase_die.txt", "lost", 0, 0, 0}}) {
        SCOPED_TRACE(c.input);
        auto trace = headlessTrace(c.input);
        // The last line is the summary and the one before it the final frame, so at least two are
        // needed before indexing from the end.
        ASSERT_GE(trace.size(), 2u);
        const leap::Json& summary = trace.back();
        EXPECT_EQ(summary["result"], c.result);
        EXPECT_EQ(summary["stars"], c.stars);
        EXPECT_EQ(summary["score"], c.score);
        EXPECT_LT(summary["frames"].get<int>(), 30000);  // stopped by itself
        const leap::Json& last = trace[trace.size() - 2];
        EXPECT_EQ(last["stars"], c.stars);
        EXPECT_EQ(last["gems"], c.gems);  // the stars were paid before the run stopped
    }
}

// A level scene under a name that is not a level number (a tool's or a test's): RETRY plays
// it again and NEXT goes to the level selection, both ending in a working scene.
TEST(LevelEnd, AnUnnumberedSceneRetriesItselfAndGoesOnToTheLevelSelection) {
    struct Case {
        bool retry;
    };
    for (const Case& c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(c.retry ? "retry" : "next");
        WorldLevel w(kFlat);
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        // Replaces the numbered level with the same one under a name that holds no number, so
        // there is no next number to count to. The new scene starts in its ready phase, hence the
        // second reachInGame.
        w.engine->loadSceneNow("bonus", [&](leap::Scene& s) { buildLevelScene(s, w.level, w.catalog); });
        ASSERT_TRUE(w.reachInGame());
        ASSERT_TRUE(winAndShowPanel(w));
        c.retry ? w.lm().StartRestart() : w.lm().StartNextLevel();
        // A retry ends under the same name, so the controller's state has to show that the scene
        // was loaded again.
        if (c.retry) {
            // A new attempt: the level controller starts over and play begins again.
            ASSERT_TRUE(w.stepUntil([&] { return w.lm().gameState == GameStates::GettingReady; }, 200));
            EXPECT_EQ(w.engine->sceneName(), "bonus");
            EXPECT_TRUE(w.reachInGame());
        } else {
            ASSERT_TRUE(w.stepUntil([&] { return w.engine->sceneName() == "0B"; }, 200));
        }
    }
}
