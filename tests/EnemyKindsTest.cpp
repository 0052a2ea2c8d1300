/*
 * Checks the enemy kinds against the catalogue and then in live worlds, each built from one flat
 * level with the tested enemy pushed into its object list. Once the world reports in-game, a test
 * steps the engine a fixed number of times or until a predicate holds, and reads the enemy's
 * public state. Reaching the in-game state has to be asserted first, because the enemy pointer is
 * dereferenced straight afterwards. Stomps are staged by placing the player and calling the
 * trigger handler directly, so their results can be read before the next step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "WorldTestSupport.h"
#include "enemies/Fishy.h"
#include "enemies/Jumpy.h"
#include "enemies/LoopingMonster.h"
#include "enemies/Octopus.h"

// world_flat.json: ground with its top at y 2, a one-cell stone wall at x 50-51, the player at
// x 3.5. Enemies within the first view (x < 25) move from the first resume on.
namespace {

constexpr const char* kFlat = "world_flat.json";

// Builds on WorldLevel::spec and then replaces the marker map as a whole, so a caller that passes
// no markers gets an empty map.
ObjectSpec placed(const std::string& type, float x, float y, nlohmann::json props = nlohmann::json::object(),
                  std::map<std::string, leap::Vec2, std::less<>> markers = {}) {
    ObjectSpec s = WorldLevel::spec(type, x, y, std::move(props));
    s.markers = std::move(markers);
    return s;
}

// The returned callback owns a copy of the spec, so a temporary passed in here is still valid
// whenever the level data is edited.
auto with(ObjectSpec spec) {
    return [spec](LevelData& level) { level.objects.push_back(spec); };
}

// Marker defaults are filled in by the level reader; specs made here name all of them.
ObjectSpec shuttler(const std::string& type) {
    // The start lies two units from each marker in x. Position1 shares the start's height while
    // Position2 is one unit higher, so the first leg is level and the second is a diagonal that
    // exercises both axes.
    return placed(type, 12.5f, 6.0f, {{"MoveSpeed", 5.0}},
                  {{"Position1", {10.5f, 6.0f}}, {"Position2", {14.5f, 7.0f}}});
}

}  // namespace

TEST(EnemyCatalog, EveryKindIsALevelTypeWithItsMarkers) {
    const PrefabCatalog catalog = makeGameCatalog();
    struct Case {
        const char* type;
        std::vector<std::string> markers;
        std::vector<std::string> props;
    };
    // Markers are compared as a complete list, so an extra one in the catalogue fails the test.
    // Props are looked up one by one, so a type may hold more than are named here.
    const Case cases[] = {
        {"Monster", {}, {"MoveSpeed", "isSmart", "stompable", "KillScoreValue", "look"}},
        {"Penguin", {}, {"MoveSpeed", "isSmart", "stompable", "FadeRate"}},
        {"Rabbit", {}, {"MoveSpeed", "PlayerBounceForce"}},
        {"Shroom", {}, {"MoveSpeed", "WaitSecBeforeFade"}},
        {"Spiky", {}, {"MoveSpeed", "stompable"}},
        {"Snail",
         {},
         {"MoveSpeed", "isPurple", "invincibleDuration", "ShellDuration", "BackingDuration",
          "ScoreValueStomp", "ScoreValueShot", "look"}},
        {"Birdy", {"Position1", "Position2"}, {"MoveSpeed", "KillScoreValue"}},
        {"BombBird", {"Position1", "Position2"}, {"MoveSpeed"}},
        {"Seahorse", {"Position1", "Position2"}, {"MoveSpeed"}},
        {"Wasp", {"Position1", "Position2"}, {"MoveSpeed"}},
        {"Octopus", {"highestpositionA", "highestpositionB", "lowestPosition"}, {"MoveSpeed"}},
        {"Fishy", {}, {"MoveSpeed", "stompable"}},
        {"Jumpy",
         {"groundCheck"},
         {"MoveSpeed", "CollisionRadius", "idleDuration", "jumpForce", "minJumpDuration"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const ObjectType* type = catalog.find(c.type);
        // A missing type ends the whole test here, because the pointer is dereferenced below; the
        // kinds after it are then not checked.
        ASSERT_NE(type, nullptr);
        std::vector<std::string> markers;
        for (const auto& m : type->markers) markers.push_back(m.first);
        std::vector<std::string> expected = c.markers;
        // The comparison is order-sensitive. Sorting lets the table list names freely, but the
        // catalogue has to yield its markers in sorted order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(markers, expected);
        for (const std::string& p : c.props) EXPECT_TRUE(type->props.contains(p)) << p;
    }
}

// A shuttling kind heads for Position1 first, then back and forth; the birds turn to face the
// way they go only at the markers.
TEST(LoopingMonster, TurnsAtEachMarker) {
    struct Case {
        const char* type;
        bool faces;
    };
    for (const Case& c :
         {Case{"Birdy", true}, Case{"BombBird", true}, Case{"Seahorse", false}, Case{"Wasp", false}}) {
        SCOPED_TRACE(c.type);
        WorldLevel w(kFlat, with(shuttler(c.type)));
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        auto& m = *w.engine->scene().findObjectOfType<LoopingMonster>();
        ASSERT_EQ(m.targetPosition, m.Position1);
        EXPECT_EQ(m.gameObject().layer(), Monster::kFlyingLayer);
        EXPECT_EQ(m.gameObject().localScale().x, 1.0f);

        // Starts above every x on the path, so the first sample replaces it.
        float lowestX = 100.0f;
        ASSERT_TRUE(w.stepUntil(
            [&] {
                // Sampling inside the predicate records the extreme of the whole leg, so an
                // overshoot that is corrected before the target changes still shows up.
                lowestX = std::min(lowestX, m.gameObject().position().x);
                return m.targetPosition == m.Position2;
            },
            100));
        EXPECT_NEAR(m.gameObject().position().x, 10.5f, 1e-4f);
        EXPECT_GE(lowestX, 10.5f - 1e-4f);  // stops exactly on the marker
        // The enemy starts at scale 1 while heading left, so -1 means facing right. Kinds that do
        // not turn are left to the check at the second marker, where the scale must be 1 for both
        // sorts.
        if (c.faces) EXPECT_EQ(m.gameObject().localScale().x, -1.0f);
        EXPECT_TRUE(m.rb2D->isKinematic());

        ASSERT_TRUE(w.stepUntil([&] { return m.targetPosition == m.Position1; }, 100));
        EXPECT_NEAR(m.gameObject().position().x, 14.5f, 1e-4f);
        EXPECT_NEAR(m.gameObject().position().y, 7.0f, 1e-4f);
        EXPECT_EQ(m.gameObject().localScale().x, 1.0f);
    }
}

TEST(LoopingMonster, FrozenMidPathItResumesFromTheSamePointOnItsLayer) {
    WorldLevel w(kFlat, with(shuttler("Wasp")));
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    auto& m = *w.engine->scene().findObjectOfType<LoopingMonster>();
    w.step(10);
    // Position and target are copied before the pause, to compare with the state during and after
    // it.
    const leap::Vec3 at = m.gameObject().position();
    leap::GameObject* target = m.targetPosition;
    w.lm().PauseGame();
    w.step(30);
    EXPECT_EQ(m.gameObject().position(), at);
    EXPECT_EQ(m.gameObject().layer(), Monster::kDeadLayer);
    w.lm().GameResumes();
    // Read before any further step, so GameResumes itself has to restore the layer and leave the
    // target alone; the step below then has to move the enemy.
    EXPECT_EQ(m.gameObject().layer(), Monster::kFlyingLayer);
    EXPECT_EQ(m.targetPosition, target);
    w.step();
    EXPECT_NE(m.gameObject().position(), at);
}

TEST(LoopingMonster, AStompKnocksItOutAndBouncesThePlayer) {
    WorldLevel w(kFlat, with(shuttler("Birdy")));
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    auto& m = *w.engine->scene().findObjectOfType<LoopingMonster>();
    PlayerController& pc = w.pc();
    // The player is put 0.2 above the stomp level and given a falling speed, so the contact is one
    // from above.
    pc.gameObject().setPosition({m.stompLevel->position().x, m.stompLevel->position().y + 0.2f, 0.0f});
    pc.playerVelocity = {0.0f, -4.0f};
    m.OnTriggerEnter2D(*pc.boxCol);
    EXPECT_TRUE(m.isDying);
    // A flying enemy is knocked out, not flattened: it is dying without being stomped, and only
    // the killed sound plays.
    EXPECT_FALSE(m.isStomped);
    EXPECT_TRUE(m.anim->getBool(m.isKilled_hash));
    // The bounce replaces the falling speed of -4 outright; it is not added to it.
    EXPECT_EQ(pc.playerVelocity.y, m.PlayerBounceForce);
    EXPECT_EQ(w.plays("enemyKilled"), 1);
    EXPECT_EQ(w.plays("enemyFlattened"), 0);
    EXPECT_EQ(m.holder().layer(), Monster::kDeadLayer);
    w.step();
    // While shuttling the body is kinematic. After the knock-out it has to be an ordinary body
    // with upward speed, so it is thrown up off its path.
    EXPECT_GT(m.rb2D->velocity().y, 0.0f);
    EXPECT_FALSE(m.rb2D->isKinematic());
}

TEST(Swimmers, LivingOnesReturnToTheFlyingLayerAfterAnUnfreeze) {
    // The penguin is the contrast case: it belongs on the walking layer, so an unfreeze that put
    // every enemy on the flying layer would fail here.
    for (const ObjectSpec& spec : {placed("Fishy", 14.5f, 6.0f, {{"MoveSpeed", -1.0}}),
                                   placed("Octopus", 14.5f, 5.0f, {},
                                          {{"highestpositionA", {14.5f, 8.0f}},
                                           {"highestpositionB", {14.5f, 9.0f}},
                                           {"lowestPosition", {14.5f, 4.0f}}}),
                                   placed("Penguin", 14.5f, 2.5f)}) {
        SCOPED_TRACE(spec.type);
        WorldLevel w(kFlat, with(spec));
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        Monster& m = *w.monster();
        const int alive = spec.type == "Penguin" ? Monster::kWalkingLayer : Monster::kFlyingLayer;
        EXPECT_EQ(m.gameObject().layer(), alive);
        w.pc().UpgradeToSuper();  // the form change freezes the world
        EXPECT_EQ(m.gameObject().layer(), Monster::kDeadLayer);
        // These steps have to outlast the freeze, since the layer is compared once, at the end.
        w.step(80);
        EXPECT_EQ(m.gameObject().layer(), alive);
    }
}

TEST(Fishy, SwimsStraightOnThroughAWall) {
    // The start is right of the wall and at its height. Moving left at 3 units a second, the fish
    // has to cover 4.5 units, through x 51 and 50, to get below x 49.
    WorldLevel w(kFlat, with(placed("Fishy", 53.5f, 2.5f, {{"MoveSpeed", -3.0}})));
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    Monster& m = *w.monster();
    // An enemy at x 53.5 is outside the first view, so the player is carried closer to make it
    // appear.
    w.carryPlayerTo(40.0f);
    ASSERT_TRUE(m.appeared);
    ASSERT_TRUE(w.stepUntil([&] { return m.holder().position().x < 49.0f; }, 200));
    // An unchanged sign shows that the wall did not turn the fish round.
    EXPECT_EQ(m.MoveSpeed, -3.0f);
    EXPECT_EQ(m.rb2D->velocity().x, -3.0f);
    EXPECT_NEAR(m.holder().position().y, 2.5f, 1e-4f);
}

TEST(Octopus, RisesToTheChosenTopAndSinksToTheBottom) {
    // MoveSpeed is 0 here, yet the last check expects leftward speed, so the drift must not depend
    // on this property.
    WorldLevel w(kFlat, with(placed("Octopus", 14.5f, 6.0f, {{"MoveSpeed", 0.0}},
                                    {{"highestpositionA", {14.5f, 8.0f}},
                                     {"highestpositionB", {14.5f, 10.0f}},
                                     {"lowestPosition", {14.5f, 5.0f}}})));
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    auto& o = *w.engine->scene().findObjectOfType<Octopus>();
    EXPECT_FALSE(o.HeadingTop);
    ASSERT_TRUE(w.stepUntil([&] { return o.HeadingTop; }, 200));  // sank to the bottom
    EXPECT_LE(o.gameObject().position().y, 5.0f);
    EXPECT_TRUE(o.anim->getBool("isUp"));
    // Either top may be picked, so the test accepts both and reads the chosen height back. With a
    // top of 8 the highest point must fall from 8 up to, but not including, 8.2.
    ASSERT_TRUE(o.highestPosition == o.highestpositionA || o.highestPosition == o.highestpositionB);
    const float top = o.highestPosition->position().y;
    float highest = 0.0f;
    ASSERT_TRUE(w.stepUntil(
        [&] {
            highest = std::max(highest, o.gameObject().position().y);
            return !o.HeadingTop;
        },
        200));
    EXPECT_GE(highest, top);
    EXPECT_LT(highest, top + 0.2f);
    EXPECT_FALSE(o.anim->getBool("isUp"));
    EXPECT_LT(o.rb2D->velocity().x, 0.0f);  // drifting left
}

// A hopper rests, jumps forward, ignores the ground for a moment, then lands on the first
// frame its ground test succeeds.
TEST(Jumpy, RestsJumpsAndLands) {
    WorldLevel w(
        kFlat,
        with(placed(
            "Jumpy", 14.5f, 2.5f,
            {{"MoveSpeed", -2.0}, {"idleDuration", 0.5}, {"jumpForce", 8.0}, {"minJumpDuration", 0.2}})));
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    auto& j = *w.engine->scene().findObjectOfType<Jumpy>();
    ASSERT_TRUE(j.appeared);
    w.step();
    // Starts at 1 to count the step taken just above.
    int rest = 1;
    ASSERT_TRUE(w.stepUntil(
        [&] {
            if (!j.isJump) {
                ++rest;
                EXPECT_EQ(j.rb2D->velocity().x, 0.0f);
            }
            return j.isJump;
        },
        100));
    // Turns counted resting frames into seconds, which must be within 0.05 of the idleDuration of
    // 0.5.
    EXPECT_NEAR(rest * leap::Time::kFixedStep, 0.5f, 0.05f);
    EXPECT_TRUE(j.anim->getBool("isJump"));
    const float startX = j.holder().position().x;
    w.step();
    EXPECT_GT(j.rb2D->velocity().y, 0.0f);
    // The sign of MoveSpeed gives the jump direction: -2 goes left, so the landing is expected at
    // a smaller x than startX.
    EXPECT_EQ(j.rb2D->velocity().x, -2.0f);

    ASSERT_TRUE(w.stepUntil([&] { return !j.isJump; }, 200));
    EXPECT_FALSE(j.anim->getBool("isJump"));
    EXPECT_EQ(j.rb2D->velocity(), (leap::Vec2{0.0f, 0.0f}));
    EXPECT_LT(j.holder().position().x, startX - 0.5f);
    EXPECT_NEAR(j.holder().position().y, 2.5f, 0.05f);
    // Landing refills the rest timer, so the next rest lasts its full length.
    EXPECT_FLOAT_EQ(j.idleLeft, j.idleDuration);
}

TEST(Jumpy, AWallTurnsItOnlyInTheAir) {
    // Both runs start at the same spot, facing the wall. An idleDuration of 5 keeps the first
    // hopper on the ground throughout, while 0.1 gets the second into the air, so only the jump
    // can explain a turn.
    for (bool resting : {true, false}) {
        SCOPED_TRACE(resting);
        // Right beside the wall at x 50, facing it.
        WorldLevel w(kFlat, with(placed("Jumpy", 49.45f, 2.5f,
                                        {{"MoveSpeed", 2.0}, {"idleDuration", resting ? 5.0 : 0.1}})));
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        auto& j = *w.engine->scene().findObjectOfType<Jumpy>();
        w.carryPlayerTo(40.0f);
        ASSERT_TRUE(j.appeared);
        w.step(resting ? 20 : 30);
        // Turning is a sign flip of MoveSpeed, from 2 to -2.
        EXPECT_EQ(j.MoveSpeed, resting ? 2.0f : -2.0f);
    }
}

TEST(LookAlikeWalkers, WalkAndAreStompedLikeTheBasicOne) {
    struct Case {
        const char* type;
        bool stompedFlat;
    };
    // Spiky is the exception: the same landing that flattens the other three leaves it unstomped
    // and kills the player, so one flag drives both checks in opposite senses.
    for (const Case& c :
         {Case{"Penguin", true}, Case{"Rabbit", true}, Case{"Shroom", true}, Case{"Spiky", false}}) {
        SCOPED_TRACE(c.type);
        WorldLevel w(kFlat, with(placed(c.type, 12.5f, 2.5f, {{"MoveSpeed", -1.0}})));
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        Monster& m = *w.monster();
        w.step(10);
        EXPECT_EQ(m.rb2D->velocity().x, -1.0f);
        PlayerController& pc = w.pc();
        pc.gameObject().setPosition({m.stompLevel->position().x, m.stompLevel->position().y + 0.2f, 0.0f});
        pc.playerVelocity = {0.0f, -4.0f};
        m.OnTriggerEnter2D(*pc.boxCol);
        EXPECT_EQ(m.isStomped, c.stompedFlat);
        EXPECT_EQ(pc.isDying, !c.stompedFlat);  // the spines hurt a small player landing on them
        // The flattened picture is looked for one step after the stomp, giving the animation a
        // frame to change the sprite.
        w.step();
        EXPECT_EQ(m.spriteRend->sprite.find(":flat") != std::string::npos, c.stompedFlat)
            << m.spriteRend->sprite;
    }
}
