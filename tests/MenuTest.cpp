/*
 * Plays the main menu and the level selection through a MenuWorld, which steps an engine frame by
 * frame while the tests tap, press keys and read back manager state, focus, sounds, toasts and
 * opened pages. Most tests start in scene "0A" or "0B", wait for a state with stepUntil or
 * reachScene, and then act, because screens and dialogs fade and input during a fade can be
 * ignored. The last LevelFlow tests instead run the whole program headless with an input script
 * and judge it by the scenes in its trace.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "MenuWorld.h"
#include "RunLeapling.h"
#include "core/GameMusicManager.h"
#include "menus/LevelSelectionManager.h"
#include "menus/Level_Button.h"
#include "menus/MainMenuManager.h"
#include "platform/Animator.h"

namespace {

// Looks the manager up at each call instead of keeping it, so a test that goes to "0B" and back
// asks the scene loaded at that moment. The result is dereferenced unchecked: call it in "0A"
// only.
MainMenuManager& menu(MenuWorld& w) {
    return *w.find<MainMenuManager>();
}

// The menu interactive: the splash of the run's first opening dismissed, the opening over.
bool menuShown(MenuWorld& w) {
    auto splash = [&] { return w.engine->scene().find("SplashContinueButton") != nullptr; };
    // Waits for whichever comes first, since a return to the menu brings no splash. If the splash
    // is there it is tapped away and the opening is waited for again; a wait that runs out gives
    // false, which callers assert on.
    if (!w.stepUntil([&] { return menu(w).state == 1 || splash(); }, 500)) return false;
    if (splash()) w.tap("SplashContinueButton");
    return w.stepUntil([&] { return menu(w).state == 1; });
}

// The animator's state tells which page is shown or which turn between two pages is running. Needs
// scene "0B", where the manager lives.
leap::Animator& pages(MenuWorld& w) {
    return *w.find<LevelSelectionManager>()->anim;
}

// The scenes a traced run went through, in order.
std::vector<std::string> scenesOf(const std::string& trace) {
    // Folds runs of equal neighbours, so frames in 0A, 0A, 0B, 1, 0B give four entries and a scene
    // returned to is listed again. The summary line is skipped before its scene is asked for.
    std::vector<std::string> scenes;
    for (const auto& line : jsonLines(trace))
        if (!line.contains("summary") && (scenes.empty() || scenes.back() != line["scene"]))
            scenes.push_back(line["scene"]);
    return scenes;
}

}  // namespace

TEST(MainMenu, OpensTheThemeOnceThenPlayLeadsToTheLevelSelectionAndBackKeepsIt) {
    MenuWorld w;
    EXPECT_EQ(w.engine->sceneName(), "0A");
    ASSERT_TRUE(menuShown(w));
    EXPECT_EQ(w.plays("MainMenuTheme"), 1);
    ASSERT_TRUE(w.tap("PlayButton"));
    EXPECT_EQ(w.plays("buttonClicked"), 1);
    ASSERT_TRUE(w.reachScene("0B"));
    ASSERT_TRUE(w.tap("BackButton"));
    ASSERT_TRUE(w.reachScene("0A"));
    ASSERT_TRUE(menuShown(w));
    // The theme still playing carries on across both screens.
    EXPECT_EQ(w.plays("MainMenuTheme"), 1);
}

// The states met here are 0 while the menu opens, 1 interactive, 2 the dialog fading in, 3 the
// dialog open and 4 the dialog fading out. Escape and Back act alike, and just in states 1 and 3.
TEST(MainMenu, EscapeOpensAndClosesTheExitDialogWhoseYesQuits) {
    MenuWorld w;
    w.press(leap::Key::Escape);  // still opening: ignored
    EXPECT_EQ(menu(w).state, 0);
    ASSERT_TRUE(menuShown(w));
    w.press(leap::Key::Back);
    EXPECT_EQ(menu(w).state, 2);
    w.press(leap::Key::Escape);  // still fading in: ignored
    ASSERT_TRUE(w.stepUntil([&] { return menu(w).state == 3; }));
    EXPECT_TRUE(w.object("ExitDialog")->activeSelf());
    w.press(leap::Key::Escape);
    EXPECT_EQ(menu(w).state, 4);
    ASSERT_TRUE(w.stepUntil([&] { return menu(w).state == 1; }));
    // The dialog object may stay active a little after the state is back at 1, so a few steps are
    // allowed for it.
    EXPECT_TRUE(w.stepUntil([&] { return !w.object("ExitDialog")->activeSelf(); }, 3));
    EXPECT_FALSE(w.platform->quitAsked);

    // Held, the key opens and closes the dialog in turn.
    w.engine->input().setKey(leap::Key::Escape, true);
    // Records changes of state, not frames. The first four must be 2, 3, 4, 1, one full opening
    // and closing; a fifth entry shows that the held key has begun the next opening.
    std::vector<int> seen;
    for (int i = 0; i < 80; ++i) {
        w.step();
        if (seen.empty() || seen.back() != menu(w).state) seen.push_back(menu(w).state);
    }
    w.engine->input().setKey(leap::Key::Escape, false);
    EXPECT_GE(seen.size(), 5u);
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 4), (std::vector<int>{2, 3, 4, 1}));

    // The key was let go at an arbitrary point of the cycle, so a fade may still be running. Once
    // it settles, the dialog is either open already or opened with one more press, because YES can
    // be tapped only there.
    ASSERT_TRUE(w.stepUntil([&] { return menu(w).state == 1 || menu(w).state == 3; }));
    if (menu(w).state == 1) {
        w.press(leap::Key::Escape);
        ASSERT_TRUE(w.stepUntil([&] { return menu(w).state == 3; }));
    }
    ASSERT_TRUE(w.tap("ExitYesButton"));
    EXPECT_TRUE(w.platform->quitAsked);
}

TEST(MainMenu, TheExitDialogOpensOnNoEveryTime) {
    MenuWorld w;
    ASSERT_TRUE(menuShown(w));
    const leap::Button* no = w.object("ExitNoButton")->getComponent<leap::Button>();
    // The second round is the one that matters: the first closed with the focus on YES, and the
    // next opening must still begin on NO.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        w.press(leap::Key::Escape);
        ASSERT_TRUE(w.stepUntil([&] { return menu(w).state == 3; }));
        EXPECT_EQ(w.engine->ui().focused(), no);
        w.press(leap::Key::NavLeft);  // to YES, then closed without an answer
        EXPECT_EQ(w.engine->ui().focused(), w.object("ExitYesButton")->getComponent<leap::Button>());
        w.press(leap::Key::Escape);
        ASSERT_TRUE(w.stepUntil([&] { return menu(w).state == 1; }));
    }
    w.press(leap::Key::Escape);
    ASSERT_TRUE(w.stepUntil([&] { return menu(w).state == 3; }));
    // With no arrow pressed first, Accept answers NO: the dialog starts to close and no quit is
    // asked for.
    w.press(leap::Key::Accept);
    EXPECT_EQ(menu(w).state, 4);
    EXPECT_FALSE(w.platform->quitAsked);
}

TEST(MainMenu, SoundToggleShowsItsStateAndOnlyTurningOnClicks) {
    MenuWorld w;
    ASSERT_TRUE(menuShown(w));
    const leap::Image* icon = w.image("SoundButton");
    EXPECT_EQ(icon->sprite, "ui_sound_button:on");
    ASSERT_TRUE(w.tap("SoundButton"));
    EXPECT_EQ(icon->sprite, "ui_sound_button:off");
    EXPECT_FALSE(w.gm().IsSoundEnabled);
    // The first tap turns the sound off and must stay silent; the count rises to 1 after the
    // second tap, which turns it on again.
    EXPECT_EQ(w.plays("buttonClicked"), 0);
    ASSERT_TRUE(w.tap("SoundButton"));
    EXPECT_EQ(icon->sprite, "ui_sound_button:on");
    EXPECT_EQ(w.plays("buttonClicked"), 1);
}

TEST(MainMenu, TheRateButtonOpensTheStorePageAndTheWebsiteItsAddress) {
    MenuWorld w;
    ASSERT_TRUE(menuShown(w));
    ASSERT_TRUE(w.tap("RateButton"));
    ASSERT_TRUE(w.tap("WebsiteButton"));
    // The whole list is compared, so the order of the two taps counts and a page opened twice
    // would fail.
    EXPECT_EQ(w.platform->urls,
              (std::vector<std::string>{"market://details?id=com.example.leap", "https://leapling.game"}));
}

TEST(MainMenu, KeyboardAloneReachesLevelOne) {
    MenuWorld w;
    ASSERT_TRUE(menuShown(w));
    EXPECT_EQ(w.engine->ui().focused(), w.object("PlayButton")->getComponent<leap::Button>());
    w.press(leap::Key::Accept);
    ASSERT_TRUE(w.reachScene("0B"));
    // One more step after the scene is reached, before the focus is read. The world has no saved
    // game, so level 1 is the open level that takes the focus.
    w.step();
    EXPECT_EQ(w.engine->ui().focused(), w.object("LevelButton1")->getComponent<leap::Button>());
    w.press(leap::Key::Accept);
    EXPECT_TRUE(w.reachScene("1"));
}

TEST(MainMenu, TheFocusStepsToTheNearestRow) {
    struct Case {
        const char* from;
        leap::Key key;
        const char* to;
    };
    MenuWorld w;
    ASSERT_TRUE(menuShown(w));
    // The moves are not mirror images: down from RateButton gives WebsiteButton, but up from there
    // gives SoundButton. Focus is set by hand for each case, so none depends on where the one
    // before ended.
    for (const Case& c : {Case{"PlayButton", leap::Key::NavDown, "SoundButton"},
                          Case{"SoundButton", leap::Key::NavRight, "RateButton"},
                          Case{"RateButton", leap::Key::NavDown, "WebsiteButton"},
                          Case{"WebsiteButton", leap::Key::NavUp, "SoundButton"},
                          Case{"RateButton", leap::Key::NavUp, "PlayButton"}}) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        w.engine->ui().setFocus(w.object(c.from)->getComponent<leap::Button>());
        w.press(c.key);
        EXPECT_EQ(w.engine->ui().focused(), w.object(c.to)->getComponent<leap::Button>());
    }
}

TEST(LevelSelection, OpensOnTheWorldOfTheHighestUnlockedLevel) {
    struct Case {
        int unlocked;
        const char* page;
    };
    // Each world holds twenty levels, and the cases sit on both sides of each border: 20 is still
    // green, 21 is ice, 40 is ice, 41 is desert. 61, one past the last level, must stay on the
    // desert page.
    for (const Case& c :
         {Case{1, LevelSelectionManager::kViewGreen}, Case{20, LevelSelectionManager::kViewGreen},
          Case{21, LevelSelectionManager::kViewIce}, Case{40, LevelSelectionManager::kViewIce},
          Case{41, LevelSelectionManager::kViewDesert}, Case{61, LevelSelectionManager::kViewDesert}}) {
        SCOPED_TRACE(c.unlocked);
        MenuWorld w({{"levelsUnlocked", c.unlocked}}, "0B");
        w.step();
        EXPECT_TRUE(pages(w).isInState(c.page));
    }
}

TEST(LevelSelection, LocksAndStarsComeFromTheSavedGame) {
    MenuWorld w({{"levelsUnlocked", 24},
                 {"starsLevel_1", 3},
                 {"starsLevel_2", 2},
                 {"starsLevel_3", 1},
                 {"starsLevel_22", 2}},
                "0B");
    w.step();
    struct Case {
        int level;
        const char* star;  // null: locked
    };
    // With 24 levels unlocked, 24 is the last open one and 25 the first locked. Levels 4 and 24
    // are open without saved stars and show the empty row, whereas a locked level hides its star
    // object altogether.
    for (const Case& c : {Case{1, "ui_stars_row:3"}, Case{2, "ui_stars_row:2"}, Case{3, "ui_stars_row:1"},
                          Case{4, "ui_stars_row:0"}, Case{22, "ui_stars_row:2"}, Case{24, "ui_stars_row:0"},
                          Case{25, nullptr}, Case{60, nullptr}}) {
        SCOPED_TRACE(c.level);
        leap::GameObject* button = w.object("LevelButton" + std::to_string(c.level));
        ASSERT_NE(button, nullptr);
        leap::GameObject* star = button->findChild("Star");
        EXPECT_EQ(button->getComponent<leap::Button>()->interactable, c.star != nullptr);
        EXPECT_EQ(star->activeSelf(), c.star != nullptr);
        if (c.star) {
            EXPECT_EQ(star->getComponent<leap::Image>()->sprite, c.star);
        }
    }
}

TEST(LevelSelection, LockedPicturesFrostedInTheIceWorldOnly) {
    MenuWorld w({}, "0B");
    w.step();
    // Without a saved game all levels from 2 on are locked, so the picture depends on the world
    // alone; 20, 21, 40 and 41 test its borders. The first pair is spelled out because it gives
    // the list its element type.
    for (auto [level, sprite] : {std::pair{2, "ui_level_button:locked"},
                                 {20, "ui_level_button:locked"},
                                 {21, "ui_level_button:locked_snow"},
                                 {40, "ui_level_button:locked_snow"},
                                 {41, "ui_level_button:locked"},
                                 {60, "ui_level_button:locked"}}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(w.image("LevelButton" + std::to_string(level))->sprite, sprite);
    }
    EXPECT_EQ(w.image("LevelButton1")->sprite, "ui_level_button:green");
}

TEST(LevelSelection, ArrowsTurnOnePageAtATime) {
    MenuWorld w({}, "0B");
    w.step();
    // The first page has no page before it, so its back arrow is hidden; the last page hides the
    // forward arrow in the same way.
    EXPECT_FALSE(w.object("PreviousPageButton")->activeSelf());
    ASSERT_TRUE(w.tap("NextPageButton"));
    EXPECT_TRUE(pages(w).isInState("LevelSelection_GreenToIce"));
    // The turn has to finish before the next tap, as the animator passes through a state of its
    // own between two pages.
    ASSERT_TRUE(w.stepUntil([&] { return pages(w).isInState(LevelSelectionManager::kViewIce); }));
    ASSERT_TRUE(w.tap("NextPageButton"));
    ASSERT_TRUE(w.stepUntil([&] { return pages(w).isInState(LevelSelectionManager::kViewDesert); }));
    EXPECT_FALSE(w.object("NextPageButton")->activeSelf());
    ASSERT_TRUE(w.tap("PreviousPageButton"));
    EXPECT_TRUE(pages(w).isInState("LevelSelection_DesertToIce"));
    ASSERT_TRUE(w.stepUntil([&] { return pages(w).isInState(LevelSelectionManager::kViewIce); }));
    EXPECT_EQ(w.plays("buttonClicked"), 3);
}

TEST(LevelSelection, AnArrowPressedKeepsTheFocusUntilItLeadsNowhere) {
    struct Case {
        const char* how;
        bool pointer;
    };
    for (const Case& c : {Case{"mouse", true}, Case{"enter", false}}) {
        SCOPED_TRACE(c.how);
        MenuWorld w({}, "0B");
        w.step();
        auto button = [&](const char* name) { return w.object(name)->getComponent<leap::Button>(); };
        if (c.pointer) {
            // The mouse case sends a raw press and release at the arrow's centre within one step,
            // so the focus afterwards comes from the pointer and not from an earlier setFocus.
            const leap::Vec2 at =
                w.object("NextPageButton")->getComponent<leap::UIRect>()->canvasRect().center;
            w.engine->input().pointerDown(1, at);
            w.engine->input().pointerUp(1, at);
            w.step();
        } else {
            w.engine->ui().setFocus(button("NextPageButton"));
            w.press(leap::Key::Accept);
        }
        ASSERT_TRUE(w.stepUntil([&] { return pages(w).isInState(LevelSelectionManager::kViewIce); }));
        ASSERT_EQ(w.engine->ui().focused(), button("NextPageButton"));
        w.press(leap::Key::Accept);  // turns the page again, whichever way the first press came
        ASSERT_TRUE(w.stepUntil([&] { return pages(w).isInState(LevelSelectionManager::kViewDesert); }));
        // The last page: its arrow leads nowhere, the way back takes the focus.
        EXPECT_EQ(w.engine->ui().focused(), button("PreviousPageButton"));
        // Accept now works the back arrow and turns from desert to ice. The focus stays on that
        // arrow, although the forward one leads somewhere again.
        w.press(leap::Key::Accept);
        ASSERT_TRUE(w.stepUntil([&] { return pages(w).isInState(LevelSelectionManager::kViewIce); }));
        EXPECT_EQ(w.engine->ui().focused(), button("PreviousPageButton"));
        // Had the focus slipped to a level button, one of the Accept presses would have started a
        // level and left this scene.
        EXPECT_EQ(w.engine->sceneName(), "0B");
    }
}

TEST(LevelSelection, AnOpenLevelLoadsItsSceneAndALockedOneStays) {
    MenuWorld w({{"levelsUnlocked", 2}}, "0B");
    w.step();
    // The result of this tap is not asserted, as what counts is that the scene is still the same
    // after 60 steps, time enough for a change to show.
    w.tap("LevelButton3");
    w.step(60);
    EXPECT_EQ(w.engine->sceneName(), "0B");
    ASSERT_TRUE(w.tap("LevelButton2"));
    // Both managers are read right after the tap, while "0B" is still loaded and the change is
    // under way.
    EXPECT_EQ(w.find<LevelSelectionManager>()->levelToLoad, "2");
    EXPECT_EQ(w.find<GameMusicManager>()->state, 2);  // the theme fades out
    EXPECT_TRUE(w.reachScene("2"));
}

TEST(LevelSelection, ASceneChangeOnceBegunEndsInItsScene) {
    struct Case {
        const char* first;
        const char* then;
        const char* scene;
    };
    // Three levels are unlocked so that the second tap would have an effect by itself; levels 2
    // and 3 are both open. What was tapped first must decide the scene.
    for (const Case& c :
         {Case{"LevelButton2", "BackButton", "2"}, Case{"LevelButton2", "LevelButton3", "2"},
          Case{"LevelButton2", "NextPageButton", "2"}, Case{"BackButton", "LevelButton2", "0A"},
          Case{"BackButton", "NextPageButton", "0A"}}) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.then);
        MenuWorld w({{"levelsUnlocked", 3}}, "0B");
        w.step();
        ASSERT_TRUE(w.tap(c.first));
        w.step(5);  // the screen fading out
        ASSERT_EQ(w.engine->sceneName(), "0B");
        ASSERT_TRUE(w.tap(c.then));
        // Waits for any scene other than "0B" instead of the expected one, so a wrong target shows
        // up as a mismatch of names and not as a wait that ran out.
        ASSERT_TRUE(w.stepUntil([&] { return w.engine->sceneName() != "0B"; }));
        EXPECT_EQ(w.engine->sceneName(), c.scene);
    }
}

TEST(LevelSelection, EscapeClosesTheDialogsInTurnAndNeverLeaves) {
    MenuWorld w({{"gemsOwned", 3}}, "0B");
    w.step();
    // With no dialog open Escape has nothing to close, and 30 steps later the level selection must
    // still be there.
    w.press(leap::Key::Escape);
    w.step(30);
    EXPECT_EQ(w.engine->sceneName(), "0B");

    ASSERT_TRUE(w.tap("SkinsButton"));
    // For each panel the active flag holds from its opening until its fade-out is over, while the
    // completed flag holds only between the two fades. Escape closes a panel only when it is
    // completed.
    OtherDialogsManager& d = w.dialogs();
    w.press(leap::Key::Escape);  // still fading in
    EXPECT_TRUE(d.isSkinsPanelActive);
    ASSERT_TRUE(w.stepUntil([&] { return d.isSkinsPanelCompleted; }));
    ASSERT_TRUE(w.tap("SkinOption3"));  // too few gems: the gems panel comes up over the skins
    EXPECT_TRUE(d.isGemsPanelActive);
    ASSERT_TRUE(w.stepUntil([&] { return d.isGemsPanelCompleted; }));
    w.press(leap::Key::Escape);
    EXPECT_FALSE(d.isGemsPanelCompleted);
    // A press during this fade-out must not fall through to the skins panel below, which is why
    // that one is still completed. Once the gems panel is no longer active, the next key press
    // closes the skins.
    w.press(leap::Key::Escape);  // the gems panel still fading out
    EXPECT_TRUE(d.isSkinsPanelCompleted);
    ASSERT_TRUE(w.stepUntil([&] { return !d.isGemsPanelActive; }));
    w.press(leap::Key::Back);
    ASSERT_TRUE(w.stepUntil([&] { return !d.isSkinsPanelActive; }));
    EXPECT_FALSE(w.object("SkinsPanel")->activeSelf());
    EXPECT_EQ(w.engine->sceneName(), "0B");
}

TEST(LevelSelection, TheAskRatePanelAnswersAndEscapeHidesIt) {
    MenuWorld w({}, "0B");
    w.step();
    auto& lsm = *w.find<LevelSelectionManager>();
    for (int answer = 0; answer < 3; ++answer) {
        // The panel is put up by hand, object and flag together, since the test is about its
        // answers and not about when it appears. The rounds answer YES, NO and Escape in turn.
        lsm.askRatePanel->setActive(true);
        lsm.askRateDisplaying = true;
        w.step();
        if (answer == 0) {
            ASSERT_TRUE(w.tap("AskRateYesButton"));
        } else if (answer == 1) {
            ASSERT_TRUE(w.tap("AskRateNoButton"));
        } else {
            w.press(leap::Key::Escape);
        }
        EXPECT_FALSE(lsm.askRatePanel->activeSelf());
        EXPECT_FALSE(lsm.askRateDisplaying);
    }
    // Three answers, one page opened: NO and Escape close the panel without going to the store.
    EXPECT_EQ(w.platform->urls, std::vector<std::string>{"market://details?id=com.example.leap"});
}

TEST(LevelFlow, ALevelWithoutAFileReturnsToTheLevelSelectionWithAToast) {
    // Levels read from a folder without level files, so the test holds once every level ships.
    MenuWorld w({{"levelsUnlocked", 60}}, "0B");
    const std::filesystem::path empty = std::filesystem::path(::testing::TempDir()) / "no-levels";
    std::filesystem::create_directories(empty);
    // Must be set before the load below, which looks for the level file there. The load is asked
    // of the engine directly, without a level button.
    w.content.assetDir = empty;
    w.engine->loadSceneNow("59");
    EXPECT_TRUE(w.reachScene("0B"));
    EXPECT_EQ(w.platform->toasts, std::vector<std::string>{"LEVEL 59 IS COMING SOON"});
}

TEST(LevelFlow, ScriptedRunFromThePlainStartIntoLevelOneAndOutByLevels) {
    const std::string script = std::string(LEAP_TEST_DIR) + "/fixtures/menu_round_trip.txt";
    auto run = runLeapling("--headless --frames 800 --trace - --input " + script);
    ASSERT_EQ(run.status, 0) << run.out;
    // "0B" stands twice because the run comes back to it after level 1; scenesOf merges only
    // neighbouring repeats.
    EXPECT_EQ(scenesOf(run.out), (std::vector<std::string>{"0A", "0B", "1", "0B"}));
}

TEST(LevelFlow, KeysAloneTakeAScriptedRunFromThePlainStartIntoLevelOne) {
    const std::string script = std::string(LEAP_TEST_DIR) + "/fixtures/menu_keys_only.txt";
    auto run = runLeapling("--headless --frames 600 --trace - --input " + script);
    ASSERT_EQ(run.status, 0) << run.out;
    // The list ends at "1": unlike the round trip above, this script stays in the level until its
    // frames are used up.
    EXPECT_EQ(scenesOf(run.out), (std::vector<std::string>{"0A", "0B", "1"}));
}

TEST(LevelFlow, NextAfterTheLastShippedLevelReturnsToTheLevelSelectionWithAToastOrEndsTheGame) {
    // The solution of the highest shipped level, then its won panel's NEXT: the level after it
    // has no file yet. A plain run of the solution stops once the won panel is up.
    int last = 0;
    // Counts up to the first gap in the numbering: with files 1 to 12 present, last is 12 and next
    // is 13.
    while (std::filesystem::exists(std::string(LEAP_ASSET_DIR) + "/levels/" + std::to_string(last + 1) +
                                   ".json"))
        ++last;
    ASSERT_GE(last, 1);
    const std::string n = std::to_string(last);
    const std::string next = std::to_string(last + 1);
    const std::string solution = std::string(LEAP_TEST_DIR) + "/solutions/" + n + ".txt";
    // A first run without the extra tap tells how many frames the solution takes, which the second
    // run needs to time its tap.
    const std::vector<leap::Json> won =
        jsonLines(runLeapling("--headless --scene " + n + " --input " + solution).out);
    ASSERT_FALSE(won.empty());
    ASSERT_EQ(won.back()["result"], "won");
    std::ifstream recorded(solution);
    std::stringstream script;
    // The added newline keeps the tap on a line of its own even if the recording does not end with
    // one.
    script << recorded.rdbuf() << "\n";
    // If the solution is won after 500 frames, the tap comes at 530 and the second run lasts 640,
    // leaving 110 frames to try the next level and return.
    const int tap = won.back()["frames"].get<int>() + 30;
    script << tap << " tap NextButton\n";
    // The process id keeps test processes running at the same time from writing to each other's
    // script and trace.
    const auto path =
        std::filesystem::temp_directory_path() / ("leapling-next-" + std::to_string(::getpid()) + ".txt");
    // The unnamed stream closes at the end of this statement, so the script is fully written
    // before the program reads it.
    std::ofstream(path) << script.str();
    const auto trace = path.string() + ".trace";
    // The trace goes to a file here, which leaves run.out to be searched for the toast line.
    auto run = runLeapling("--headless --scene " + n + " --frames " + std::to_string(tap + 110) +
                               " --trace " + trace + " --input " + path.string(),
                           true);
    std::ifstream traced(trace);
    std::stringstream lines;
    lines << traced.rdbuf();
    // Both files are removed before the assertions, so a failing run leaves nothing behind; the
    // trace has been read into memory by then.
    std::filesystem::remove(path);
    std::filesystem::remove(trace);
    ASSERT_EQ(run.status, 0);
    if (last == 60) {
        // The game's last level: NEXT stays on the won panel, which shows that all are finished.
        EXPECT_EQ(scenesOf(lines.str()), (std::vector<std::string>{n}));
        EXPECT_EQ(run.out.find("toast: "), std::string::npos);
        return;
    }
    // The next level's scene does appear in the trace before the return, because the missing file
    // is noticed only after the change to it.
    EXPECT_EQ(scenesOf(lines.str()), (std::vector<std::string>{n, next, "0B"}));
    EXPECT_NE(run.out.find("toast: LEVEL " + next + " IS COMING SOON"), std::string::npos);
}
