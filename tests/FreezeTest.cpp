/*
 * Checks which parts of a running level each freeze and unfreeze variant stops or restarts, and in
 * what order it gets to them. Probe components in the scene record each call together with the
 * speeds of the clock icon and the score pop-up at that moment, which is how a test can tell that
 * world objects are reached before either. The fixture brings the level into play, puts one pop-up
 * on screen and then empties the record, so a test sees only the visits it causes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "LevelTestSupport.h"
#include "core/MovableWorldObject.h"
#include "level/GameUIIcons.h"
#include "level/ScoreEarnedText.h"
#include "platform/Physics.h"

namespace {

struct Visit {
    std::string who;
    std::string what;
    float clockSpeed;  // the icons' and pop-ups' state when the world object was reached
    float popupSpeed;
};

// A world object that notes each visit and what had been reached before it.
class Probe : public MovableWorldObject {
public:
    // Takes the address of the fixture's pointer rather than the manager itself, because probes
    // are created while the world is still being built and the pointer is filled in only
    // afterwards. It is followed when a visit is noted.
    Probe(std::vector<Visit>* visits, LevelManager** lm) : m_visits(visits), m_lm(lm) {}
    void Freeze() override { note("Freeze"); }
    void Unfreeze() override { note("Unfreeze"); }

private:
    void note(const char* what) {
        LevelManager& lm = **m_lm;
        // With no pop-up the speed is noted as -1, which cannot be mistaken for the 0 and 1 the
        // tests work with.
        float popup = lm.cc ? lm.cc->anim->speed : -1.0f;
        m_visits->push_back({gameObject().name(), what, lm.iconTimeLeft->anim->speed, popup});
    }
    std::vector<Visit>* m_visits;
    LevelManager** m_lm;
};

class Freeze : public ::testing::Test {
protected:
    Freeze()
        : world(300, [this](leap::Scene& s) {
              s.createObject("probeA").addComponent<Probe>(&visits, &lm);
              s.createObject("probeB").addComponent<Probe>(&visits, &lm);
              // Switched off at once, so the freeze calls pass it by until a test wakes it.
              s.createObject("asleep").addComponent<Probe>(&visits, &lm);
              s.find("asleep")->setActive(false);
              auto& activator = s.createObject("Activator", s.find("Main Camera"));
              activator.addComponent<leap::BoxShape>(leap::Vec2{1.0f, 14.0f}).setTrigger(true);
          }) {
        lm = &world.lm();
    }
    void SetUp() override {
        ASSERT_TRUE(world.reachInGame());
        lm->IncreaseScore(100, {2.0f, 2.0f});  // one pop-up on screen
        // Reaching play may already have noted visits; without this the size checks would count
        // them too.
        visits.clear();
    }
    float clock() const { return lm->iconTimeLeft->anim->speed; }
    float coin() const { return lm->iconCoin->anim->speed; }
    float popup() const { return lm->cc->anim->speed; }
    bool activatorOn() const { return lm->activatorBoxCol->enabled(); }

    // The world must stay declared after the record and the pointer: members are built in
    // declaration order, and the world's constructor hands out the addresses of both.
    std::vector<Visit> visits;
    LevelManager* lm = nullptr;
    LevelWorld world;
};

}  // namespace

TEST_F(Freeze, EachVariantReachesItsColumnsInOrder) {
    struct Case {
        const char* name;
        std::function<void(LevelManager&)> variant;
        bool freeze;
        bool activator;  // switches the activation trigger
        bool icons;
        bool popups;
    };
    const Case cases[] = {
        {"FreezeAllObjectsPause", [](LevelManager& m) { m.FreezeAllObjectsPause(); }, true, true, true, true},
        {"FreezeAllObjectsTransition", [](LevelManager& m) { m.FreezeAllObjectsTransition(); }, true, true, true, false},
        {"FreezeAllObjectsLost", [](LevelManager& m) { m.FreezeAllObjectsLost(); }, true, false, false, false},
        {"FreezeAllObjectsWon", [](LevelManager& m) { m.FreezeAllObjectsWon(); }, true, false, false, false},
        {"UnfreezeAllObjectsPause", [](LevelManager& m) { m.UnfreezeAllObjectsPause(); }, false, true, true, true},
        {"UnfreezeAllObjectsTransition", [](LevelManager& m) { m.UnfreezeAllObjectsTransition(); }, false, true, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start from the opposite of what the variant does.
        const float before = c.freeze ? 1.0f : 0.0f;
        // A freeze row starts at speed 1 and an unfreeze row at 0, so a part the variant skips
        // keeps a value different from the target. For the transition freeze, the icons go from 1
        // to 0 while the pop-up stays at 1.
        for (GameUIIcons* icon : {lm->iconTimeLeft, lm->iconCoin}) icon->anim->speed = before;
        lm->cc->anim->speed = before;
        lm->activatorBoxCol->setEnabled(!c.freeze);
        visits.clear();

        c.variant(*lm);

        const char* what = c.freeze ? "Freeze" : "Unfreeze";
        ASSERT_EQ(visits.size(), 2u);  // the active ones only, in scene order
        EXPECT_EQ(visits[0].who, "probeA");
        EXPECT_EQ(visits[1].who, "probeB");
        for (const Visit& v : visits) {
            EXPECT_EQ(v.what, what);
            EXPECT_EQ(v.clockSpeed, before);  // world objects come before the icons
            EXPECT_EQ(v.popupSpeed, before);  // and before the pop-ups
        }
        EXPECT_EQ(lm->movingWorldObjects.size(), 2u);
        const float after = c.freeze ? 0.0f : 1.0f;
        EXPECT_EQ(clock(), c.icons ? after : before);
        EXPECT_EQ(coin(), c.icons ? after : before);
        EXPECT_EQ(popup(), c.popups ? after : before);
        EXPECT_EQ(activatorOn(), c.activator ? !c.freeze : !c.freeze);
        // For the rows that must not touch the trigger, it is set to the value a switching variant
        // would change, and the variant runs a second time.
        if (!c.activator) {
            lm->activatorBoxCol->setEnabled(c.freeze);
            c.variant(*lm);
            EXPECT_EQ(activatorOn(), c.freeze);  // left alone
        }
    }
}

TEST_F(Freeze, PauseAndResumeHoldTheWorldAndTheBanner) {
    lm->GameSecLeft = 49.5f;
    world.step();
    ASSERT_TRUE(lm->HurryUpFlashing);
    lm->PauseGame();
    EXPECT_FALSE(activatorOn());
    EXPECT_EQ(lm->HurryUpAnimator->speed, 0.0f);
    EXPECT_EQ(popup(), 0.0f);
    EXPECT_FALSE(lm->GameSecLeftRunning);
    float left = lm->GameSecLeft;
    world.step(20);
    EXPECT_EQ(lm->GameSecLeft, left);  // the clock does not run while paused

    // Woken while the world is held: no freeze reaches it; it checks the state itself.
    world.object("asleep")->setActive(true);
    lm->UnPauseGame();
    ASSERT_TRUE(world.reachInGame());
    std::vector<std::string> seen;
    for (const Visit& v : visits) seen.push_back(v.who + ":" + v.what);
    // The third probe was inactive during the pause and so has no freeze entry. Being awake by the
    // time of the resume, it gets the unfreeze, last in scene order.
    EXPECT_EQ(seen, (std::vector<std::string>{"probeA:Freeze", "probeB:Freeze", "probeA:Unfreeze",
                                              "probeB:Unfreeze", "asleep:Unfreeze"}));
    EXPECT_TRUE(activatorOn());
    EXPECT_EQ(lm->HurryUpAnimator->speed, 1.0f);
    EXPECT_EQ(clock(), 1.0f);
}

// While time is frozen, an unfreeze restarts the coin icon but must leave the clock icon at 0,
// whether it comes from a resume or from a transition.
TEST_F(Freeze, TimeFreezeKeepsTheClockIconStillThroughEveryUnfreeze) {
    lm->isTimeFrozen = true;
    lm->PauseGame();
    world.step();
    lm->UnPauseGame();
    ASSERT_TRUE(world.reachInGame());
    EXPECT_EQ(clock(), 0.0f);
    EXPECT_EQ(coin(), 1.0f);
    lm->FreezeAllObjectsTransition();
    lm->UnfreezeAllObjectsTransition();
    EXPECT_EQ(clock(), 0.0f);
    EXPECT_EQ(coin(), 1.0f);
    world.step(50);
    EXPECT_EQ(clock(), 0.0f);
}

TEST_F(Freeze, ThePausedPanelAppearsThenDisappearsAfterTheResume) {
    lm->PauseGame();
    EXPECT_EQ(lm->gameState, GameStates::PausedScreen);
    lm->PauseGame();  // a second request changes nothing
    ASSERT_TRUE(world.stepUntil([&] { return lm->pauseCompleted; }, 100));
    EXPECT_TRUE(lm->pausedPanel->activeSelf());
    lm->UnPauseGame();
    ASSERT_TRUE(world.stepUntil([&] { return !lm->pausedPanel->activeSelf(); }, 100));
    ASSERT_TRUE(world.reachInGame());
    EXPECT_EQ(world.plays("MainTheme"), 1);  // resumed, not restarted
    // And again: the panel comes back from where it left off.
    lm->PauseGame();
    // Cleared by hand so that a value left over from the first pause cannot satisfy the wait
    // below.
    lm->pauseCompleted = false;
    ASSERT_TRUE(world.stepUntil([&] { return lm->pauseCompleted; }, 100));
}
