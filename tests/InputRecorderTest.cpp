#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <variant>

#include "RunLeapling.h"
#include "app/InputRecorder.h"
#include "app/InputScript.h"
#include "app/Runner.h"
#include "content/report/RunReport.h"
#include "platform/Engine.h"
#include "platform/UI.h"

namespace {

// A scene with one on-screen button, the engine stepped frame by frame as the runner does.
struct RecordedEngine {
    RecordedEngine() : recorder(out, engine.log()) {
        engine.loadSceneNow("t", [&](leap::Scene& s) {
            auto& canvas = s.createObject("Canvas");
            canvas.addComponent<leap::Canvas>();
            canvas.addComponent<leap::UIRect>().stretch = true;
            auto& o = s.createObject("JumpButton", &canvas);
            auto& rect = o.addComponent<leap::UIRect>();
            rect.anchor = {0, 0};
            rect.position = {100, 100};
            rect.size = {120, 120};
            button = &o.addComponent<leap::Button>();
        });
        engine.input().setListener(&recorder);
    }
    ~RecordedEngine() { engine.input().setListener(nullptr); }
    void step() {
        engine.step();
        recorder.setFrame(++frame);
    }

    leap::Engine engine;
    std::ostringstream out;
    InputRecorder recorder;
    leap::Button* button = nullptr;
    std::uint64_t frame = 0;
};

// The game from the main menu, headless, with a trace line of every frame kept in memory.
struct TracedGame {
    TracedGame() {
        RunOptions o;
        o.headless = true;
        o.scene = "0A";
        ok = prepareHeadless(o, session) == 0;
        if (!ok) return;
        engine().log().setSink([](leap::LogLevel, std::string_view) {});
        engine().setFrameEndHook([this] {
            leap::OrderedJson line;
            line["frame"] = engine().time().frameCount;
            line["scene"] = engine().sceneName();
            line["quit"] = engine().quitRequested();
            addTraceFields(engine(), line);
            trace.push_back(line.dump());
        });
    }
    leap::Engine& engine() { return *session.engine; }
    leap::Button* button(const char* name) {
        leap::GameObject* o = engine().scene().find(name);
        return o ? o->getComponent<leap::Button>() : nullptr;
    }
    leap::Vec2 at(const char* name) { return button(name)->gameObject().getComponent<leap::UIRect>()->canvasRect().center; }

    GameSession session;
    bool ok = false;
    std::vector<std::string> trace;
};

}  // namespace

TEST(InputRecorder, WritesEachInputInTheFrameItActsIn) {
    RecordedEngine r;
    r.engine.input().setKey(leap::Key::Right, true);
    r.step();
    // A key tapped between two frames: down and up both act in the next one.
    r.engine.input().setKey(leap::Key::Up, true);
    r.engine.input().setKey(leap::Key::Up, false);
    r.engine.input().setKey(leap::Key::Right, true);  // no change, nothing written
    r.step();
    r.engine.input().pointerDown(3, {100, 100});
    r.step();
    r.engine.input().pointerUp(3, {100, 100});
    r.engine.applicationPause(true);
    r.engine.applicationPause(false);
    r.engine.input().setKey(leap::Key::Shoot, true);
    r.step();
    EXPECT_EQ(r.out.str(),
              "0 down right\n"
              "1 down up\n"
              "1 up up\n"
              "2 press JumpButton\n"
              "3 pause\n"
              "3 resume\n"
              "3 down shoot\n"
              "3 release JumpButton\n");
    // What it writes is a script the game reads.
    auto parsed = parseInputScript(r.out.str(), "recording");
    ASSERT_TRUE(std::holds_alternative<std::vector<InputEvent>>(parsed))
        << std::get<InputScriptError>(parsed).message;
    EXPECT_EQ(std::get<std::vector<InputEvent>>(parsed).size(), 8u);
}

TEST(InputRecorder, EndsItsScriptAtTheRunsLastFrame) {
    // Keys held to the end carry the run past its last change: the closing line says where
    // it stopped, and changes nothing when played.
    struct Case {
        bool holdRight;
        const char* ending;
    };
    const Case cases[] = {{true, "# the run ends at frame 4\n4 down right\n"},
                          {false, "# the run ends at frame 4\n4 up right\n"}};
    for (const Case& c : cases) {
        RecordedEngine r;
        r.engine.input().setKey(leap::Key::Up, true);
        r.step();
        r.engine.input().setKey(leap::Key::Up, false);
        r.engine.input().setKey(leap::Key::Right, c.holdRight);
        for (int f = 0; f < 4; ++f) r.step();
        r.recorder.finish(r.engine.input());
        const std::string text = r.out.str();
        ASSERT_GE(text.size(), std::strlen(c.ending)) << text;
        EXPECT_EQ(text.substr(text.size() - std::strlen(c.ending)), c.ending) << text;
    }
}

TEST(InputRecorder, ARecordedRunReplaysToTheSameTrace) {
    // Fresh saved games for both runs, in a folder of its own: the gems a won level pays show
    // in the trace, and other checkouts' runs share the temporary folder.
    std::string pattern = ::testing::TempDir() + "leapling-record-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    const std::string recording = (dir / "recorded-2.txt").string();
    const std::string level = " --headless --scene 2 --trace - --data-dir " + dir.string();
    auto played = runLeapling(
        level + "/a --input " + std::string(LEAP_TEST_DIR) + "/solutions/2.txt --record " + recording, false);
    ASSERT_EQ(played.status, 0) << played.out;
    auto replayed = runLeapling(level + "/b --input " + recording, false);
    ASSERT_EQ(replayed.status, 0) << replayed.out;
    EXPECT_EQ(played.out, replayed.out);
    EXPECT_NE(played.out.find("\"result\":\"won\""), std::string::npos);

    auto unwritable =
        runLeapling("--headless --scene 1 --frames 1 --record " + (dir / "no/such/dir/r.txt").string(), true);
    EXPECT_EQ(unwritable.status, 2);
    EXPECT_NE(unwritable.out.find("cannot write recording"), std::string::npos) << unwritable.out;
    std::filesystem::remove_all(dir);
}

// Two changes of one key in a frame: the key stands as the last one left it, and the frame
// sees a press or a release only against how the frame before left it.
TEST(InputScriptPlay, TheLastEventOfAFrameWins) {
    struct Case {
        const char* script;
        bool held, pressed, released;
    } cases[] = {
        {"0 down right\n1 up right\n1 down right\n", true, false, false},
        {"0 down right\n1 down right\n1 up right\n", false, false, true},
        {"1 up right\n1 down right\n", true, true, false},
        {"1 down right\n1 up right\n", false, false, false},
        {"0 down right\n1 up right\n1 down right\n1 up right\n", false, false, true},
    };
    for (const Case& c : cases) {
        auto parsed = parseInputScript(c.script, "s.txt");
        ASSERT_TRUE(std::holds_alternative<std::vector<InputEvent>>(parsed)) << c.script;
        leap::Engine engine;
        engine.loadSceneNow("t", [](leap::Scene&) {});
        InputPlayer player(std::get<std::vector<InputEvent>>(std::move(parsed)));
        player.apply(engine, 0);
        engine.step();
        player.apply(engine, 1);
        const leap::Input& in = engine.input();
        EXPECT_EQ(in.getKey(leap::Key::Right), c.held) << c.script;
        EXPECT_EQ(in.getKeyDown(leap::Key::Right), c.pressed) << c.script;
        EXPECT_EQ(in.getKeyUp(leap::Key::Right), c.released) << c.script;
    }
}

// Menus played with a mouse, recorded and replayed: buttons slid off, and buttons held while
// the game hides them, let go without a click in the replay as they did in play.
TEST(InputRecorder, MenuPathsPlayedByPointerReplayToTheSameTrace) {
    TracedGame live;
    ASSERT_TRUE(live.ok);
    std::ostringstream recording;
    InputRecorder recorder(recording, live.engine().log());
    live.engine().input().setListener(&recorder);
    std::uint64_t frame = 0;
    auto step = [&](int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            live.engine().step();
            recorder.setFrame(++frame);
        }
    };
    auto stepUntil = [&](auto&& ready) {
        for (int i = 0; i < 1500 && !ready(); ++i) step();
        return ready();
    };
    auto active = [&](const char* name) { return [&live, name] { return live.button(name) != nullptr; }; };
    leap::Input& in = live.engine().input();
    auto click = [&](const char* name) {
        in.pointerDown(0, live.at(name));
        step();
        in.pointerUp(0, live.at(name));
        step();
    };
    auto key = [&](leap::Key k) {
        in.setKey(k, true);
        step();
        in.setKey(k, false);
        step();
    };
    // Held down while escape closes what it is on, then let go where it was.
    auto holdWhileEscapeHides = [&](const char* name) {
        const leap::Vec2 where = live.at(name);
        in.pointerDown(0, where);
        step();
        key(leap::Key::Escape);
        const bool hidden = stepUntil([&] { return live.button(name) == nullptr; });
        in.pointerUp(0, where);
        step();
        return hidden;
    };
    const leap::Vec2 empty{640, 600};

    ASSERT_TRUE(stepUntil(active("SplashContinueButton"))) << "frame " << frame;
    click("SplashContinueButton");
    step(150);
    // The exit dialog: down on NO, over YES, off into empty space, up: nothing is pressed.
    key(leap::Key::Escape);
    ASSERT_TRUE(stepUntil(active("ExitYesButton"))) << "frame " << frame;
    step(50);
    ASSERT_EQ(live.engine().ui().hitTest(live.engine().scene(), empty), nullptr);
    in.pointerDown(0, live.at("ExitNoButton"));
    step();
    in.pointerMove(0, live.at("ExitYesButton"));
    step();
    in.pointerMove(0, empty);
    step();
    in.pointerUp(0, empty);
    step();
    // YES held while escape closes the dialog.
    ASSERT_TRUE(holdWhileEscapeHides("ExitYesButton")) << "frame " << frame;
    step(20);
    ASSERT_FALSE(live.engine().quitRequested());

    // Into level 1; paused, the menu button held while escape resumes the level.
    ASSERT_TRUE(stepUntil(active("PlayButton"))) << "frame " << frame;
    click("PlayButton");
    ASSERT_TRUE(stepUntil([&] { return live.engine().sceneName() == "0B" && live.button("LevelButton1"); })) << "frame " << frame;
    step(30);
    click("LevelButton1");
    ASSERT_TRUE(stepUntil([&] { return live.engine().sceneName() == "1" && live.button("PauseButton"); })) << "frame " << frame;
    step(150);
    click("PauseButton");
    ASSERT_TRUE(stepUntil(active("PausedMenuButton"))) << "frame " << frame;
    step(50);
    ASSERT_TRUE(holdWhileEscapeHides("PausedMenuButton")) << "frame " << frame;
    step(100);
    live.engine().input().setListener(nullptr);
    ASSERT_EQ(live.engine().sceneName(), "1");

    auto script = parseInputScript(recording.str(), "recording");
    ASSERT_TRUE(std::holds_alternative<std::vector<InputEvent>>(script))
        << std::get<InputScriptError>(script).message;
    TracedGame replay;
    ASSERT_TRUE(replay.ok);
    InputPlayer player(std::get<std::vector<InputEvent>>(std::move(script)));
    for (std::uint64_t f = 0; f < frame; ++f) {
        player.apply(replay.engine(), f);
        replay.engine().step();
    }
    ASSERT_EQ(replay.trace.size(), live.trace.size());
    for (std::size_t i = 0; i < live.trace.size(); ++i)
        ASSERT_EQ(replay.trace[i], live.trace[i]) << "frame " << i << "\n" << recording.str();
}

// A recording keeps the seed of its run: replayed without --seed it plays the same (the
// octopus picks its heights at random), and --seed still says otherwise.
TEST(InputRecorder, ARecordingReplaysWithTheSeedOfItsRun) {
    std::string pattern = ::testing::TempDir() + "leapling-seed-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    const std::string recording = (dir / "r.txt").string();
    const std::string run = "--headless --level-file " + std::string(LEAP_TEST_DIR) +
                            "/fixtures/enemy_parade.json --frames 600 --trace - --trace-objects --input ";
    const std::string script = (dir / "in.txt").string();
    std::ofstream(script) << "30 down right\n90 up right\n";
    auto played = runLeapling(run + script + " --seed 2 --record " + recording);
    ASSERT_EQ(played.status, 0);
    auto replayed = runLeapling(run + recording);
    EXPECT_EQ(replayed.out, played.out);
    auto otherSeed = runLeapling(run + recording + " --seed 3");
    EXPECT_NE(otherSeed.out, played.out);
    std::filesystem::remove_all(dir);
}
