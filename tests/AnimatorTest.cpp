#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "platform/Animator.h"
#include "platform/SpriteRenderer.h"

using Journal = std::vector<std::string>;

namespace {

class Listener : public leap::Behaviour {
public:
    explicit Listener(Journal* j) : m_j(j) {}
    void Awake() override {
        expose("Bump", [this] { note("Bump"); });
        expose("FadeOoutComplete", [this] { note("FadeOoutComplete"); });
    }
    void note(const std::string& what) { m_j->push_back(what + "@" + std::to_string(engine().time().frameCount)); }

private:
    Journal* m_j;
};

std::shared_ptr<leap::AnimatorController> blockController() {
    auto c = std::make_shared<leap::AnimatorController>();
    int isJump = c->addBool("isJump");
    leap::AnimationClip idle;
    idle.frames = {"block:0"};
    c->addState("Idle", idle);
    leap::AnimationClip bump;
    bump.frames = {"block:1", "block:2", "block:3", "block:4", "block:5"};
    bump.frameRate = 25.0f;  // 0.2 s
    bump.loop = false;
    bump.events = {{0.1f, "Bump"}, {0.2f, "FadeOoutComplete"}};
    c->addState("Bump", bump);
    c->addTransition("Idle", "Bump", {{leap::AnimatorCondition::Mode::IfTrue, isJump}});
    c->addTransition("Bump", "Idle", {{leap::AnimatorCondition::Mode::IfFalse, isJump}}, true);
    return c;
}

}  // namespace

class Animation : public ::testing::Test {
protected:
    void SetUp() override {
        engine.loadSceneNow("t", [&](leap::Scene& s) {
            auto& o = s.createObject("block");
            sprite = &o.addComponent<leap::SpriteRenderer>();
            o.addComponent<Listener>(&journal);
            anim = &o.addComponent<leap::Animator>(blockController());
        });
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine.step();
    }
    leap::Engine engine;
    Journal journal;
    leap::Animator* anim = nullptr;
    leap::SpriteRenderer* sprite = nullptr;
};

TEST_F(Animation, ParametersDriveTransitionsAndEventsFireAtClipTimes) {
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_EQ(sprite->sprite, "block:0");
    static const int isJump = leap::Animator::stringToHash("isJump");
    anim->setBool(isJump, true);
    run(1);  // frame 0 enters Bump and plays 0.02 s of it
    EXPECT_EQ(anim->currentStateName(), "Bump");
    anim->setBool(isJump, false);
    run(12);
    // 0.1 s into the clip is frame 4; 0.2 s is frame 9; the exit waits for the clip's end.
    EXPECT_EQ(journal, (Journal{"Bump@4", "FadeOoutComplete@9"}));
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_EQ(sprite->sprite, "block:0");
}

TEST_F(Animation, SpeedZeroHoldsTheClipAndPlayRestartsIt) {
    anim->play("Bump");
    run(1);
    EXPECT_EQ(sprite->sprite, "block:1");
    run(2);  // 0.06 s: the second picture
    EXPECT_EQ(sprite->sprite, "block:2");
    anim->speed = 0.0f;
    run(50);
    EXPECT_EQ(sprite->sprite, "block:2");
    EXPECT_TRUE(journal.empty());
    anim->speed = 1.0f;
    anim->play("Bump");
    EXPECT_FLOAT_EQ(anim->stateTime(), 0.0f);
    EXPECT_EQ(sprite->sprite, "block:1");
    run(10);
    EXPECT_EQ(journal, (Journal{"Bump@57", "FadeOoutComplete@62"}));
}

TEST(AnimationTracks, KeyframesInterpolateAndHoldTheEnds) {
    float seen = -1.0f;
    auto track = leap::keyframes({{0.0f, 1.0f}, {0.5f, 0.0f}}, [&](leap::GameObject&, float v) { seen = v; });
    leap::Engine engine;
    auto& o = engine.scene().createObject("o");
    track(o, -1.0f);
    EXPECT_FLOAT_EQ(seen, 1.0f);
    track(o, 0.25f);
    EXPECT_FLOAT_EQ(seen, 0.5f);
    track(o, 9.0f);
    EXPECT_FLOAT_EQ(seen, 0.0f);
}
