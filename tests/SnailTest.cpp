/*
 * Puts a Snail into a small level and drives it through its states: walking, shelled after a
 * stomp, backing out, and dying once knocked out. The helpers add the snail to the level, wait
 * until it walks and then place the player against it. Contacts are made by calling the trigger
 * handler directly, so their outcome can be checked at once, while timers and movement need the
 * world to be stepped. Between contacts the player is moved away, so that stepping doesn't bring a
 * second touch.
 */
#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "enemies/Snail.h"

// world_flat.json: ground with its top at y 2, a one-cell stone wall at x 50-51, the player at
// x 3.5. A snail within the first view walks from the first resume on.
namespace {

constexpr const char* kFlat = "world_flat.json";
using SS = Snail::SnailStates;

// Captures by value, because the returned function is called later, when the level is built. The
// height of 2.5 is half a cell above the ground, and the extra edit is skipped when none is given.
auto withSnail(float x, nlohmann::json props = nlohmann::json::object(),
               std::function<void(LevelData&)> more = {}) {
    return [=](LevelData& level) {
        level.objects.push_back(WorldLevel::spec("Snail", x, 2.5f, props));
        if (more) more(level);
    };
}

// The result of the search is dereferenced unchecked, so the level must contain a snail.
Snail& snailOf(WorldLevel& w) {
    return *w.engine->scene().findObjectOfType<Snail>();
}

// The player's body put against the snail: above its stomp marker or level with it.
void touch(WorldLevel& w, Snail& s, bool above, float vy = -5.0f) {
    PlayerController& pc = w.pc();
    const leap::Vec3 marker = s.stompLevel->position();
    // From above, the player is centred on the marker and 0.3 higher. From the side, it is 0.6 to
    // the right and 0.3 lower.
    pc.gameObject().setPosition({marker.x + (above ? 0.0f : 0.6f), marker.y + (above ? 0.3f : -0.3f), 0.0f});
    // Set before the handler runs, since the direction of the fall can decide whether a contact
    // counts as a stomp.
    pc.playerVelocity = {0.0f, vy};
    s.OnTriggerEnter2D(*pc.boxCol);
}

// The player well away from the snail, standing still.
void away(WorldLevel& w) {
    w.pc().gameObject().setPosition({4.0f, 3.0f, 0.0f});
    w.pc().playerVelocity = {};
}

Snail& walkingSnail(WorldLevel& w) {
    Snail& s = snailOf(w);
    // Whether the wait succeeded isn't reported. An ASSERT can't be used in a function that
    // returns a value, so callers check the state themselves.
    w.stepUntil([&] { return s.snailState == SS::walking; }, 50);
    return s;
}

}  // namespace

TEST(Snail, TheDefaultLegendsCharacterPlacesOne) {
    WorldLevel w("enemy_parade.json");  // an "s" in its tiles at x 15
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    Snail* s = w.engine->scene().findObjectOfType<Snail>();
    ASSERT_NE(s, nullptr);
    // The tile at 15 reaches from 15 to 16, so its middle is 15.5.
    EXPECT_NEAR(s->holder().position().x, 15.5f, 0.3f);
}

TEST(Snail, StompedItWithdrawsStandsBacksOutAndWalksOn) {
    // Short times, so that each wait below ends within its 40 steps.
    WorldLevel w(kFlat, withSnail(12.5f, {{"ShellDuration", 0.5}, {"BackingDuration", 0.3}}));
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    Snail& s = walkingSnail(w);
    ASSERT_EQ(s.snailState, SS::walking);
    w.step(5);
    EXPECT_FLOAT_EQ(s.rb2D->velocity().x, -s.MoveSpeed);

    const int score = w.lm().scoreObtainedInLevel;
    touch(w, s, true);
    EXPECT_EQ(s.snailState, SS::shelled);
    EXPECT_TRUE(s.anim->getBool("isShelled"));
    EXPECT_EQ(w.lm().scoreObtainedInLevel, score + 100);
    // The first stomp uses up the reward, which is why the second one further down leaves the
    // score unchanged.
    EXPECT_EQ(s.ScoreValueStomp, 0);
    EXPECT_EQ(w.pc().playerVelocity.y, s.PlayerBounceForce);
    EXPECT_EQ(w.plays("enemyKilled"), 1);
    EXPECT_FALSE(s.rb2D->isKinematic());  // the shell still falls
    away(w);
    w.step(2);
    EXPECT_EQ(s.rb2D->velocity().x, 0.0f);

    ASSERT_TRUE(w.stepUntil([&] { return s.snailState == SS::backing; }, 40));
    EXPECT_TRUE(s.anim->getBool("isBacking"));
    // It stands still while backing out too, and moves again only once it is walking.
    EXPECT_EQ(s.rb2D->velocity().x, 0.0f);
    ASSERT_TRUE(w.stepUntil([&] { return s.snailState == SS::walking; }, 40));
    EXPECT_FALSE(s.anim->getBool("isBacking"));
    EXPECT_FALSE(s.anim->getBool("isShelled"));
    EXPECT_FLOAT_EQ(s.rb2D->velocity().x, -s.MoveSpeed);
    EXPECT_FALSE(s.isDying);

    // Stomped again: a shell and a bounce, but no more score.
    const int again = w.lm().scoreObtainedInLevel;
    touch(w, s, true);
    EXPECT_EQ(s.snailState, SS::shelled);
    EXPECT_EQ(w.lm().scoreObtainedInLevel, again);
    EXPECT_EQ(w.pc().playerVelocity.y, s.PlayerBounceForce);
}

// A fresh shell ignores the player for its grace period, from any side; the first touch after
// it knocks the shell out, bouncing the player only from above.
TEST(Snail, GracePeriodThenAnyTouchKnocksTheShellOut) {
    for (bool above : {false, true}) {
        SCOPED_TRACE(above);
        WorldLevel w(kFlat, withSnail(12.5f, {{"invincibleDuration", 0.3}}));
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        Snail& s = snailOf(w);
        ASSERT_TRUE(w.stepUntil([&] { return s.snailState == SS::walking; }, 50));
        touch(w, s, true);
        ASSERT_EQ(s.snailState, SS::shelled);
        // Out of the way while the time runs, up to its last frame.
        away(w);
        const float dt = leap::Time::kFixedStep;
        // Stops when one more step would use up the grace time. The timer is then still above
        // zero, so the next touch falls on the last protected frame.
        ASSERT_TRUE(w.stepUntil([&] { return s.invincibleTimeLeft - dt <= 0.0f; }, 40));
        ASSERT_GT(s.invincibleTimeLeft, 0.0f);

        const int score = w.lm().scoreObtainedInLevel;
        // A slow fall of -1 differs from the bounce speed, so the check on the player's speed
        // below can tell a bounce from an untouched velocity.
        touch(w, s, above, -1.0f);
        EXPECT_EQ(s.snailState, SS::shelled);  // just before: nothing
        EXPECT_FALSE(w.pc().isDying);
        EXPECT_EQ(w.lm().scoreObtainedInLevel, score);

        away(w);
        // This single step carries the timer to zero or below, which puts the two touches on
        // either side of the limit.
        w.step();
        ASSERT_LE(s.invincibleTimeLeft, 0.0f);
        touch(w, s, above, -1.0f);  // just after: knocked out
        EXPECT_EQ(s.snailState, SS::dying);
        EXPECT_TRUE(s.isDying);
        EXPECT_TRUE(s.anim->getBool("isDying"));
        // The knock-out pays the shot value, added to a score that already includes the stomp.
        EXPECT_EQ(w.lm().scoreObtainedInLevel, score + s.ScoreValueShot);
        EXPECT_EQ(s.holder().layer(), Monster::kDeadLayer);
        EXPECT_EQ(w.pc().playerVelocity.y, above ? s.PlayerBounceForce : -1.0f);
        EXPECT_FALSE(w.pc().isDying);
        // The upward throw is read from the body after a step, not straight after the touch.
        w.step();
        EXPECT_GT(s.rb2D->velocity().y, 0.0f);  // flung up
    }
}

TEST(Snail, ABackingSnailIsKnockedOutByAnyTouch) {
    // The shell time is short to reach backing quickly, and the backing time long so that the
    // snail is still in that state when touched.
    WorldLevel w(kFlat, withSnail(12.5f, {{"ShellDuration", 0.1}, {"BackingDuration", 2.0}}));
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    Snail& s = walkingSnail(w);
    ASSERT_EQ(s.snailState, SS::walking);
    touch(w, s, true);
    away(w);
    ASSERT_TRUE(w.stepUntil([&] { return s.snailState == SS::backing; }, 40));
    // Comes from the side, where a walking snail would hurt the player.
    touch(w, s, false);
    EXPECT_EQ(s.snailState, SS::dying);
    EXPECT_FALSE(s.anim->getBool("isBacking"));
}

TEST(Snail, SideTouches) {
    struct Case {
        const char* name;
        // Prepares the player just before the touch, with no step between them, so a timer set
        // here can't run down while the snail is still waking up.
        std::function<void(PlayerController&)> player;
        bool snailDies;
        bool playerDies;
    };
    const Case cases[] = {
        {"vulnerable player is hurt", [](PlayerController&) {}, false, true},
        {"invincible player knocks it out", [](PlayerController& pc) { pc.SetInvincible(); }, true, false},
        {"blinking player is left alone", [](PlayerController& pc) { pc.HurtInvincibleTimeLeft = 1.0f; },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorldLevel w(kFlat, withSnail(12.5f));
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        Snail& s = snailOf(w);
        ASSERT_TRUE(w.stepUntil([&] { return s.snailState == SS::walking; }, 50));
        c.player(w.pc());
        touch(w, s, false);
        EXPECT_EQ(s.snailState == SS::dying, c.snailDies);
        EXPECT_EQ(w.pc().isDying, c.playerDies);
    }
}

TEST(Snail, ABlinkingPlayerStompsOnlyWhenFalling) {
    WorldLevel w(kFlat, withSnail(12.5f));
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    Snail& s = walkingSnail(w);
    ASSERT_EQ(s.snailState, SS::walking);
    w.pc().HurtInvincibleTimeLeft = 1.0f;
    // The position is the same as in the next touch and only the vertical speed differs. Rising at
    // 3 leaves the snail walking, falling at -3 puts it in its shell.
    touch(w, s, true, 3.0f);
    EXPECT_EQ(s.snailState, SS::walking);
    touch(w, s, true, -3.0f);
    EXPECT_EQ(s.snailState, SS::shelled);
}

TEST(Snail, KnockOutsNeedAWakeAndLivingSnail) {
    // Far enough along the level that the first view doesn't wake it.
    WorldLevel w(kFlat, withSnail(40.5f));
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    Snail& s = snailOf(w);
    ASSERT_EQ(static_cast<int>(s.snailState), 0);  // not reached yet
    // A hit on a sleeping snail is ignored and pays nothing. Bringing the player closer starts it
    // walking, and then the same call works.
    s.GotHit();
    EXPECT_FALSE(s.isDying);
    EXPECT_EQ(w.lm().scoreObtainedInLevel, 0);
    w.carryPlayerTo(30.0f);
    ASSERT_EQ(s.snailState, SS::walking);
    s.GotHit();
    EXPECT_EQ(s.snailState, SS::dying);
    const int score = w.lm().scoreObtainedInLevel;
    s.GotHit();  // already dying
    EXPECT_EQ(w.lm().scoreObtainedInLevel, score);
    // One sound for three calls: the hits before waking and after death play nothing.
    EXPECT_EQ(w.plays("enemyKilled"), 1);
}

TEST(Snail, TurnsAtAWallAndMirrorsAtOnce) {
    // The snail starts to the right of the wall and walks left into it. The player is carried to
    // 42, close enough to wake it.
    WorldLevel w(kFlat, withSnail(53.5f));
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    Snail& s = snailOf(w);
    w.carryPlayerTo(42.0f);
    ASSERT_EQ(s.snailState, SS::walking);
    ASSERT_TRUE(s.Leftward);
    ASSERT_TRUE(w.stepUntil([&] { return !s.Leftward; }, 300));
    // The artwork faces left, so a negative horizontal scale mirrors it to the right.
    EXPECT_LT(s.holder().localScale().x, 0.0f);  // faces right
    // Still past the right side of the wall, so it turned there and didn't pass through.
    EXPECT_GT(s.holder().position().x, 51.0f);
    // The flag and the mirroring change at the turn, and the new speed is read a few steps later.
    w.step(3);
    EXPECT_FLOAT_EQ(s.rb2D->velocity().x, s.MoveSpeed);
}

TEST(Snail, FrozenItsTimersWaitAndItWalksOnAfter) {
    WorldLevel w(kFlat, withSnail(12.5f, {{"ShellDuration", 0.4}}));
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    Snail& s = walkingSnail(w);
    ASSERT_EQ(s.snailState, SS::walking);
    touch(w, s, true);
    away(w);
    w.step(5);
    const float left = s.ShellTimeLeft;
    w.lm().PauseGame();
    // These 50 steps would be enough to end the shell state, since after the pause fewer than that
    // must do. An unchanged timer therefore shows that it really waits.
    w.step(50);
    EXPECT_FLOAT_EQ(s.ShellTimeLeft, left);
    // The frozen snail is on the same layer as a dead one, so the layer alone doesn't say that it
    // died.
    EXPECT_EQ(s.gameObject().layer(), Monster::kDeadLayer);
    w.lm().GameResumes();
    EXPECT_EQ(s.gameObject().layer(), Monster::kWalkingLayer);
    EXPECT_FALSE(s.rb2D->isKinematic());
    ASSERT_TRUE(w.stepUntil([&] { return s.snailState == SS::backing; }, 40));
}

TEST(Snail, LooksOfEachWorldAndPurple) {
    struct Case {
        const char* world;
        nlohmann::json props;
        const char* sheet;
    };
    // The world picks the sheet by default. A look of its own wins over the world, as with desert
    // in an ice level, and isPurple replaces the green sheet in the last case.
    const Case cases[] = {
        {"green", nlohmann::json::object(), "enemy_snail_green"},
        {"ice", nlohmann::json::object(), "enemy_snail_ice"},
        {"desert", nlohmann::json::object(), "enemy_snail_desert"},
        {"ice", {{"look", "desert"}}, "enemy_snail_desert"},
        {"green", {{"isPurple", true}}, "enemy_snail_purple"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        WorldLevel w(kFlat, [&](LevelData& level) {
            level.world = c.world;
            level.objects.push_back(WorldLevel::spec("Snail", 12.5f, 2.5f, c.props));
        });
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        Snail& s = walkingSnail(w);
        // A find that starts at 0 and returns 0 means the name begins with this text. The colon
        // ends the sheet name, so a longer name with the same beginning doesn't match.
        EXPECT_EQ(s.spriteRend->sprite.rfind(std::string(c.sheet) + ":", 0), 0u) << s.spriteRend->sprite;
        touch(w, s, true);
        away(w);
        // The sprite is checked after a step, which gives the animation time to show the shell
        // from the same sheet.
        w.step();
        EXPECT_EQ(s.spriteRend->sprite, std::string(c.sheet) + ":shell");
    }
}
