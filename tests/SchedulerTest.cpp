/*
 * Checks on which engine frame delayed calls and coroutines fire. The fixture loads a scene with
 * one Timed component, whose log writes "what@frame" entries into a shared journal, so the tests
 * compare exact frames and not wall time. One step is 0.02 s at normal speed, which puts a 0.1 s
 * delay on frame 5.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using Journal = std::vector<std::string>;

namespace {

class Timed : public leap::Behaviour {
public:
    explicit Timed(Journal* j) : m_j(j) {}

    // The by-name invoke in the tests relies on this exposed name, so Awake has to run before it.
    void Awake() override { expose("AddCoin", [this] { log("AddCoin"); }); }

    leap::Routine gameWait(float s) {
        co_await leap::WaitSeconds{s};
        log("game");
        co_await leap::WaitSeconds{s};
        log("game2");
    }
    leap::Routine realWait(float s) {
        co_await leap::WaitRealSeconds{s};
        log("real");
    }
    void log(const std::string& what) {
        m_j->push_back(what + "@" + std::to_string(engine().time().frameCount));
    }

private:
    Journal* m_j;
};

}  // namespace

class Scheduling : public ::testing::Test {
protected:
    void SetUp() override {
        engine.loadSceneNow("t", [&](leap::Scene& s) {
            object = &s.createObject("timed");
            timed = &object->addComponent<Timed>(&journal);
        });
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine.step();
    }
    leap::Engine engine;
    Journal journal;
    leap::GameObject* object = nullptr;
    Timed* timed = nullptr;
};

TEST_F(Scheduling, DeferredCallsByNameRunAfterTheirGameSeconds) {
    timed->invoke("AddCoin", 0.1f);  // frame 0 at t = 0: due on frame 5
    timed->invoke([this] { timed->log("later"); }, 0.2f);
    run(12);
    EXPECT_EQ(journal, (Journal{"AddCoin@5", "later@10"}));
}

// The second half starts at frame 6, so a call that wrongly survived would show up as AddCoin@11,
// well inside the last ten steps.
TEST_F(Scheduling, DeferredCallsSurviveDeactivationButNotCancelOrDestruction) {
    timed->invoke("AddCoin", 0.1f);
    object->setActive(false);
    run(6);
    EXPECT_EQ(journal, (Journal{"AddCoin@5"}));
    timed->invoke("AddCoin", 0.1f);
    timed->cancelInvoke();
    timed->invoke("AddCoin", 0.1f);
    engine.scene().destroy(*object);
    run(10);
    EXPECT_EQ(journal, (Journal{"AddCoin@5"}));
}

TEST_F(Scheduling, GameTimeRoutinesStopWithTheClockRealTimeOnesDoNot) {
    engine.time().timeScale = 0.0f;  // a paused clock
    timed->startRoutine(timed->gameWait(0.3f));
    timed->startRoutine(timed->realWait(0.3f));
    run(20);
    EXPECT_EQ(journal, (Journal{"real@15"}));
    // The game wait made no progress during the 20 paused frames. Its full 0.3 s, 15 steps, runs
    // from here: 35, then 50.
    engine.time().timeScale = 1.0f;
    run(40);
    EXPECT_EQ(journal, (Journal{"real@15", "game@35", "game2@50"}));
}

TEST_F(Scheduling, RoutinesStopWhenTheObjectIsDeactivated) {
    timed->startRoutine(timed->gameWait(0.1f));
    run(2);
    // Switching the object back on does not revive the routine: a count of 0 shows it is gone, not
    // merely suspended.
    object->setActive(false);
    object->setActive(true);
    run(20);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(engine.scheduler().routineCount(), 0u);
}
