/*
 * Follows the player's options from storage to effect: saving and loading through a
 * PreferenceStore, correcting bad values, rebinding buttons, the gain of each audio group, and the
 * options dialog with its touch layout editor. Some tests call the classes directly, others step a
 * MenuWorld or SilentEngine inside the test, and two run the game as a process of its own on a
 * prepared data directory. What the dialog changes is checked in the stored options and again
 * where it takes effect, in the input bindings or in the next scene's buttons.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "MenuWorld.h"
#include "RunLeapling.h"
#include "TestEngine.h"
#include "content/screens/ThumbLayout.h"
#include "core/GameOptions.h"
#include "core/OptionsManager.h"
#include "level/TouchControlsLayout.h"
#include "menus/MainMenuManager.h"
#include "menus/OptionsPanel.h"
#include "platform/PreferenceStore.h"
#include "platform/TextFile.h"

namespace fs = std::filesystem;
using leap::Key;
using leap::KeyBindings;

namespace {

const fs::path kSolutions = fs::path(LEAP_TEST_DIR) / "solutions";

// A directory of its own for each instance, removed with its contents at the end of the scope.
// mkdtemp writes the unique name over the X's in place, hence the mutable string.
struct TempDir {
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "leap-options-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path); }
    fs::path path;
};

// Creates missing parent directories first. The stream is a temporary, so the file is flushed and
// closed when the statement ends and can be read by the next one.
void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A file that yields no text reads as an empty string, so a caller that needs the content has to
// check for that.
std::string readText(const fs::path& file) {
    return leap::TextFile::read(file, 1 << 20).text.value_or("");
}

// Steps until the main menu is in state 1, tapping the splash screen away if that comes first.
// Returns false when a wait runs out, so callers assert on it before they tap anything.
bool menuShown(MenuWorld& w) {
    auto splash = [&] { return w.engine->scene().find("SplashContinueButton") != nullptr; };
    if (!w.stepUntil([&] { return w.find<MainMenuManager>()->state == 1 || splash(); }, 500)) return false;
    if (splash()) w.tap("SplashContinueButton");
    return w.stepUntil([&] { return w.find<MainMenuManager>()->state == 1; });
}

}  // namespace

TEST(Options, StoredInAFileOfTheirOwnAndReadBack) {
    TempDir dir;
    GameOptions o;
    o.musicVolume = 30;
    o.effectsVolume = 0;
    o.touchSize = 2;
    o.touchOpacity = 60;
    o.showTimer = true;
    o.showGhost = false;
    o.fullScreen = true;
    ASSERT_TRUE(rebindAction(o.bindings, BoundAction::Jump, false, "K").done);
    {
        // This store is gone before the next one opens the same path, so the values compared below
        // come from the file and not from memory.
        leap::PreferenceStore store(dir.path / GameOptions::kOptionsFile, nullptr);
        o.save(store);
    }
    leap::Log log;
    leap::PreferenceStore store(dir.path / GameOptions::kOptionsFile, &log);
    const GameOptions back = GameOptions::load(store, log);
    EXPECT_EQ(back.musicVolume, 30);
    EXPECT_EQ(back.effectsVolume, 0);
    EXPECT_EQ(back.touchSize, 2);
    EXPECT_EQ(back.touchOpacity, 60);
    EXPECT_TRUE(back.showTimer);
    EXPECT_FALSE(back.showGhost);
    EXPECT_TRUE(back.fullScreen);
    EXPECT_EQ(back.bindings, o.bindings);
    EXPECT_EQ(boundButtonsText(back.bindings, BoundAction::Jump, false), "K");
}

TEST(Options, ValuesOutOfRangeAndBadBindingsAreBroughtBackWithALogLine) {
    // The member pointer lets one loop check a different field for each key.
    struct Case {
        const char* key;
        int stored;
        int GameOptions::*field;
        int expected;
    };
    // Each value goes to the nearest end of its range: 140 comes down to 100, -5 comes up to 0,
    // size 7 becomes 2, and opacity 0 becomes the least one allowed.
    const Case cases[] = {
        {"musicVolume", 140, &GameOptions::musicVolume, 100},
        {"effectsVolume", -5, &GameOptions::effectsVolume, 0},
        {"touchSize", 7, &GameOptions::touchSize, 2},
        {"touchOpacity", 0, &GameOptions::touchOpacity, GameOptions::kMinTouchOpacity},
    };
    for (const Case& c : cases) {
        leap::PreferenceStore store;
        store.setInt(c.key, c.stored);
        leap::LogCapture capture;
        leap::Log log;
        log.setSink(capture.sink());
        EXPECT_EQ(GameOptions::load(store, log).*c.field, c.expected) << c.key;
        // Exactly one line: the corrected key is reported once, and the options absent from the
        // store are filled in without a word.
        ASSERT_EQ(capture.lines.size(), 1u) << c.key;
        EXPECT_NE(capture.lines[0].second.find(c.key), std::string::npos);
    }
    // Four ways to miss the expected form: no equals sign, jump before the slash, no button name,
    // and no slash. Each ends in the complete desktop defaults and a single log line.
    for (const char* bad : {"Up", "Up=jump/-", "=up/-", "Up=up"}) {
        leap::PreferenceStore store;
        store.setString("bindings", bad);
        leap::LogCapture capture;
        leap::Log log;
        log.setSink(capture.sink());
        EXPECT_EQ(GameOptions::load(store, log).bindings, KeyBindings::desktopDefaults()) << bad;
        EXPECT_EQ(capture.lines.size(), 1u) << bad;
    }
}

// A damaged options file is moved aside and reported, as the saved game is, and the game
// starts with the standard options; the saved game is not touched.
TEST(Options, ADamagedFileIsMovedAsideAndTheGamePlaysOn) {
    TempDir dir;
    // Valid JSON up to the point where it breaks off, before the value of musicVolume.
    writeText(dir.path / "options.json", "{\"format\": 1, \"ints\": {\"musicVolume\": ");
    LeaplingRun run = runLeapling("--headless --frames 3 --data-dir " + dir.path.string(), true);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(fs::exists(dir.path / "options.json.damaged-1"));
    EXPECT_NE(run.out.find("options.json is damaged"), std::string::npos) << run.out;
    // The two files are handled apart: damage to the options must not set the saved game aside.
    EXPECT_FALSE(fs::exists(dir.path / "prefs.json.damaged-1"));
}

// Killed at any moment of its save, the file holds the old options or the new ones, whole.
TEST(Options, TheFileSurvivesAKillDuringItsWrite) {
    TempDir dir;
    // One file serves all attempts, so each child starts from whatever the kill before it left
    // behind.
    const fs::path file = dir.path / GameOptions::kOptionsFile;
    // The delay before the kill grows by 150 microseconds each time, from 0 to 3450, so that the
    // kills fall at different points of the save.
    for (int attempt = 0; attempt < 24; ++attempt) {
        // The child sends one byte through this pipe after its first save. Without it an early
        // kill could come before there is any file to check.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            leap::PreferenceStore store(file, nullptr);
            leap::Log quiet;
            GameOptions o = GameOptions::load(store, quiet);
            bool told = false;
            // Has no exit: the child must not return into the test runner, and since SIGKILL runs
            // no destructors it cannot remove the parent's TempDir either. The volume alternates
            // 80, 20, 80, so old and new contents can be told apart.
            for (int i = 0;; ++i) {
                o.musicVolume = (i % 2) ? 20 : 80;
                o.save(store);
                if (!told) {
                    told = ::write(ready[1], "x", 1) == 1;
                }
            }
        }
        ::close(ready[1]);
        char c;
        // Blocks until the first save is done. The parent has closed its own write end, so a child
        // that died early gives end of file and a failed assertion instead of a hang.
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(attempt * 150));
        ::kill(child, SIGKILL);
        // Reaping the child makes sure it is gone, and can write no more, before the file is
        // opened.
        int status = 0;
        ::waitpid(child, &status, 0);

        leap::LogCapture capture;
        leap::Log log;
        log.setSink(capture.sink());
        leap::PreferenceStore store(file, &log);
        EXPECT_FALSE(store.movedAside()) << "attempt " << attempt;
        const int music = GameOptions::load(store, log).musicVolume;
        EXPECT_TRUE(music == 20 || music == 80) << "attempt " << attempt << ": " << music;
        // The message is evaluated only when the expectation fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(capture.lines.empty()) << capture.lines.front().second;
    }
}

TEST(Options, VolumesAreAFinalGainOnTheirOwnGroup) {
    struct Case {
        leap::AudioGroup player;
        float effectsGain, musicGain;
        float expected;  // the one-shot's volume at the output: 0.5 x 0.8 x the group's gain
    };
    // The second row gives 0.5 x 0.8 x 0.5 = 0.2 and the last 0.5 x 0.8 x 0.25 = 0.1. In the third
    // the music gain is 0 and the effect still sounds at 0.4, so one group's gain does not leak
    // into the other.
    const Case cases[] = {
        {leap::AudioGroup::Effects, 1.0f, 1.0f, 0.4f},
        {leap::AudioGroup::Effects, 0.5f, 1.0f, 0.2f},
        {leap::AudioGroup::Effects, 1.0f, 0.0f, 0.4f},
        {leap::AudioGroup::Music, 0.5f, 0.25f, 0.1f},
    };
    for (const Case& c : cases) {
        SilentEngine world;
        auto& player = world.engine->scene().createObject("Speaker").addComponent<leap::AudioPlayer>();
        player.group = c.player;
        player.setVolume(0.5f);
        // Started before the gains are set, so the first check shows that a change reaches a sound
        // already playing.
        player.playOneShot("coin", 0.8f);
        world.engine->setAudioGain(leap::AudioGroup::Effects, c.effectsGain);
        world.engine->setAudioGain(leap::AudioGroup::Music, c.musicGain);
        EXPECT_FLOAT_EQ(world.audio->events().back().volume, c.expected);
        // A sound started after the change gets the gain too; a mute still silences it.
        player.playOneShot("coin", 0.8f);
        EXPECT_FLOAT_EQ(world.audio->events().back().volume, c.expected);
        player.setMute(true);
        EXPECT_EQ(world.audio->events().back().volume, 0.0f);
    }
}

TEST(Options, RebindingMovesTheActionAndResolvesConflicts) {
    struct Case {
        BoundAction action;
        bool pad;
        const char* button;
        bool done;
        std::optional<BoundAction> displaced;
        const char* actionText;     // the action's buttons afterwards
        const char* displacedText;  // the displaced action's, if any
    };
    // The first four succeed. X is taken from Shoot, which keeps CTRL / SPACE, and PadA from Jump,
    // which keeps D-UP. The last four are refused and leave the action's buttons as they were:
    // Down and Return cannot be taken for these actions, a keyboard key does not fit the pad, and
    // a pad button does not fit the keyboard.
    const Case cases[] = {
        {BoundAction::Jump, false, "K", true, std::nullopt, "K", ""},
        {BoundAction::Jump, false, "X", true, BoundAction::Shoot, "X", "CTRL / SPACE"},
        {BoundAction::Pause, true, "PadA", true, BoundAction::Jump, "A", "D-UP"},
        {BoundAction::Right, false, "A", true, BoundAction::Left, "A", "LEFT"},
        {BoundAction::Left, false, "Down", false, std::nullopt, "A / LEFT", ""},
        {BoundAction::Jump, false, "Return", false, std::nullopt, "UP / W", ""},
        {BoundAction::Jump, true, "K", false, std::nullopt, "A / D-UP", ""},
        {BoundAction::Shoot, false, "PadY", false, std::nullopt, "CTRL / SPACE / X", ""},
    };
    for (const Case& c : cases) {
        KeyBindings b = KeyBindings::desktopDefaults();
        const RebindResult r = rebindAction(b, c.action, c.pad, c.button);
        SCOPED_TRACE(c.button);
        EXPECT_EQ(r.done, c.done);
        // A refusal carries a text and a success carries none, so the two fields must agree.
        EXPECT_EQ(r.refused.empty(), c.done);
        EXPECT_EQ(r.displaced, c.displaced);
        EXPECT_EQ(boundButtonsText(b, c.action, c.pad), c.actionText);
        if (c.displaced) EXPECT_EQ(boundButtonsText(b, *c.displaced, c.pad), c.displacedText);
    }
    // An action left with nothing takes the old button of the one that took its last.
    KeyBindings b = KeyBindings::desktopDefaults();
    ASSERT_TRUE(rebindAction(b, BoundAction::Right, false, "K").done);
    // Right holds only K by now and Left holds A and LEFT. Left takes K, Right would be left empty
    // and so receives A, and LEFT ends up with no role at all.
    const RebindResult r = rebindAction(b, BoundAction::Left, false, "K");
    EXPECT_EQ(r.displaced, BoundAction::Right);
    EXPECT_EQ(boundButtonsText(b, BoundAction::Left, false), "K");
    EXPECT_EQ(boundButtonsText(b, BoundAction::Right, false), "A");
    // The rebound key moves the focus as the one it replaced did; the old one is free.
    ASSERT_NE(b.roleOf("K"), nullptr);
    EXPECT_EQ(b.roleOf("K")->menu, Key::NavLeft);
    EXPECT_EQ(b.roleOf("Left"), nullptr);
    EXPECT_EQ(b.roleOf("A")->play, Key::Right);
}

// Level 1's solution with its jumps on K: it wins once jump is rebound to K, and not with the
// standard keys, where K does nothing.
TEST(Options, AReboundJumpKeyWinsLevelOne) {
    const std::string solution = readText(kSolutions / "1.txt");
    ASSERT_FALSE(solution.empty());
    // Rewrites presses and releases alike, so " down up" becomes " down key:K" and " up up"
    // becomes " up key:K"; a release left on the old key would leave K held. The word boundary
    // spares longer words that begin with up.
    const std::string onK = std::regex_replace(solution, std::regex(" (down|up) up\\b"), " $1 key:K");
    // Guards against a pattern that matches nothing, which would leave the solution on the
    // standard keys.
    ASSERT_NE(onK, solution);
    for (bool rebound : {true, false}) {
        TempDir dir;
        writeText(dir.path / "k.txt", onK);
        // Without this file the game starts with its standard bindings, which is the losing half
        // of the test.
        if (rebound) {
            GameOptions o;
            ASSERT_TRUE(rebindAction(o.bindings, BoundAction::Jump, false, "K").done);
            leap::PreferenceStore store(dir.path / "data" / GameOptions::kOptionsFile, nullptr);
            o.save(store);
        }
        LeaplingRun run = runLeapling("--headless --scene 1 --input " + (dir.path / "k.txt").string() +
                                      " --data-dir " + (dir.path / "data").string());
        auto lines = jsonLines(run.out);
        ASSERT_FALSE(lines.empty());
        // Compares in both directions: the last line must say won with the rebinding and must not
        // say it without.
        EXPECT_EQ(lines.back()["result"] == "won", rebound) << lines.back().dump();
    }
}

// The dialog from the main menu: a rebinding by "press a key", and escape closing the dialog
// without opening the exit dialog beneath.
TEST(Options, TheMenuDialogCapturesAKeyAndEscapeClosesItFirst) {
    MenuWorld w;
    ASSERT_TRUE(menuShown(w));
    ASSERT_TRUE(w.tap("OptionsButton"));
    w.step();
    auto* panel = w.find<OptionsPanel>();
    ASSERT_TRUE(panel->isOpen());
    ASSERT_TRUE(w.tap("KeyJumpButton"));
    EXPECT_TRUE(w.engine->input().capturing());
    w.step();
    // Stands in for the key press the dialog is waiting for. The step after it lets the panel take
    // the button and end the capture.
    w.engine->input().captureButton("K");
    w.step();
    EXPECT_FALSE(w.engine->input().capturing());
    EXPECT_EQ(boundButtonsText(w.engine->input().bindings(), BoundAction::Jump, false), "K");
    // The live bindings and the options that get stored are separate copies, and the rebinding has
    // to reach both.
    EXPECT_EQ(w.find<OptionsManager>()->options.bindings, w.engine->input().bindings());

    // One press, held for 20 more steps, may close only the options dialog. Were it passed on to
    // the menu beneath, the state would leave 1.
    w.engine->input().setKey(Key::Escape, true);
    w.step(20);  // held past the exit dialog's fade
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(w.find<MainMenuManager>()->state, 1);
    w.engine->input().setKey(Key::Escape, false);
    w.step();
    // A fresh press, after the release, does open the exit dialog, which is state 2.
    w.press(Key::Escape);
    EXPECT_EQ(w.find<MainMenuManager>()->state, 2);
}

// The layout edit: a thumb dragged by a finger stays clear of the HUD's band; once stored the
// level's thumbs stand there, in the size and opacity chosen.
TEST(Options, TouchButtonsAreMovedResizedAndFadedAsChosen) {
    MenuWorld w;
    ASSERT_TRUE(menuShown(w));
    ASSERT_TRUE(w.tap("OptionsButton"));
    w.step();
    ASSERT_TRUE(w.tap("TouchSizeButton"));  // standard to large
    ASSERT_TRUE(w.tap("TouchOpacityButton"));  // 100% comes round to the least
    ASSERT_TRUE(w.tap("TouchLayoutButton"));
    w.step();
    auto* jump = w.object("EditJumpButton")->getComponent<leap::UIRect>();
    const leap::Vec2 from = jump->canvasRect().center;
    // Takes one step per point, so the editor sees each move in a frame of its own, and lifts the
    // finger at the last point. The path needs at least one point.
    auto drag = [&](std::vector<leap::Vec2> path) {
        w.engine->input().pointerDown(7, path.front());
        w.step();
        for (std::size_t i = 1; i < path.size(); ++i) {
            w.engine->input().pointerMove(7, path[i]);
            w.step();
        }
        w.engine->input().pointerUp(7, path.back());
        w.step();
    };
    // The points are absolute, not added up: the thumb ends 200 to the left of its start and 80
    // above it.
    drag({from, from + leap::Vec2{-100, 40}, from + leap::Vec2{-200, 80}});
    EXPECT_FLOAT_EQ(jump->canvasRect().center.x, from.x - 200);
    EXPECT_FLOAT_EQ(jump->canvasRect().center.y, from.y + 80);
    // Up into the HUD: it stops at the band's edge.
    const leap::Vec2 now = jump->canvasRect().center;
    // A move of 600 would carry the thumb past the band, so its top edge is held at 720 minus the
    // band's height.
    drag({now, now + leap::Vec2{0, 600}});
    EXPECT_FLOAT_EQ(jump->canvasRect().max().y, 720.0f - kHudBand);
    // A copy, because it is compared after the menu scene and this thumb have been replaced by
    // level 1.
    const leap::Vec2 placed = jump->position;
    ASSERT_TRUE(w.tap("TouchLayoutDoneButton"));
    w.step();
    EXPECT_TRUE(w.find<OptionsPanel>()->isOpen());
    // Still read after level 1 has loaded, so the test relies on the OptionsManager outliving the
    // menu scene.
    const GameOptions& o = w.find<OptionsManager>()->options;
    ASSERT_EQ(o.touchLayout.count("JumpButton"), 1u);
    // Only a thumb that was moved is stored; the others keep their standard place from kThumbs.
    EXPECT_EQ(o.touchLayout.count("LeftButton"), 0u);

    w.engine->loadSceneNow("1");
    w.step();
    auto* hudJump = w.object("JumpButton")->getComponent<leap::UIRect>();
    auto* hudLeft = w.object("LeftButton");
    EXPECT_EQ(hudJump->position.x, placed.x);
    EXPECT_EQ(hudJump->position.y, placed.y);
    EXPECT_FLOAT_EQ(hudJump->size.x, kThumbSize.x * o.touchScale());
    EXPECT_GT(o.touchScale(), 1.0f);
    // Checked on the thumb that was not moved: the opacity, a percentage turned into an alpha,
    // applies to it as well.
    EXPECT_FLOAT_EQ(hudLeft->getComponent<leap::Image>()->color.a, GameOptions::kMinTouchOpacity / 100.0f);
    EXPECT_EQ(hudLeft->getComponent<leap::UIRect>()->position.x, kThumbs[0].position.x);
}
