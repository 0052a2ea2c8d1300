#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <variant>

#include "RunLeapling.h"
#include "app/InputRecorder.h"
#include "app/InputScript.h"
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
