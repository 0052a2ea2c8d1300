/*
 * Fires fireballs in a running level and checks their launch, flight, bounces, endings and return
 * to the pool. A test builds a WorldLevel from the flat fixture, with optional changes to the
 * level data and a saved form, and must get through reachInGame before it uses the player.
 * ShootButtonDown then wakes an idle object from the player's pool, and the test steps frames
 * while reading the shot's body, collider and animator. Pool, score and sound counts live in the
 * WorldLevel, so loops over cases build a new one on each pass.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "WorldTestSupport.h"
#include "content/prefabs/ProjectilePrefab.h"
#include "player/Player_Projectile.h"

// world_flat.json: ground with its top at y 2, a one-cell stone wall at x 50-51, the player
// at x 3.5, saved as grown so it can shoot from the start.
namespace {

constexpr const char* kFlat = "world_flat.json";
using PS = PlayerController::PlayerStates;

// Gives back a setup step that writes the form and skin into the engine's prefs. Both arguments
// are captured by value, so the step can still run after this call has returned.
auto savedForm(bool super, int skin = 0) {
    return [=](leap::Engine& e) {
        e.prefs().setInt("superPlayer", super ? 1 : 0);
        e.prefs().setInt("skinSelected", skin);
    };
}

// Adds to the level's object list instead of replacing it, so whatever the fixture already places
// stays in.
auto withObjects(std::vector<ObjectSpec> objects) {
    return [=](LevelData& level) {
        for (const ObjectSpec& o : objects) level.objects.push_back(o);
    };
}

// The scene search passes over inactive objects, so idle pool members are left out and the size of
// the result is the number of fireballs now in use.
std::vector<Player_Projectile*> flying(WorldLevel& w) {
    return w.engine->scene().findObjectsOfType<Player_Projectile>();
}

// Looks at the front of the pool, which is the object the first shot takes while the whole pool is
// idle. The pool has to exist already, so call this after reachInGame.
Player_Projectile& firstShot(WorldLevel& w) {
    return *w.pc().projectiles.front()->getComponent<Player_Projectile>();
}

}  // namespace

TEST(Fireball, PoolIsBuiltIdleWithThePlayer) {
    WorldLevel w(kFlat, {}, "1", savedForm(true));
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    ASSERT_EQ(w.pc().projectiles.size(), 10u);
    for (leap::GameObject* shot : w.pc().projectiles) {
        EXPECT_FALSE(shot->activeSelf());
        EXPECT_EQ(shot->layer(), kProjectileLayer);
    }
    // Ten fireballs exist at this point, yet none counts as flying, which the later tests rely on
    // when they use flying() as a count.
    EXPECT_TRUE(flying(w).empty());
}

TEST(Fireball, FlyesTheFacingWayAndBouncesAlongTheGround) {
    for (bool right : {true, false}) {
        SCOPED_TRACE(right);
        WorldLevel w(
            kFlat, [](LevelData& level) { level.player.x = 12.5f; }, "1", savedForm(true));
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        PlayerController& pc = w.pc();
        // Facing is carried by the player's scale, so setting the scale is enough to turn the shot
        // round without walking the player first.
        pc.gameObject().setLocalScale(right ? pc.moveRightVector : pc.moveLeftVector);
        pc.ShootButtonDown();
        Player_Projectile& shot = firstShot(w);
        ASSERT_TRUE(shot.gameObject().activeSelf());
        // No frame has been stepped since the shot, so the fireball must still be at the spawn
        // point and have its full launch speed.
        EXPECT_NEAR(shot.gameObject().position().x, pc.projectileSpawnPos->position().x, 1e-4f);
        EXPECT_EQ(shot.rb2D->velocity().x, right ? shot.moveSpeed : -shot.moveSpeed);
        EXPECT_EQ(w.plays("playerShoots"), 1);

        // It comes down, bounces off the ground and keeps its speed along it.
        float lowest = 100.0f, highestAfter = 0.0f;
        bool bounced = false;
        // Forty frames are the limit, and the loop stops early if the fireball goes back to the
        // pool, since its position would then say nothing about the flight.
        for (int i = 0; i < 40 && shot.gameObject().activeSelf(); ++i) {
            const float before = shot.rb2D->velocity().y;
            w.step();
            const float y = shot.gameObject().position().y;
            lowest = std::min(lowest, y);
            // A bounce shows as the vertical speed turning from down to up within a single step.
            // Gravity alone can't do that, so the speed from before the step has to be kept for
            // comparison.
            if (before < 0.0f && shot.rb2D->velocity().y > 0.0f) bounced = true;
            if (bounced) highestAfter = std::max(highestAfter, y);
        }
        EXPECT_TRUE(bounced);
        EXPECT_GT(lowest, 2.0f);  // never into the ground
        // The ball has to climb clearly after the turn. A tiny upward speed at the contact would
        // set the bounced flag but fail here.
        EXPECT_GT(highestAfter, lowest + 0.2f);
        EXPECT_FALSE(shot.exploding);
    }
}

// The three endings of a flight: an enemy is hit, the edge of the view takes the fireball
// silently, anything else makes it burst with a sound. The level's activation triggers are
// not met at all: the ball flies on through one to the edge of the view.
TEST(Fireball, ContactOutcomes) {
    struct Case {
        const char* name;
        std::vector<ObjectSpec> objects;
        bool enemyHit;
        // Counts the "bulletExplodes" sound alone. The enemy case expects 0 although its burst is
        // shown, because that hit is heard as "enemyKilled" instead.
        int burstSounds;
        bool goneAtOnce;  // no burst played
    };
    const Case cases[] = {
        {"enemy", {WorldLevel::spec("Monster", 9.5f, 2.5f, {{"MoveSpeed", -0.5}})}, true, 0, false},
        {"view edge", {}, false, 0, true},
        {"activation trigger",
         {WorldLevel::spec("ObjectActivationTrigger", 10.5f, 2.5f, {{"width", 2}, {"height", 4}})},
         false,
         0,
         true},
        {"other", {WorldLevel::spec("Player_Killer", 8.5f, 2.5f, {{"height", 4}})}, false, 1, false},
        {"wall", {WorldLevel::spec("stoneWall", 0, 0)}, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ObjectSpec> objects = c.objects;
        // The wall is made of level tiles, not of a placed object, so this case drops its object
        // list and has the cells written into the tile rows below.
        const bool wall = std::string(c.name) == "wall";
        if (wall) objects.clear();
        WorldLevel w(
            kFlat,
            [&](LevelData& level) {
                withObjects(objects)(level);
                // Two cells in the same column of neighbouring rows, ahead of the player at x 3.5,
                // so the ball runs into a side and not just onto a top.
                if (wall) level.tiles[6][9] = '=', level.tiles[5][9] = '=';
            },
            "1", savedForm(true));
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        // Read before the shot, so the check further down compares the gain from this hit and
        // doesn't depend on what the score was at the start.
        const int score = w.lm().scoreObtainedInLevel;
        w.pc().ShootButtonDown();
        Player_Projectile& shot = firstShot(w);
        // Waits for either ending: a burst sets exploding while the object stays active, and the
        // view edge deactivates it with no burst. 200 frames without one of them fails the case.
        ASSERT_TRUE(w.stepUntil([&] { return shot.exploding || !shot.gameObject().activeSelf(); }, 200));
        EXPECT_FALSE(shot.canCollide);
        EXPECT_EQ(w.plays("bulletExplodes"), c.burstSounds);
        // Skipped when the level holds no monster. With one, the kill must mark it as dying, add
        // its own KillScoreValue and sound once.
        if (Monster* m = w.monster()) {
            EXPECT_EQ(m->isDying, c.enemyHit);
            EXPECT_EQ(w.lm().scoreObtainedInLevel, score + (c.enemyHit ? m->KillScoreValue : 0));
            EXPECT_EQ(w.plays("enemyKilled"), c.enemyHit ? 1 : 0);
        }
        if (c.goneAtOnce) {
            EXPECT_FALSE(shot.gameObject().activeSelf());
            // Being inactive isn't enough here: the ball must have passed the right edge of the
            // view, which also shows that the activation trigger on its way didn't stop it.
            EXPECT_GT(shot.gameObject().position().x, w.pc().rightViewportVector3.x);
            continue;
        }
        // The burst stays put, meets nothing more, and hands the fireball back when played.
        EXPECT_TRUE(shot.gameObject().activeSelf());
        // With the collider off and the body kinematic, the burst can neither touch anything else
        // nor be moved by gravity, so the position after three more frames can be compared
        // exactly.
        EXPECT_FALSE(shot.circleCol->enabled());
        EXPECT_TRUE(shot.rb2D->isKinematic());
        EXPECT_TRUE(shot.anim->getBool(shot.isExploding_hash));
        const leap::Vec3 at = shot.gameObject().position();
        w.step(3);
        EXPECT_EQ(shot.gameObject().position(), at);
        ASSERT_TRUE(w.stepUntil([&] { return !shot.gameObject().activeSelf(); }, 30));
        // Counted again after the burst has ended, to catch a second sound from the same fireball.
        EXPECT_EQ(w.plays("bulletExplodes"), c.burstSounds);
    }
}

// The gap between shots is set to 0 so that eleven presses in one frame all get through. Ten of
// them use up the pool. The eleventh still plays the shooting sound, giving 11 sounds for 10
// fireballs, but finds no idle object and adds none.
TEST(Fireball, PoolNeverGrowsAndAFullPoolLaunchesNothing) {
    WorldLevel w(
        kFlat, [](LevelData& level) { level.player.props["ShootGapDuration"] = 0.0; }, "1", savedForm(true));
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    for (int i = 0; i < 11; ++i) w.pc().ShootButtonDown();
    EXPECT_EQ(w.plays("playerShoots"), 11);
    EXPECT_EQ(flying(w).size(), 10u);
    EXPECT_EQ(w.pc().projectiles.size(), 10u);
    // Once one is back in the pool, it is the one the next shot takes.
    Player_Projectile& first = firstShot(w);
    // Frees the front object while the other nine keep flying, so it is the one idle member the
    // next press can use, and the count returns to 10.
    first.DestroyIt();
    w.pc().ShootButtonDown();
    EXPECT_TRUE(first.gameObject().activeSelf());
    EXPECT_EQ(flying(w).size(), 10u);
}

TEST(Fireball, ShootGapHoldsTheNextShot) {
    WorldLevel w(kFlat, {}, "1", savedForm(true));
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    PlayerController& pc = w.pc();
    pc.ShootButtonDown();
    // A second press in the same frame, which the gap must swallow without restarting or
    // shortening it.
    pc.ShootButtonDown();
    EXPECT_EQ(w.plays("playerShoots"), 1);
    EXPECT_FLOAT_EQ(pc.ShootGapTimeLeft, pc.ShootGapDuration);
    // Checks one frame on either side of the gap's end, which leaves room for float rounding in
    // the division. If the gap came to 25 frames, the press after 24 would be refused and the one
    // after 26 accepted.
    const int gapFrames = static_cast<int>(pc.ShootGapDuration / leap::Time::kFixedStep);
    w.step(gapFrames - 1);
    pc.ShootButtonDown();
    EXPECT_EQ(w.plays("playerShoots"), 1);
    w.step(2);
    pc.ShootButtonDown();
    EXPECT_EQ(w.plays("playerShoots"), 2);
}

TEST(Fireball, NoShotWhenSmallOrChangingForm) {
    struct Case {
        const char* name;
        bool super;
        // Runs once the level is in play. No frame is stepped between it and the first press, so
        // the change of form has only just begun when the shot is tried.
        std::function<void(PlayerController&)> then;
    };
    const Case cases[] = {
        {"Normal", false, [](PlayerController&) {}},
        {"growing", false, [](PlayerController& pc) { pc.UpgradeToSuper(); }},
        {"shrinking", true, [](PlayerController& pc) { pc.GotHit(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorldLevel w(kFlat, {}, "1", savedForm(c.super));
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        c.then(w.pc());
        w.pc().ShootButtonDown();
        // The button call has already been refused by now. The key is read during the next step,
        // so this tries the keyboard way of shooting as well.
        w.engine->input().setKey(leap::Key::Space, true);
        w.step();
        EXPECT_EQ(w.plays("playerShoots"), 0);
        EXPECT_TRUE(flying(w).empty());
    }
}

TEST(Fireball, FrozenInFlightResumesItsExactVelocity) {
    WorldLevel w(kFlat, {}, "1", savedForm(true));
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    w.pc().ShootButtonDown();
    Player_Projectile& shot = firstShot(w);
    w.step(4);
    // Taken in mid-flight after four frames. It is compared for exact equality right after
    // GameResumes, before another step can apply gravity, so the velocity has to be stored and put
    // back, not worked out again.
    const leap::Vec2 v = shot.rb2D->velocity();
    const leap::Vec3 at = shot.gameObject().position();
    w.lm().PauseGame();
    w.step(20);
    EXPECT_TRUE(shot.Frozen);
    EXPECT_FALSE(shot.canCollide);
    EXPECT_EQ(shot.gameObject().position(), at);
    w.lm().GameResumes();
    EXPECT_EQ(shot.rb2D->velocity(), v);
    EXPECT_TRUE(shot.canCollide);
}

TEST(Fireball, LookFollowsTheSkin) {
    struct Case {
        int skin;
        const char* state;
        const char* sheet;
    };
    for (const Case& c : {Case{0, "player_fireball_defaultskin", "player_fireball_default"},
                          Case{1, "player_fireball_defaultskin", "player_fireball_default"},
                          Case{2, "player_fireball_defaultskin", "player_fireball_default"},
                          Case{3, "player_fireball_bear", "player_fireball_bear"},
                          Case{4, "player_fireball_gentleman", "player_fireball_gentleman"},
                          Case{5, "player_fireball_ninja", "player_fireball_ninja"}}) {
        SCOPED_TRACE(c.skin);
        WorldLevel w(kFlat, {}, "1", savedForm(true, c.skin));
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        w.pc().ShootButtonDown();
        Player_Projectile& shot = firstShot(w);
        w.step();
        EXPECT_EQ(shot.anim->currentStateName(), c.state);
        const auto* sprite = shot.gameObject().getComponent<leap::SpriteRenderer>();
        // rfind with position 0 tests for a prefix. The colon closes the sheet name, so a longer
        // name that merely begins the same way doesn't match.
        EXPECT_EQ(sprite->sprite.rfind(std::string(c.sheet) + ":", 0), 0u) << sprite->sprite;
    }
}

// However fast it flies, a fireball bounces as high the thirtieth time as the first.
TEST(Fireball, BouncesKeepTheirHeight) {
    constexpr int kBounces = 30;
    for (double speed : {0.5, 2.0, 9.0, 20.0}) {
        SCOPED_TRACE(speed);
        // Flat ground all the way, long enough for thirty bounces at the fastest.
        const auto longFlat = [&](LevelData& level) {
            const std::size_t width = 700;
            // Rebuilds each row from its first cell: ground rows become ground throughout and the
            // others become empty. This also removes the stone wall at x 50-51, which would end
            // the flight.
            for (std::size_t row = 0; row < level.tiles.size(); ++row)
                level.tiles[row] = std::string(width, level.tiles[row][0] == '#' ? '#' : '.');
            level.player.props["projectileMoveSpeed"] = speed;
        };
        WorldLevel w(kFlat, longFlat, "1", savedForm(true));
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        PlayerController& pc = w.pc();
        pc.ShootButtonDown();
        Player_Projectile& shot = firstShot(w);
        leap::GameObject& player = pc.gameObject();
        std::vector<float> tops;
        float vy = shot.rb2D->velocity().y;
        // The frame limit ends the loop if the ball stops bouncing. The count of tops is checked
        // afterwards, so stopping early still fails the test.
        for (int i = 0; i < 20000 && tops.size() < kBounces && shot.gameObject().activeSelf(); ++i) {
            // The player (and the view) keeps up with the ball, a little behind it.
            const leap::Vec3 at = shot.gameObject().position();
            // Without this the ball would reach the edge of the view and be taken back long before
            // thirty bounces.
            player.setPosition({at.x - 2.0f, player.position().y, 0.0f});
            w.step();
            const float now = shot.rb2D->velocity().y;
            // A top is the step in which the upward speed runs out. The height is sampled once a
            // frame, so it can lie slightly below the true peak, hence the tolerance below.
            if (vy > 0.0f && now <= 0.0f) tops.push_back(shot.gameObject().position().y);
            vy = now;
        }
        ASSERT_FALSE(shot.exploding);
        ASSERT_EQ(tops.size(), static_cast<std::size_t>(kBounces));
        // Heights above the ball resting on the ground (top at y 2).
        const float ground = 2.0f + shot.circleCol->radius();
        const float first = tops.front() - ground;
        ASSERT_GT(first, 0.1f);
        // The tolerance is 2% of the first height and is measured from that first bounce, not from
        // the previous one, so a small loss on each bounce can't add up unnoticed. A first height
        // of 1.0 allows 0.98 to 1.02 for all thirty.
        for (std::size_t i = 0; i < tops.size(); ++i)
            EXPECT_NEAR(tops[i] - ground, first, 0.02f * first) << "bounce " << i + 1;
    }
}
