#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "content/levels/LevelCheck.h"
#include "level/ObjectActivationTrigger.h"
#include "platform/Physics.h"
#include "platform/SpriteRenderer.h"

// world_flat.json: 80 cells of ground with its top at y 2, a pit over columns 32-34, the
// player starting at x 3.5. The view is 24.9 wide, so the activator first stands at x 25.6.
namespace {

constexpr const char* kFlat = "world_flat.json";

struct Hidden {
    leap::GameObject* trigger = nullptr;
    leap::GameObject* target = nullptr;
};

// A trigger at x with a hidden coin placed under it.
Hidden addHidden(WorldLevel& w, float x) {
    leap::Scene& s = w.engine->scene();
    auto& trigger = s.createObject("ActivationTrigger");
    trigger.setPosition({x, 3.5f});
    trigger.addComponent<leap::BoxShape>(leap::Vec2{1.0f, 1.0f}).setTrigger(true);
    // A child of its trigger, so it would vanish along with it; the first test checks that it is
    // moved out when the trigger retires.
    auto& target = s.createObject("Secret", &trigger);
    target.addComponent<leap::SpriteRenderer>("ui_coin_icon");
    trigger.addComponent<ObjectActivationTrigger>().targetObject = &target;
    // Nothing above hides the target; this step lets the trigger component do it before a test
    // looks.
    w.step();
    return {&trigger, &target};
}

// Returns an edit of the level data, handed to the world's constructor, that adds one monster. x
// and speed are captured by value because the lambda outlives this call.
auto monsterAt(float x, float speed) {
    return [=](LevelData& level) {
        level.objects.push_back(WorldLevel::spec("Monster", x, 2.5f, {{"MoveSpeed", speed}}));
    };
}

}  // namespace

TEST(Activation, HiddenObjectAppearsWhenTheActivatorReachesItAndOutlivesItsTrigger) {
    WorldLevel w(kFlat);
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    Hidden h = addHidden(w, 40.0f);
    EXPECT_FALSE(h.target->activeSelf());

    w.carryPlayerTo(24.0f);  // the activator's box ends at 37.6, short of the trigger
    EXPECT_FALSE(h.target->activeSelf());
    EXPECT_TRUE(h.trigger->activeSelf());

    // The box now ends at about 41.6, past the trigger at 40.
    w.carryPlayerTo(28.0f);
    // Takes in the parents too: a target left under its inactive trigger could be active itself
    // and still not show.
    EXPECT_TRUE(h.target->activeInHierarchy());
    EXPECT_FALSE(h.trigger->activeSelf());
    EXPECT_EQ(h.target->parent(), nullptr);  // moved out, under the trigger's own parent
    EXPECT_FLOAT_EQ(h.target->position().x, 40.0f);
}

TEST(Activation, NothingWakesWhilePausedUntilTheGameResumes) {
    WorldLevel w(kFlat, monsterAt(40.5f, -1.0f));
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    Hidden h = addHidden(w, 40.0f);
    Monster& m = *w.monster();

    w.lm().PauseGame();
    w.carryPlayerTo(27.0f);  // the view passes over both and its activator stops on them
    EXPECT_FALSE(h.target->activeSelf());
    EXPECT_FALSE(m.appeared);

    w.lm().GameResumes();
    // The player does not move again, so objects that the activator already overlaps have to wake
    // on resuming, not just ones it newly meets.
    w.step(2);
    EXPECT_TRUE(h.target->activeSelf());
    EXPECT_TRUE(m.appeared);
    EXPECT_FALSE(m.frozen);
}

TEST(Activation, EnemyWaitsForTheActivatorAndIsRemovedForGoodOnceLeftBehind) {
    WorldLevel w(kFlat, monsterAt(30.5f, 0.1f));
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    Monster& m = *w.monster();
    leap::GameObject& holder = m.holder();
    const float start = holder.position().x;
    w.step(50);
    EXPECT_FALSE(m.appeared);
    // Compared exactly: at a speed of 0.1 even one moving step would shift x.
    EXPECT_EQ(holder.position().x, start);  // frozen out of sight

    w.carryPlayerTo(20.0f);
    ASSERT_TRUE(m.appeared);
    // Half the view is 12.45 wide, so a player at the enemy's x + d + 12.45 puts the left edge d
    // past the enemy. The lambda confirms that after the move.
    auto leftEdge = [&] { return w.engine->mainCamera()->view().min().x; };

    // 1.5 units behind the view's left edge: still there.
    w.carryPlayerTo(holder.position().x + 1.5f + 12.45f);
    ASSERT_NEAR(leftEdge() - holder.position().x, 1.5f, 0.2f);
    EXPECT_TRUE(holder.activeSelf());

    // At 3 units behind the edge the enemy is switched off, so the limit lies between 1.5 and 3.
    w.carryPlayerTo(holder.position().x + 3.0f + 12.45f);
    EXPECT_FALSE(holder.activeSelf());

    w.carryPlayerTo(3.5f);  // the activator passes its place again
    EXPECT_FALSE(holder.activeSelf());
}

TEST(Activation, PitBelowTheGroundKillsThePlayer) {
    WorldLevel w(kFlat);
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    // The pit spans x 32 to 35, so 33.5 is its middle; the fall then has up to 200 steps to kill.
    w.carryPlayerTo(33.5f);
    EXPECT_TRUE(w.stepUntil([&] { return w.pc().isDying; }, 200));
    EXPECT_EQ(w.lm().gameState, GameStates::Dying);
}

TEST(Activation, ALevelFilePlacesAHiddenEnemyThatAppearsWhenReached) {
    WorldLevel w(kFlat, [](LevelData& level) {
        ObjectSpec trigger = WorldLevel::spec("ObjectActivationTrigger", 40.5f, 2.5f, {{"height", 6}});
        // The enemy is nested in the trigger's spec and not listed in the level itself, so it must
        // not show up on its own at load.
        trigger.target =
            std::make_shared<ObjectSpec>(WorldLevel::spec("Monster", 42.5f, 6.5f, {{"MoveSpeed", -1.0}}));
        level.objects.push_back(trigger);
    });
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    EXPECT_EQ(w.monster(), nullptr) << "hidden until the activator reaches its trigger";
    w.carryPlayerTo(30.0f);
    ASSERT_NE(w.monster(), nullptr);
    EXPECT_FALSE(w.engine->scene().find("ObjectActivationTrigger")) << "the trigger retires once used";
}

TEST(Activation, AHiddenTubeTrapAppearsWithItsTubeWhereItWasPlaced) {
    WorldLevel w(kFlat, [](LevelData& level) {
        ObjectSpec trigger = WorldLevel::spec("ObjectActivationTrigger", 41.5f, 2.5f, {{"height", 6}});
        trigger.target =
            std::make_shared<ObjectSpec>(WorldLevel::spec("TubeTrap", 42.0f, 2.5f, {{"tubeHeight", 3}}));
        level.objects.push_back(trigger);
    });
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    leap::Scene& s = w.engine->scene();
    EXPECT_EQ(s.find("Tube"), nullptr) << "the tube stays hidden with its trap";
    EXPECT_EQ(s.find("TubeTrap"), nullptr);
    w.carryPlayerTo(30.0f);
    leap::GameObject* tube = s.find("Tube");
    leap::GameObject* trap = s.find("TubeTrap");
    ASSERT_NE(tube, nullptr);
    ASSERT_NE(trap, nullptr);
    EXPECT_FLOAT_EQ(tube->position().x, 42.0f);
    EXPECT_FLOAT_EQ(trap->position().x, 42.0f) << "the trap rises inside its own tube";
    // The ground's top is at y 2 and the tube is 3 high, so inside the tube means between 2 and 5.
    EXPECT_GT(trap->position().y, 2.0f);
    EXPECT_LT(trap->position().y, 2.0f + 3.0f);
}

TEST(Activation, TheCheckerRefusesExactlyTheTriggersTheActivatorNeverReaches) {
    // The activator's box first spans x 25.1 to 26.1; the triggers are a cell wide.
    struct Case {
        float x;
        float playerX;  // where the level starts the player, and the view with it
        bool neverFires;
    };
    for (const Case& c : {Case{10.5f, 3.5f, true}, Case{24.5f, 3.5f, true}, Case{24.7f, 3.5f, false},
                          Case{30.5f, 3.5f, false}, Case{30.5f, 20.0f, true}, Case{33.5f, 20.0f, false}}) {
        SCOPED_TRACE("trigger at x " + std::to_string(c.x) + ", player at x " + std::to_string(c.playerX));
        WorldLevel w(kFlat, [&](LevelData& level) {
            ObjectSpec trigger = WorldLevel::spec("ObjectActivationTrigger", c.x, 2.5f, {{"height", 6}});
            trigger.target =
                std::make_shared<ObjectSpec>(WorldLevel::spec("Monster", 50.5f, 6.5f, {{"MoveSpeed", -1.0}}));
            level.objects.push_back(trigger);
            level.player.x = c.playerX;
        });
        const std::vector<LevelProblem> problems = firstViewTriggerProblems(w.level, "flat.json");
        ASSERT_EQ(problems.size(), c.neverFires ? 1u : 0u);
        if (c.neverFires) {
            EXPECT_EQ(problems[0].where, "objects[" + std::to_string(w.level.objects.size() - 1) + "]");
            EXPECT_NE(problems[0].what.find("ObjectActivationTrigger"), std::string::npos)
                << problems[0].what;
            EXPECT_NE(problems[0].what.find("24.9 cells wide"), std::string::npos) << problems[0].what;
        }
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        w.carryPlayerTo(60.0f);
        EXPECT_EQ(w.monster() == nullptr, c.neverFires);
    }
}
