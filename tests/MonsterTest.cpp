/*
 * Checks how a walking enemy meets the player, walls, the kill box and the look of its level. Each
 * test adds one enemy to a copy of the flat level, waits until play has begun, and then either
 * calls the trigger handler directly or lets the engine step until something happens. Waits on a
 * meeting with the player accept the bad outcome as well as the good one, so a failure shows up in
 * the checks that follow and not as a timeout. Score, sound, layer and body state are read from
 * the live objects.
 */
#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "core/GameManager.h"

// world_flat.json: ground with its top at y 2, a one-cell stone wall at x 50-51, the player
// at x 3.5. Enemies within the first view (x < 25) walk from the first resume on.
namespace {

constexpr const char* kFlat = "world_flat.json";
using PS = PlayerController::PlayerStates;

// Builds a level edit that captures its arguments by value, so it can run after this call has
// returned. The enemy starts at y 2.5, half a unit above the ground's top, and a negative speed
// walks it left. The optional extra edit runs after the enemy is added.
auto withMonster(float x, float speed, std::function<void(LevelData&)> more = {}) {
    return [=](LevelData& level) {
        level.objects.push_back(WorldLevel::spec("Monster", x, 2.5f, {{"MoveSpeed", speed}}));
        if (more) more(level);
    };
}

// Writes the preference on the engine it is handed, so the player's starting size comes from the
// saved game.
auto savedSuper(bool super) {
    return [=](leap::Engine& e) { e.prefs().setInt("superPlayer", super ? 1 : 0); };
}

}  // namespace

TEST(Monster, StompOnlyFromStrictlyAboveTheMarker) {
    struct Case {
        float aboveMarker;  // the player's object against "StompLevel"
        bool stomped;
    };
    // The middle case sits exactly on the marker and must not count as a stomp: the comparison is
    // strict.
    for (const Case& c : {Case{0.01f, true}, Case{0.0f, false}, Case{-0.4f, false}}) {
        SCOPED_TRACE(c.aboveMarker);
        WorldLevel w(kFlat, withMonster(12.5f, -0.5f));
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        Monster& m = *w.monster();
        PlayerController& pc = w.pc();
        const int score = w.lm().scoreObtainedInLevel;
        const leap::Vec3 marker = m.stompLevel->position();
        pc.gameObject().setPosition({marker.x, marker.y + c.aboveMarker, 0.0f});
        // The same downward speed in all three cases, so the height alone decides the outcome.
        pc.playerVelocity = {0.0f, -5.0f};

        // Called by hand, with no step in between, so physics cannot shift the player off the
        // height under test.
        m.OnTriggerEnter2D(*pc.boxCol);

        EXPECT_EQ(m.isStomped, c.stomped);
        EXPECT_EQ(pc.isDying, !c.stomped);  // a side contact hurts the small player
        if (c.stomped) {
            EXPECT_EQ(pc.playerVelocity.y, m.PlayerBounceForce);
            EXPECT_EQ(w.lm().scoreObtainedInLevel, score + m.KillScoreValue);
            EXPECT_EQ(m.gameObject().layer(), Monster::kDeadLayer);
            EXPECT_EQ(m.holder().layer(), Monster::kDeadLayer);
            EXPECT_TRUE(m.rb2D->isKinematic());
            EXPECT_EQ(w.plays("enemyFlattened"), 1);
        }
    }
}

TEST(Monster, LandingOnItFlattensItAtAnyFallingSpeed) {
    // Dropped from a little above it, and from high enough to fall at full speed.
    for (float height : {4.5f, 8.0f, 13.0f}) {
        SCOPED_TRACE(height);
        WorldLevel w(kFlat, withMonster(12.5f, -0.5f));
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        Monster& m = *w.monster();
        PlayerController& pc = w.pc();
        // Placed over the enemy's current x, since it has been walking since play began and is no
        // longer at 12.5.
        pc.gameObject().setPosition({m.holder().position().x, height, 0.0f});
        ASSERT_TRUE(w.stepUntil([&] { return m.isStomped || pc.isDying; }, 200));
        EXPECT_TRUE(m.isStomped);
        EXPECT_FALSE(pc.isDying);
        EXPECT_GT(pc.playerVelocity.y, 0.0f);  // bounced
    }
}

TEST(Monster, FlattenedItStaysThenFadesAway) {
    WorldLevel w(kFlat, withMonster(12.5f, -0.5f));
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    Monster& m = *w.monster();
    PlayerController& pc = w.pc();
    pc.gameObject().setPosition({m.holder().position().x, 8.0f, 0.0f});
    ASSERT_TRUE(w.stepUntil([&] { return m.isStomped || pc.isDying; }, 200));
    ASSERT_TRUE(m.isStomped);

    const float x = m.holder().position().x;
    float lastShown = 1.0f;
    ASSERT_TRUE(w.stepUntil(
        [&] {
            // The alpha is sampled only while the holder is active, so what remains is the last
            // value a player could have seen.
            if (m.holder().activeSelf()) lastShown = m.spriteRend->color.a;
            return !m.holder().activeSelf();
        },
        200));
    EXPECT_FALSE(m.gameObject().activeSelf());
    // The fade has to end before less than one FadeRate of alpha is shown; the small margin
    // absorbs float rounding.
    EXPECT_GE(lastShown, m.FadeRate - 1e-6f);
    EXPECT_FLOAT_EQ(m.holder().position().x, x);  // it stayed where it was flattened
}

TEST(Monster, WalkingIntoThePlayerHurtsIt) {
    struct Case {
        bool super;
        PS after;
        bool dies;
    };
    for (const Case& c : {Case{false, PS::Normal, true}, Case{true, PS::Super2Normal, false}}) {
        SCOPED_TRACE(c.super);
        WorldLevel w(kFlat, withMonster(6.5f, -2.0f), "1", savedSuper(c.super));
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        Monster& m = *w.monster();
        PlayerController& pc = w.pc();
        // Stops when the player dies or leaves the starting size, whichever comes first: the small
        // one dies, the big one starts shrinking.
        ASSERT_TRUE(w.stepUntil([&] { return pc.isDying || pc.playerState != (c.super ? PS::Super : PS::Normal); }, 200));
        EXPECT_EQ(pc.isDying, c.dies);
        EXPECT_EQ(pc.playerState, c.after);
        EXPECT_FALSE(m.isStomped);
        EXPECT_FALSE(m.isDying);
    }
}

TEST(Monster, KillMonsterBoxKnocksItOutAndItFallsOutOfTheLevel) {
    WorldLevel w(kFlat, withMonster(12.5f, -2.0f, [](LevelData& level) {
                     // The box stands 4 units to the left of the enemy, in its walking path.
                     level.objects.push_back(WorldLevel::spec("KillMonsterBox", 8.5f, 2.5f));
                 }));
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    Monster& m = *w.monster();
    const int score = w.lm().scoreObtainedInLevel;
    ASSERT_TRUE(w.stepUntil([&] { return m.isDying; }, 200));
    EXPECT_FALSE(m.isStomped);
    EXPECT_TRUE(m.anim->getBool(m.isKilled_hash));
    EXPECT_EQ(m.holder().layer(), Monster::kDeadLayer);
    EXPECT_EQ(w.lm().scoreObtainedInLevel, score + m.KillScoreValue);
    EXPECT_EQ(w.plays("enemyKilled"), 1);
    w.step();
    EXPECT_GT(m.rb2D->velocity().y, 0.0f);  // flung up first
    // Long enough for the upward fling to turn into a fall; the sound count is checked again to
    // show that the second pass through the box does nothing.
    w.step(70);
    EXPECT_LT(m.rb2D->velocity().y, 0.0f);  // and falling back through the kill box, once hit
    EXPECT_EQ(w.plays("enemyKilled"), 1);

    // Then down through the ground into the area below the level.
    ASSERT_TRUE(w.stepUntil([&] { return !m.holder().activeSelf(); }, 400));
    EXPECT_FALSE(m.gameObject().activeSelf());
    EXPECT_FALSE(w.pc().isDying);
}

TEST(Monster, TurnsAtAWall) {
    // Starts 2.5 units before the wall and beyond x 25, so it waits until the player has been
    // carried near enough for it to appear.
    WorldLevel w(kFlat, withMonster(47.5f, 2.0f));
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    Monster& m = *w.monster();
    EXPECT_LT(m.holder().localScale().x, 0.0f);  // faces right
    w.carryPlayerTo(40.0f);
    ASSERT_TRUE(m.appeared);
    // The sign of MoveSpeed is the walking direction, so a negative value means it has turned.
    ASSERT_TRUE(w.stepUntil([&] { return m.MoveSpeed < 0.0f; }, 150));
    EXPECT_GT(m.holder().localScale().x, 0.0f);
    EXPECT_LT(m.holder().position().x, 49.7f);  // stopped short of the wall
    w.step(25);
    EXPECT_LT(m.rb2D->velocity().x, 0.0f);
}

TEST(Monster, TakesTheLevelsWorldUnlessTheFilePicksALook) {
    struct Case {
        const char* world;
        nlohmann::json props;
        const char* sprite;
    };
    const Case cases[] = {
        {"ice", nlohmann::json::object(), "enemy_walker_ice"},
        {"desert", nlohmann::json::object(), "enemy_walker_desert"},
        {"ice", {{"look", "green"}}, "enemy_walker_green"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        // The third case sets an ice world and a green look together, so the file's choice has to
        // win over the world.
        WorldLevel w(kFlat, [&](LevelData& level) {
            level.world = c.world;
            level.objects.push_back(WorldLevel::spec("Monster", 12.5f, 2.5f, c.props));
        });
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        // A search for the prefix at position 0 only: the sprite name may continue after it, and
        // the full name is printed on failure.
        EXPECT_EQ(w.monster()->spriteRend->sprite.rfind(c.sprite, 0), 0u) << w.monster()->spriteRend->sprite;
    }
}
