/*
 * Plays levels frame by frame in a test world and reads the LevelManager's state, its texts and
 * which panels are active. A level goes from GettingReady to InGame, and from there to
 * PausedScreen or Dying; most tests first step to InGame, because the countdown and pausing act
 * there. Many changes finish with an animation some frames later, so tests step until a flag or
 * panel changes. Each test builds its own LevelWorld. Loading a scene replaces the LevelManager,
 * so a reference taken before a load must not be used after it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "LevelTestSupport.h"
#include "content/screens/LevelSpine.h"
#include "core/GameManager.h"
#include "core/GameMusicManager.h"
#include "core/GameSoundManager.h"
#include "level/ScoreEarnedText.h"

namespace {

// Pads with zeros to three digits, as the HUD does: 7 gives "007". Any int fits the buffer, since
// the longest needs 11 characters and the terminator.
std::string three(int v) {
    char b[16];
    std::snprintf(b, sizeof b, "%03d", v);
    return b;
}

// Counts the pop-ups in use: one that is free stays in the pool as an inactive object.
int activePopups(LevelManager& lm) {
    int n = 0;
    for (auto* p : lm.scoreEarnedCanvases) n += p->activeSelf() ? 1 : 0;
    return n;
}

}  // namespace

// Follows the start in order: the ready screen alone, then the HUD appearing with the game still
// not in play, then play with music and a running clock. The Escape press in the middle must
// change nothing.
TEST(LevelStart, ReadyPhaseShowsTheLevelThenTheHudStartsPlayAndMusic) {
    LevelWorld w;
    LevelManager& lm = w.lm();
    EXPECT_EQ(lm.levelNumber, 1);
    // The texts for 0 to 349 are there before the first frame, so a time or coin count can be
    // looked up by its number.
    EXPECT_EQ(lm.numString[0], "000");
    EXPECT_EQ(lm.numString[349], "349");
    EXPECT_EQ(lm.scoreEarnedCanvases.size(), 8u);
    w.step();
    EXPECT_EQ(lm.gameState, GameStates::GettingReady);
    EXPECT_EQ(lm.levelNoText->text, "Level 1");
    EXPECT_TRUE(lm.readyCanvas->activeSelf());
    EXPECT_FALSE(lm.gameUICanvas->activeSelf());
    EXPECT_FALSE(lm.pausedPanel->activeSelf());
    EXPECT_EQ(lm.GameSecLeftText->text, "300");
    EXPECT_EQ(lm.scoreText->text, "000000");
    EXPECT_EQ(w.plays("MainTheme"), 0);
    w.press(leap::Key::Escape);  // nothing to pause yet
    EXPECT_EQ(lm.gameState, GameStates::GettingReady);

    ASSERT_TRUE(w.stepUntil([&] { return lm.gameUICanvas->activeSelf(); }));
    EXPECT_FALSE(lm.readyCanvas->activeSelf());
    EXPECT_EQ(lm.gameState, GameStates::GettingReady);  // until the HUD has appeared
    ASSERT_TRUE(w.reachInGame());
    EXPECT_EQ(w.plays("MainTheme"), 1);
    EXPECT_EQ(lm.gameMusicManager->state, 3);
    EXPECT_TRUE(lm.GameSecLeftRunning);
    EXPECT_FALSE(lm.firstStart);
    EXPECT_FALSE(w.object("FadePanel")->activeSelf());  // it has uncovered the level
}

// The level number is read from the scene's name. A name that gives none is logged and leaves the
// number at 0, but the level must still reach play.
TEST(LevelStart, ASceneNameThatIsNotANumberIsReportedAndTheLevelStillRuns) {
    LevelWorld w;
    // Loads the same level again under another name, which makes a new LevelManager. The lines
    // below therefore call w.lm() afresh.
    w.engine->loadSceneNow("bonus", [&](leap::Scene& s) { buildLevelScene(s, w.level, w.catalog); });
    w.step();
    EXPECT_TRUE(w.log.contains("\"bonus\""));
    EXPECT_EQ(w.lm().levelNumber, 0);
    EXPECT_TRUE(w.reachInGame());
    // The whole name must be a number: the leading 12 is not enough.
    EXPECT_FALSE(LevelManager::levelNumberFromSceneName("12a"));
    EXPECT_FALSE(LevelManager::levelNumberFromSceneName(""));
    EXPECT_EQ(LevelManager::levelNumberFromSceneName("60"), 60);
}

TEST(LevelStart, SoundSettingOffMutesBothPlayersAndShowsTheMutedButton) {
    LevelWorld w;
    LevelManager& lm = w.lm();
    lm.gameManager->IsSoundEnabled = false;
    // The level was already set up with sound on, so Initialization is run again to pick up the
    // changed setting.
    lm.Initialization();
    EXPECT_TRUE(lm.gameMusicManager->isMuted);
    EXPECT_EQ(lm.gameSoundManager->audioSource->volume(), 0.0f);
    EXPECT_EQ(lm.soundButton->gameObject().getComponent<leap::Image>()->sprite, lm.mutedSprite);
    // Flips the setting and applies it at once to the music, the sound effects and the button's
    // picture, with no frame in between.
    lm.SetSound();
    EXPECT_TRUE(lm.gameManager->IsSoundEnabled);
    EXPECT_FALSE(lm.gameMusicManager->isMuted);
    EXPECT_EQ(lm.gameSoundManager->audioSource->volume(), 1.0f);
    EXPECT_EQ(lm.soundButton->gameObject().getComponent<leap::Image>()->sprite, lm.unMutedSprite);
}

// The countdown over a table of limits: the display shows the time rounded up, the hurry-up
// warning comes once when the time drops below 50, and the player dies of time one frame after
// the step that crosses -1.
TEST(Countdown, DisplayHurryUpAndTimeOut) {
    // The limits lie around the warning at 50: 300 and 51 run down to it, 50 drops below it on the
    // first step, and 49 and 1 start below it.
    for (int limit : {300, 51, 50, 49, 1}) {
        SCOPED_TRACE(limit);
        LevelWorld w(limit);
        LevelManager& lm = w.lm();
        ASSERT_TRUE(w.reachInGame());
        EXPECT_EQ(lm.GameSecLeftText->text, three(limit));
        bool warned = false;
        // Becomes 0 on the frame that crosses -1. One more frame in play would make it 1, so the
        // check for 0 after the loop proves that death follows at once.
        int framesAfterCrossing = -1;
        // The cap of 20000 frames ends the test if the countdown ever sticks.
        for (int frame = 0; frame < 50 * 400 && lm.gameState == GameStates::InGame; ++frame) {
            float before = lm.GameSecLeft;
            w.step();
            float now = lm.GameSecLeft;
            // The frame that ends play leaves here, before the display check. The final text is
            // checked after the loop.
            if (lm.gameState != GameStates::InGame) break;
            // The cast drops the fraction, so 299.4 shows as 300. It also turns -0.5 into 0, so
            // "001" stays on display from just under 1 down to just above -1.
            const std::string shown = now > -1.0f ? three(static_cast<int>(now) + 1) : "000";
            ASSERT_EQ(lm.GameSecLeftText->text, shown) << "at " << now;
            if (lm.HurryUpAlready && !warned) {
                warned = true;
                EXPECT_LT(now, 50.0f);
                // Either this step took the time across 50, or the level began below 50 and this
                // is its first step.
                EXPECT_TRUE(before >= 50.0f || before == static_cast<float>(limit));
                // A level that began above 50 shows "050" at the warning, while one with a limit
                // of 49 still shows "049".
                EXPECT_EQ(lm.GameSecLeftText->text, three(std::min(limit, 50)));
                EXPECT_TRUE(lm.HurryUpObject->activeSelf());
                EXPECT_TRUE(lm.HurryUpAnimator->isInState("hurryup_flash"));
            }
            if (now <= -1.0f) ++framesAfterCrossing;
        }
        EXPECT_TRUE(warned);
        EXPECT_EQ(lm.gameState, GameStates::Dying);
        EXPECT_EQ(framesAfterCrossing, 0);  // dying in the frame right after the crossing
        EXPECT_FALSE(lm.GameSecLeftRunning);
        EXPECT_EQ(lm.GameSecLeftText->text, "000");
        EXPECT_EQ(w.plays("clockTicking"), 1);
        // Leaves time for the music to fade, and for a second death to show up as a second sound
        // if there were one.
        w.step(100);
        EXPECT_EQ(w.plays("playerDies"), 1);       // once
        EXPECT_EQ(lm.gameMusicManager->state, 0);  // faded out
    }
}

TEST(Countdown, TheBannerHidesItselfWhenItsFlashIsOver) {
    // A limit under 50 brings the warning on the first step in play.
    LevelWorld w(40);
    LevelManager& lm = w.lm();
    ASSERT_TRUE(w.reachInGame());
    w.step();
    EXPECT_TRUE(lm.HurryUpFlashing);
    ASSERT_TRUE(w.stepUntil([&] { return !lm.HurryUpFlashing; }, 500));
    EXPECT_FALSE(lm.HurryUpObject->activeSelf());
    // Stays set after the banner has gone, which keeps the warning from coming a second time.
    EXPECT_TRUE(lm.HurryUpAlready);
}

TEST(Countdown, FrozenTimeStandsStillAndNeverKills) {
    LevelWorld w(2);
    LevelManager& lm = w.lm();
    ASSERT_TRUE(w.reachInGame());
    lm.isTimeFrozen = true;
    float left = lm.GameSecLeft;
    // Far more frames than a limit of 2 lasts, so a clock still running would have killed the
    // player. The exact comparison below allows no drift at all.
    w.step(50 * 10);
    EXPECT_EQ(lm.GameSecLeft, left);
    EXPECT_EQ(lm.gameState, GameStates::InGame);
}

// Restarts by hand: the flag chooses the scene, and the fade panel, which is inactive during play,
// is activated and told to cover the screen. The new manager must start without the old one's
// warning flag.
TEST(Countdown, ARestartBuildsAFreshControllerThatWarnsAgain) {
    LevelWorld w(45);
    ASSERT_TRUE(w.reachInGame());
    w.step();
    ASSERT_TRUE(w.lm().HurryUpAlready);
    w.lm().restarting = true;
    w.lm().fadePanel->setActive(true);
    w.lm().fadePanel->getComponent<leap::Animator>()->setBool(w.lm().isFadeIn_hash, true);
    // Asks for the manager on each use, because the load replaces it and a kept reference would
    // dangle.
    ASSERT_TRUE(w.stepUntil([&] { return w.lm().fadeCompleted; }, 200));
    w.step(2);
    EXPECT_EQ(w.lm().gameState, GameStates::GettingReady);
    EXPECT_FALSE(w.lm().HurryUpAlready);
    ASSERT_TRUE(w.reachInGame());
    w.step();
    EXPECT_TRUE(w.lm().HurryUpAlready);
}

// Three flags share one fade and differ in the scene that follows. From level 1 a restart loads
// "1", the next level is "2" and the menu is "0B".
TEST(SceneChange, TheFadeCoversTheScreenThenTheChosenSceneLoads) {
    struct Case {
        bool LevelManager::*flag;
        std::string scene;
    };
    const Case cases[] = {{&LevelManager::restarting, "1"},
                          {&LevelManager::loadingNextLevel, "2"},
                          {&LevelManager::loadingMenu, "0B"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        LevelWorld w;
        ASSERT_TRUE(w.reachInGame());
        LevelManager& lm = w.lm();
        // Sets the flag through a pointer to member, so one loop body serves all three.
        lm.*c.flag = true;
        lm.fadePanel->setActive(true);
        lm.fadePanel->getComponent<leap::Animator>()->setBool(lm.isFadeIn_hash, true);
        w.step(5);
        EXPECT_EQ(w.engine->sceneIndex(), 2);  // not before the screen is covered
        ASSERT_TRUE(w.stepUntil([&] { return lm.fadeCompleted; }, 100));
        // The load comes in the step after the fade completes. From here on lm refers to a manager
        // that is gone, so the check reads the engine instead.
        w.step();
        EXPECT_EQ(w.engine->sceneName(), c.scene);
    }
}

TEST(Score, PopUpsComeFromAPoolOfEightAndTheScoreCountsAnyway) {
    LevelWorld w;
    ASSERT_TRUE(w.reachInGame());
    LevelManager& lm = w.lm();
    // One call more than the pool holds. The ninth finds no free pop-up, but its points still
    // count: 9 x 100 = 900.
    for (int i = 0; i < 9; ++i) lm.IncreaseScore(100, {3.0f + i, 2.0f});
    EXPECT_EQ(lm.scoreObtainedInLevel, 900);
    EXPECT_EQ(lm.scoreText->text, "000900");
    EXPECT_EQ(activePopups(lm), 8);
    EXPECT_TRUE(lm.scoreTextAnim->isInState("gameUI_text_shrink"));
    for (auto* p : lm.scoreEarnedCanvases) {
        EXPECT_EQ(p->parent(), &lm.mainCam->gameObject());
        EXPECT_EQ(p->getComponent<ScoreEarnedText>()->scoretext->text, "100");
    }
    EXPECT_EQ(lm.cc, lm.scoreEarnedCanvases.back()->getComponent<ScoreEarnedText>());
    // The first pop-up belongs to the first call, at x = 3, so the ninth call didn't take it over.
    EXPECT_FLOAT_EQ(lm.scoreEarnedCanvases.front()->position().x, 3.0f);

    // They go back to the pool when their animation ends, and serve again.
    ASSERT_TRUE(w.stepUntil([&] { return activePopups(lm) == 0; }, 200));
    lm.IncreaseScore(50, {1.0f, 1.0f});
    EXPECT_EQ(activePopups(lm), 1);
    EXPECT_EQ(lm.scoreText->text, "000950");
}

// The two forms of IncreaseScore treat a negative amount differently. With a position, -50 lowers
// the total from 200 to 150; without one it is ignored and the total stays at 200. Zero changes
// nothing in either form, and of these cases just the positive amount animates the text.
TEST(Score, ZeroAndNegativeScores) {
    struct Case {
        const char* what;
        std::function<void(LevelManager&)> call;
        int total;
        bool animates;
    };
    const Case cases[] = {
        {"with pop-up, 0",
         [](LevelManager& l) {
             l.IncreaseScore(0, {1, 1});
         },
         200, false},
        {"with pop-up, -50",
         [](LevelManager& l) {
             l.IncreaseScore(-50, {1, 1});
         },
         150, false},
        {"plain, 0", [](LevelManager& l) { l.IncreaseScore(0); }, 200, false},
        {"plain, -50", [](LevelManager& l) { l.IncreaseScore(-50); }, 200, false},
        {"plain, 25", [](LevelManager& l) { l.IncreaseScore(25); }, 225, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelWorld w;
        ASSERT_TRUE(w.reachInGame());
        LevelManager& lm = w.lm();
        // Starting at 200 keeps the total above zero when 50 is taken off.
        lm.IncreaseScore(200);
        // This first increase starts the animation too. If it were still running, the check below
        // could not tell whether the call under test had started it.
        w.step(30);  // the shrink is over
        ASSERT_FALSE(lm.scoreTextAnim->isInState("gameUI_text_shrink"));
        c.call(lm);
        EXPECT_EQ(lm.scoreObtainedInLevel, c.total);
        // Each total in the table has three digits, so three zeros in front make up the six shown.
        EXPECT_EQ(lm.scoreText->text, "000" + std::to_string(c.total));
        EXPECT_EQ(lm.scoreTextAnim->isInState("gameUI_text_shrink"), c.animates);
        // The plain form shows no pop-up, and neither does the form with a position when the
        // amount is zero or negative.
        EXPECT_EQ(activePopups(lm), 0);
    }
}

TEST(Score, CoinsCountAndTheAvailableFigureIsShownAfterTheCoinsHaveCounted) {
    LevelWorld w;
    LevelManager& lm = w.lm();
    lm.coinsThisLevel = 20;  // as the level's coins do 0.1 s after creation
    // Too early for the figure: it is written once, after a delay, so that coins still registering
    // are included. Ten more steps are enough for it to appear.
    w.step(5);
    EXPECT_EQ(lm.coinsAvailableText->text, "000");
    w.step(10);
    EXPECT_EQ(lm.coinsAvailableText->text, "020");
    lm.IncreaseCoin(1);
    lm.IncreaseCoin(5);
    EXPECT_EQ(lm.coinsObtainedThisLevel, 6);
    EXPECT_EQ(lm.coinsObtainedText->text, "006");
    EXPECT_TRUE(lm.coinsObtainedTextAnim->isInState("gameUI_text_shrink"));
}

// Escape in each state: nothing while getting ready, pause in play, and while paused only once
// the panel has appeared, then back to play; the end states keep it for their dialogs.
TEST(BackKey, ActsByState) {
    LevelWorld w;
    LevelManager& lm = w.lm();
    ASSERT_TRUE(w.reachInGame());

    w.press(leap::Key::Escape);
    EXPECT_EQ(lm.gameState, GameStates::PausedScreen);
    EXPECT_TRUE(lm.pausedPanel->activeSelf());
    // This flag decides what Escape does while paused. Until it is set, the press below must
    // neither click nor bring the HUD back.
    EXPECT_FALSE(lm.pauseCompleted);
    int clicksBefore = w.plays("buttonClicked");
    w.press(leap::Key::Escape);  // the panel is still appearing
    EXPECT_TRUE(lm.gameUICanvas->getComponent<leap::Animator>()->getBool(lm.isFadeOut_hash));
    EXPECT_EQ(w.plays("buttonClicked"), clicksBefore);

    ASSERT_TRUE(w.stepUntil([&] { return lm.pauseCompleted; }, 100));
    // Read again after the wait, so the next check counts the clicks of a single press.
    int clicks = w.plays("buttonClicked");
    w.press(leap::Key::Escape);
    EXPECT_EQ(w.plays("buttonClicked"), clicks + 1);
    EXPECT_EQ(lm.gameState, GameStates::PausedScreen);  // until the HUD is back
    ASSERT_TRUE(w.reachInGame());
    // The panel is still active for a while after play has resumed. Without this wait, the last
    // check could fail on a panel left from the first pause.
    ASSERT_TRUE(w.stepUntil([&] { return !lm.pausedPanel->activeSelf(); }, 100));

    // At -1 the time is up, so the next step goes straight to Dying without playing the level out.
    lm.GameSecLeft = -1.0f;
    w.step();
    ASSERT_EQ(lm.gameState, GameStates::Dying);
    w.press(leap::Key::Escape);
    EXPECT_EQ(lm.gameState, GameStates::Dying);
    EXPECT_FALSE(lm.pausedPanel->activeSelf());
}

// The application going to the background pauses a level in play, and only then.
TEST(ApplicationPause, PausesOnlyAGameInPlay) {
    LevelWorld w;
    LevelManager& lm = w.lm();
    // Leaves the level in GettingReady, where going to the background must have no effect.
    w.step();
    w.engine->applicationPause(true);
    w.engine->applicationPause(false);
    EXPECT_EQ(lm.gameState, GameStates::GettingReady);

    ASSERT_TRUE(w.reachInGame());
    w.engine->applicationPause(true);
    EXPECT_EQ(lm.gameState, GameStates::PausedScreen);
    // The music's state goes from 3 in play to 4 here, and back to 3 after UnPauseGame.
    EXPECT_EQ(lm.gameMusicManager->state, 4);
    w.engine->applicationPause(false);
    // Coming back to the foreground must not resume play by itself, so some frames pass before the
    // state is checked again.
    w.step(30);
    EXPECT_EQ(lm.gameState, GameStates::PausedScreen);  // back on the paused panel
    EXPECT_TRUE(lm.pausedPanel->activeSelf());

    lm.UnPauseGame();
    ASSERT_TRUE(w.reachInGame());
    EXPECT_EQ(lm.gameMusicManager->state, 3);
    lm.GameSecLeft = -1.0f;
    w.step();
    ASSERT_EQ(lm.gameState, GameStates::Dying);
    w.engine->applicationPause(true);
    w.engine->applicationPause(false);
    EXPECT_EQ(lm.gameState, GameStates::Dying);
}

// Checks places by comparing edges, so the buttons can move a little without breaking the test but
// can't overlap or swap sides.
TEST(OnScreenButtons, LaidOutForAPhoneHeldSideways) {
    LevelWorld w;
    ASSERT_TRUE(w.reachInGame());
    auto rect = [&](const char* name) {
        leap::GameObject* o = w.engine->scene().find(name);
        EXPECT_NE(o, nullptr) << name;
        EXPECT_NE(o->getComponent<leap::Button>(), nullptr) << name;
        return o->getComponent<leap::UIRect>()->canvasRect();
    };
    auto left = rect("LeftButton"), right = rect("RightButton"), jump = rect("JumpButton"),
         shoot = rect("ShootButton"), pause = rect("PauseButton");
    // The left pair ends before x 640 and the next pair begins after it, so no button of one can
    // touch the other.
    for (auto b : {left, right}) EXPECT_TRUE(b.max().x < 640 && b.max().y < 360);
    for (auto b : {jump, shoot}) EXPECT_TRUE(b.min().x > 640 && b.max().y < 360);
    // Its lower edge is above 540 and the other four end below 360, so the pause button is clear
    // of them all.
    EXPECT_TRUE(pause.min().x > 1000 && pause.min().y > 540);
    // With the next line this fixes the order within each pair, with a gap between them: left
    // before right, shoot before jump.
    EXPECT_LT(left.max().x, right.min().x);
    EXPECT_LT(shoot.max().x, jump.min().x);

    // The pause button pauses the level.
    w.engine->scene().find("PauseButton")->getComponent<leap::Button>()->press();
    // Completes the click begun by press. The state is checked after both, without a step in
    // between.
    w.engine->scene().find("PauseButton")->getComponent<leap::Button>()->release(true);
    EXPECT_EQ(w.lm().gameState, GameStates::PausedScreen);
}
