/*
 * Checks clip playback, transitions, clip events and the sleep of distant animators by counting
 * engine steps of 0.02 s. blockController builds a two-state machine whose events call methods
 * that Listener exposes by name, and the journal notes the calls with their frame numbers. A clip
 * entered in frame 0 advances in that same frame, so after frame n it stands at 0.02 * (n + 1) s.
 * The sleep test compares animators with each other instead: a distant one that sleeps and one in
 * view that plays on.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/SpriteRenderer.h"

using Journal = std::vector<std::string>;

namespace {

class Listener : public leap::Behaviour {
public:
    explicit Listener(Journal* j) : m_j(j) {}
    void Awake() override {
        // The exposed names match those in the clip's event list, which is how an event finds its
        // method.
        expose("Bump", [this] { note("Bump"); });
        expose("FadeOoutComplete", [this] { note("FadeOoutComplete"); });
    }
    void note(const std::string& what) {
        // An entry reads like Bump@4, so one comparison of the journal checks order, number and
        // frame of the calls.
        m_j->push_back(what + "@" + std::to_string(engine().time().frameCount));
    }

private:
    Journal* m_j;
};

std::shared_ptr<leap::AnimatorController> blockController() {
    auto c = std::make_shared<leap::AnimatorController>();
    int isJump = c->addBool("isJump");
    leap::AnimationClip idle;
    idle.frames = {"block:0"};
    c->addState("Idle", idle);
    // Five pictures at 25 per second last 0.04 s each and 0.2 s together, so the second event sits
    // on the very end of the clip and must fire before the state is left.
    leap::AnimationClip bump;
    bump.frames = {"block:1", "block:2", "block:3", "block:4", "block:5"};
    bump.frameRate = 25.0f;  // 0.2 s
    bump.loop = false;
    bump.events = {{0.1f, "Bump"}, {0.2f, "FadeOoutComplete"}};
    c->addState("Bump", bump);
    c->addTransition("Idle", "Bump", {{leap::AnimatorCondition::Mode::IfTrue, isJump}});
    // The last argument holds this exit back until the clip has ended, even when its condition is
    // met earlier.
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
    // Cleared when Bump has barely begun: the condition for going back holds from now on, yet the
    // clip must play out with both its events.
    anim->setBool(isJump, false);
    run(12);
    // 0.1 s into the clip is frame 4; 0.2 s is frame 9; the exit waits for the clip's end.
    EXPECT_EQ(journal, (Journal{"Bump@4", "FadeOoutComplete@9"}));
    EXPECT_EQ(anim->currentStateName(), "Idle");
    EXPECT_EQ(sprite->sprite, "block:0");
}

TEST_F(Animation, SpeedZeroHoldsTheClipAndPlayRestartsIt) {
    anim->play("Bump");
    // 0.02 s falls within the first picture, which lasts 0.04 s.
    run(1);
    EXPECT_EQ(sprite->sprite, "block:1");
    run(2);  // 0.06 s: the second picture
    EXPECT_EQ(sprite->sprite, "block:2");
    anim->speed = 0.0f;
    // 50 steps would be five clip lengths. At speed 0 the clip stays at 0.06 s, short of the first
    // event at 0.1 s, so the journal stays empty.
    run(50);
    EXPECT_EQ(sprite->sprite, "block:2");
    EXPECT_TRUE(journal.empty());
    anim->speed = 1.0f;
    anim->play("Bump");
    // play works without a step: time and picture are back at the start at once, although Bump was
    // already the current state.
    EXPECT_FLOAT_EQ(anim->stateTime(), 0.0f);
    EXPECT_EQ(sprite->sprite, "block:1");
    // Frames 0 to 52 have run, so the clip's fifth step is frame 57 (0.1 s) and its tenth is frame
    // 62 (0.2 s).
    run(10);
    EXPECT_EQ(journal, (Journal{"Bump@57", "FadeOoutComplete@62"}));
}

TEST(AnimationTracks, KeyframesInterpolateAndHoldTheEnds) {
    // Starts outside the track's range of 0 to 1, so a setter that is not called is noticed.
    float seen = -1.0f;
    auto track = leap::keyframes({{0.0f, 1.0f}, {0.5f, 0.0f}}, [&](leap::GameObject&, float v) { seen = v; });
    leap::Engine engine;
    auto& o = engine.scene().createObject("o");
    // Before the first key the first value holds, and after the last key the last one. 0.25 lies
    // halfway between the keys at 0 and 0.5, so it gives 0.5.
    track(o, -1.0f);
    EXPECT_FLOAT_EQ(seen, 1.0f);
    track(o, 0.25f);
    EXPECT_FLOAT_EQ(seen, 0.5f);
    track(o, 9.0f);
    EXPECT_FLOAT_EQ(seen, 0.0f);
}

// Far from the view a looping animator sleeps; however it is woken it shows what one that
// never slept shows, to the bit.
namespace {
std::shared_ptr<leap::AnimatorController> spinController() {
    auto c = std::make_shared<leap::AnimatorController>();
    // Seven pictures at 13 per second make a turn of about 0.538 s.
    leap::AnimationClip spin;
    spin.frames = {"coin:0", "coin:1", "coin:2", "coin:3", "coin:4", "coin:5", "coin:6"};
    spin.frameRate = 13.0f;  // a length no step divides evenly
    c->addState("Spin", spin);
    return c;
}
}  // namespace

TEST(AnimatorSleep, AFarAnimatorSleepsAndCatchesUpExactlyHoweverItWakes) {
    // The ways in which a sleeping animator is made to catch up. A case gets a fresh engine and
    // has to end level with the twin that stayed awake.
    enum class Wake { View, Call, Move, Deactivate, SpeedChange };
    struct Case {
        const char* name;
        Wake wake;
    };
    const Case cases[] = {{"the view comes near", Wake::View},
                          {"a call reads it", Wake::Call},
                          {"its object is moved", Wake::Move},
                          {"its object is deactivated", Wake::Deactivate},
                          {"its speed is changed", Wake::SpeedChange}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leap::Engine engine;
        leap::Animator* far = nullptr;
        leap::Animator* near = nullptr;
        leap::Animator* wide = nullptr;
        leap::GameObject* camera = nullptr;
        engine.loadSceneNow("t", [&](leap::Scene& s) {
            camera = &s.createObject("Main Camera");
            camera->addComponent<leap::Camera>();
            // Two coins with clips built alike, which differ in their distance from the view; the
            // pointer beside each position receives its animator.
            for (auto [x, slot] : {std::pair{500.0f, &far}, std::pair{0.0f, &near}}) {
                auto& o = s.createObject("coin");
                o.setPosition({x, 0.0f, 0.0f});
                o.addComponent<leap::SpriteRenderer>();
                *slot = &o.addComponent<leap::Animator>(spinController());
            }
            // Drawn wide enough to reach into the view from far off: it never sleeps.
            auto& banner = s.createObject("banner");
            banner.setPosition({520.0f, 0.0f, 0.0f});
            banner.addComponent<leap::SpriteRenderer>().size = {20.0f, 2.0f};
            wide = &banner.addComponent<leap::Animator>(spinController());
        });
        auto run = [&](int frames) {
            for (int i = 0; i < frames; ++i) engine.step();
        };
        // 37 steps are 0.74 s, more than one full turn, so the clip has already wrapped.
        run(37);
        ASSERT_TRUE(far->isAsleep());
        EXPECT_FALSE(near->isAsleep());
        EXPECT_FALSE(wide->isAsleep());
        // A pause while it sleeps: its skipped frames are replayed with their own steps.
        engine.time().timeScale = 0.0f;
        run(5);
        engine.time().timeScale = 0.5f;
        // At half speed these steps add 0.11 s. With 0.74 s before and 0.46 s after, the clips
        // have played 1.31 s: two turns and about 0.233 s of the third.
        run(11);
        engine.time().timeScale = 1.0f;
        run(23);
        switch (c.wake) {
            case Wake::View:
                // Five units from the far coin, so the next step finds it in view.
                camera->setPosition({495.0f, 0.0f, 0.0f});
                run(1);
                EXPECT_FALSE(far->isAsleep());
                break;
            case Wake::Call:
                // Nothing to do here: reading stateTime below is itself the call that wakes it.
                break;
            case Wake::Move:
                far->gameObject().setPosition({501.0f, 0.0f, 0.0f});
                break;
            case Wake::Deactivate:
                // Switching off and on must neither restart the clip nor drop the time slept
                // through.
                far->gameObject().setActive(false);
                far->gameObject().setActive(true);
                break;
            case Wake::SpeedChange:
                // The frames slept through belong to the old speed of 1 and have to be made up
                // before 2 applies. The near animator gets the same change so that the two stay
                // comparable.
                far->speed = 2.0f;
                near->speed = 2.0f;
                run(9);
                far->speed = 1.0f;
                near->speed = 1.0f;
                break;
        }
        if (c.wake != Wake::View) {
            // Exact equality on purpose: the catch-up has to add the same steps in the same order,
            // as one jump by their sum could differ in the last bits.
            EXPECT_EQ(far->stateTime(), near->stateTime());
        }
        // Three more steps show that the woken animator also goes on level with its twin, in time,
        // picture number and sprite.
        run(3);
        EXPECT_EQ(far->stateTime(), near->stateTime());
        EXPECT_EQ(far->currentFrame(), near->currentFrame());
        EXPECT_EQ(far->gameObject().getComponent<leap::SpriteRenderer>()->sprite,
                  near->gameObject().getComponent<leap::SpriteRenderer>()->sprite);
    }
}
