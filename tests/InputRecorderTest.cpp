#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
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
