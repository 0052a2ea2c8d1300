/*
 * Plays moving, shuttling, cyclic and falling platforms and springs in a small level with a
 * player, and checks frame by frame how the player moves with them. A test describes its objects
 * by specs, may edit the level data for end markers or stone tiles, and confirms that the world
 * was built before it looks anything up. The player is then placed with its feet on a surface and
 * given a few frames to be noticed. From there the moves of player and platform are compared over
 * the same step, including while the game is paused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HazardWorld.h"
#include "items/CyclicPlatform.h"
#include "items/Falling_Platform.h"
#include "items/MovingPlatform.h"
#include "items/ShuttlePlatform.h"
#include "items/SpringJumper.h"
#include "items/Spring_Foot_Detector.h"

namespace {

// Distance from a platform's centre to its top: one centred at y 3.75 carries feet at y 4.
constexpr float kHalfThickness = 0.25f;

using W = HazardWorld;

// Stands the player on the platform and lets it settle there.
void standOn(HazardWorld& w, const leap::GameObject& platform, float dx = 0.0f) {
    w.place(platform.position().x + dx, platform.position().y + kHalfThickness);
    w.step(2);
}

// The shape the spring's detector is handed when a test calls its callbacks directly. Both lookups
// are followed without a check, so the player must have this child.
leap::Shape& foot(HazardWorld& w) {
    return *w.body().findChild("FootTrigger")->getComponent<leap::Shape>();
}

}  // namespace

TEST(PlatformRider, ARiderMovesByExactlyThePlatformsVerticalMoveAndStandsAsOnGround) {
    HazardWorld w({W::spec("MovingPlatform", 10.5f, 4.0f, {{"moveSpeed", 2.0}})}, [](LevelData& level) {
        // objects[0] is the first spec in the list. Its markers are the two ends of the path, here
        // 2 units apart, so a round trip at speed 2 takes 2 s.
        level.objects[0].markers = {{"Position1", {10.5f, 4.0f}}, {"Position2", {10.5f, 6.0f}}};
    });
    // The lookup below needs the platform to exist, so a level that failed to build ends the test
    // here and prints its problems.
    ASSERT_TRUE(w.ok()) << w.problems;
    MovingPlatform& p = w.the<MovingPlatform>();
    leap::GameObject& o = p.gameObject();
    standOn(w, o);
    ASSERT_TRUE(p.isPlayerAttached);
    bool wentUp = false, cameDown = false;
    for (int i = 0; i < 130; ++i) {
        const float py = o.position().y;
        const float y = w.body().position().y;
        w.step();
        const float dy = o.position().y - py;
        // The two flags make sure the platform really moved, since a still one would pass the
        // checks below. Coming down counts only after going up, so both directions are covered in
        // turn.
        wentUp |= dy > 0.0f;
        cameDown |= wentUp && dy < 0.0f;
        ASSERT_NEAR(w.body().position().y - y, dy, 1e-4f) << "frame " << i;
        ASSERT_NEAR(w.feet(), o.position().y + kHalfThickness, 1e-4f) << "no sinking, no jitter";
        ASSERT_TRUE(w.pc().isGrounded);
    }
    EXPECT_TRUE(wentUp && cameDown) << "end to end and back";
}

// This platform carries its rider up and down but not sideways: the player's x must not change at
// all while the platform moves more than 0.7 beneath it.
TEST(PlatformRider, APlatformMovingSidewaysSlidesUnderTheRider) {
    HazardWorld w({W::spec("MovingPlatform", 10.5f, 4.0f, {{"moveSpeed", 1.0}})}, [](LevelData& level) {
        level.objects[0].markers = {{"Position1", {10.5f, 4.0f}}, {"Position2", {14.5f, 4.0f}}};
    });
    ASSERT_TRUE(w.ok()) << w.problems;
    leap::GameObject& o = w.the<MovingPlatform>().gameObject();
    standOn(w, o);
    const leap::Vec3 at = w.body().position();
    const float x0 = o.position().x;
    w.step(40);
    EXPECT_GT(o.position().x, x0 + 0.7f);
    EXPECT_FLOAT_EQ(w.body().position().x, at.x);
    EXPECT_NEAR(w.body().position().y, at.y, 1e-5f);
}

// Unlike the platform above, this one takes its rider along in x and y. The rider also stands off
// the centre in two cases, so it must keep its place and not be drawn to the middle.
TEST(ShuttlePlatformTest, ARiderIsCarriedByTheWholeMoveSidewaysAndAslant) {
    struct Case {
        const char* name;
        leap::Vec2 to;  // Position2; Position1 is where the platform starts
        float standAt;  // the rider's x on the platform, from its centre
    };
    for (const Case& c : {Case{"sideways", {14.5f, 4.0f}, 0.0f}, Case{"aslant", {13.5f, 6.0f}, -0.8f},
                          Case{"back and forth", {12.5f, 4.0f}, 0.6f}}) {
        SCOPED_TRACE(c.name);
        HazardWorld w({W::spec("ShuttlePlatform", 10.5f, 4.0f, {{"moveSpeed", 2.0}})}, [&](LevelData& level) {
            level.objects[0].markers = {{"Position1", {10.5f, 4.0f}}, {"Position2", c.to}};
        });
        ASSERT_TRUE(w.ok()) << w.problems;
        ShuttlePlatform& p = w.the<ShuttlePlatform>();
        leap::GameObject& o = p.gameObject();
        standOn(w, o, c.standAt);
        ASSERT_TRUE(p.isPlayerAttached);
        leap::Vec2 travelled;
        for (int i = 0; i < 260; ++i) {
            const leap::Vec2 from = o.position().xy();
            const leap::Vec2 rider = w.body().position().xy();
            w.step();
            const leap::Vec2 move = o.position().xy() - from;
            // Adds up the size of each move whatever its direction, so the way back counts too. On
            // the path of 4 units, more than 4.5 proves that the platform has turned.
            travelled = travelled + leap::Vec2{std::fabs(move.x), std::fabs(move.y)};
            ASSERT_NEAR(w.body().position().x - rider.x, move.x, 1e-4f) << "frame " << i;
            ASSERT_NEAR(w.body().position().y - rider.y, move.y, 1e-4f) << "frame " << i;
            // Catches slow drift: errors within the 1e-4 allowed per frame could add up to 0.026
            // over 260 frames.
            ASSERT_NEAR(w.body().position().x - o.position().x, c.standAt, 1e-3f) << "frame " << i;
            ASSERT_TRUE(w.pc().isGrounded);
        }
        EXPECT_GT(travelled.x, std::fabs(c.to.x - 10.5f) + 0.5f) << "end to end and back";
    }
}

TEST(ShuttlePlatformTest, AWallStopsTheRiderAndThePlatformSlidesOnUnderIt) {
    // A stone wall from y = 4 up, at x 15..16; the platform (top at y = 4) passes under it.
    HazardWorld w({W::spec("ShuttlePlatform", 10.5f, 3.75f, {{"moveSpeed", 2.0}})}, [](LevelData& level) {
        level.objects[0].markers = {{"Position1", {10.5f, 3.75f}}, {"Position2", {19.5f, 3.75f}}};
        // Rows count from the top of the level: row 7 covers y 4 to 5 and row 5 covers y 6 to 7.
        // Column 15 is x 15 to 16.
        for (int row = 5; row <= 7; ++row) level.tiles[static_cast<std::size_t>(row)][15] = '=';
    });
    ASSERT_TRUE(w.ok()) << w.problems;
    leap::GameObject& o = w.the<ShuttlePlatform>().gameObject();
    standOn(w, o);
    float rightmost = 0.0f;
    for (int i = 0; i < 200; ++i) {
        w.step();
        // Follows the right edge of the player's box, which is what meets the wall, and not its
        // centre.
        rightmost = std::max(rightmost, w.pc().boxCol->bounds().max().x);
        ASSERT_LE(w.pc().boxCol->bounds().max().x, 15.0f + 1e-4f) << "frame " << i;
    }
    // Without this a rider that was never carried would also pass the limit in the loop.
    EXPECT_GT(rightmost, 14.95f) << "carried right up to the wall";
    EXPECT_GT(o.position().x, 17.0f) << "the platform went on without it";
}

TEST(PlatformRider, AfterJumpingOffTheRiderIsCarriedNoMore) {
    HazardWorld w({W::spec("MovingPlatform", 10.5f, 4.0f, {{"moveSpeed", 2.0}})}, [](LevelData& level) {
        level.objects[0].markers = {{"Position1", {10.5f, 4.0f}}, {"Position2", {10.5f, 8.0f}}};
    });
    ASSERT_TRUE(w.ok()) << w.problems;
    MovingPlatform& p = w.the<MovingPlatform>();
    standOn(w, p.gameObject());
    w.step(5);
    ASSERT_TRUE(w.pc().isGrounded);
    w.pc().JumpButtonDown();
    // The jump speed is set by the call itself, before any frame has run.
    EXPECT_FLOAT_EQ(w.pc().playerVelocity.y, w.pc().jumpSpeed);
    w.step(2);
    ASSERT_FALSE(p.isPlayerAttached);
    for (int i = 0; i < 10; ++i) {
        // The player's velocity is updated by gravity first and the move then uses the new value,
        // so the forecast does the same. A platform still carrying it would add its own move and
        // break the match.
        const float vy = w.pc().playerVelocity.y + w.pc().gravity * w.dt();
        const float y = w.body().position().y;
        w.step();
        EXPECT_NEAR(w.body().position().y - y, vy * w.dt(), 1e-4f) << "its own flight only, frame " << i;
    }
}

TEST(PlatformRider, ARiderIsNeverCarriedIntoACeiling) {
    // A stone ceiling whose underside is at y = 7.
    HazardWorld w({W::spec("MovingPlatform", 10.5f, 4.0f, {{"moveSpeed", 2.0}})}, [](LevelData& level) {
        level.objects[0].markers = {{"Position1", {10.5f, 4.0f}}, {"Position2", {10.5f, 9.0f}}};
        // 8 + 5 + 27 makes a row of 40 tiles with stone in columns 8 to 12, above the platform at
        // x 10.5. The path ends at y 9, so the platform itself goes on past the ceiling.
        level.tiles[4] = std::string(8, '.') + "=====" + std::string(27, '.');
    });
    ASSERT_TRUE(w.ok()) << w.problems;
    leap::GameObject& o = w.the<MovingPlatform>().gameObject();
    standOn(w, o);
    float highestHead = 0.0f;
    for (int i = 0; i < 150; ++i) {
        w.step();
        // The top of the player's box. It must come close to 7 at some time and never go beyond
        // it.
        highestHead = std::max(highestHead, w.pc().boxCol->bounds().max().y);
        ASSERT_LE(w.pc().boxCol->bounds().max().y, 7.0f + 1e-4f) << "frame " << i;
    }
    EXPECT_GT(highestHead, 6.9f) << "carried right up to it";
}

// The platform sinks from 4.5 to 3.6 and then jumps to 9.0. A rider that took over the platform's
// whole move would be thrown up with it, more than 5 units in one frame.
TEST(CyclicPlatformTest, SlidesDownWrapsToTheTopAndLeavesItsRiderBehind) {
    HazardWorld w({W::spec("CyclicPlatform", 10.5f, 4.5f, {{"bottomPos", 3.6}, {"topPos", 9.0}})});
    ASSERT_TRUE(w.ok()) << w.problems;
    CyclicPlatform& p = w.the<CyclicPlatform>();
    leap::GameObject& o = p.gameObject();
    standOn(w, o);
    w.step(4);  // settled on it
    ASSERT_TRUE(p.isPlayerAttached);
    bool wrapped = false;
    for (int i = 0; i < 40 && !wrapped; ++i) {
        const float py = o.position().y;
        const float y = w.body().position().y;
        w.step();
        // moveSpeed is negative here, so the only way for the platform to gain height is the wrap.
        wrapped = o.position().y > py;
        if (wrapped)  // carried down a last time; with nothing under it, it starts to fall
            EXPECT_LT(w.body().position().y - y, p.moveSpeed * w.dt() + 1e-4f);
        else
            EXPECT_NEAR(w.body().position().y - y, p.moveSpeed * w.dt(), 1e-4f);
    }
    ASSERT_TRUE(wrapped);
    // The wrap puts it exactly at topPos, with nothing carried over from how far it had passed the
    // bottom.
    EXPECT_FLOAT_EQ(o.position().y, 9.0f);
    EXPECT_LT(w.body().position().y, 6.0f);
}

TEST(CyclicPlatformTest, AColumnOfThemKeepsItsSpacingAndARisingOneNeverWraps) {
    HazardWorld w({W::spec("CyclicPlatform", 10.5f, 3.0f, {{"bottomPos", 2.0}, {"topPos", 14.0}}),
                   W::spec("CyclicPlatform", 10.5f, 7.0f, {{"bottomPos", 2.0}, {"topPos", 14.0}}),
                   W::spec("CyclicPlatform", 10.5f, 11.0f, {{"bottomPos", 2.0}, {"topPos", 14.0}}),
                   W::spec("CyclicPlatform", 20.5f, 3.0f)});
    ASSERT_TRUE(w.ok()) << w.problems;
    // The indexes rely on the order of the specs: ps[3] is the platform at x 20.5, the only one
    // given a positive speed.
    std::vector<CyclicPlatform*> ps = w.all<CyclicPlatform>();
    ASSERT_EQ(ps.size(), 4u);
    ps[3]->moveSpeed = 2.0f;  // a level file may not ask for this: such a platform only rises
    float rising = ps[3]->gameObject().position().y;
    int wraps = 0;
    for (int i = 0; i < 400; ++i) {
        const float before = ps[0]->gameObject().position().y;
        w.step();
        // Platform 0 sinks on every other frame, so each frame on which it is higher than before
        // counts as one wrap.
        wraps += ps[0]->gameObject().position().y > before;
        ASSERT_GT(ps[3]->gameObject().position().y, rising);
        rising = ps[3]->gameObject().position().y;
        // A sinking platform may end a frame a little below bottomPos before it wraps, which the
        // 0.05 allows. The rising one may never be below its start at y 3.
        for (CyclicPlatform* p : ps)
            ASSERT_GE(p->gameObject().position().y, p == ps[3] ? 3.0f : 2.0f - 0.05f);
    }
    EXPECT_GE(wraps, 2);
    EXPECT_GT(rising, 16.0f) << "past its top without wrapping";
}

// Covers the whole life of the platform: at rest, falling with its rider, held by a pause, and
// falling on alone once the ground has stopped the rider.
TEST(FallingPlatformTest, StartsFallingWhenTheFeetArriveAndNeverComesBack) {
    HazardWorld w({W::spec("Falling_Platform", 10.5f, 5.0f, {{"YVelocity", -2.5}})});
    ASSERT_TRUE(w.ok()) << w.problems;
    Falling_Platform& p = w.the<Falling_Platform>();
    leap::GameObject& o = p.gameObject();
    w.step(50);
    EXPECT_FLOAT_EQ(o.position().y, 5.0f) << "rests until stepped on";
    standOn(w, o);
    ASSERT_TRUE(p.isFalling);
    for (int i = 0; i < 20; ++i) {
        const float py = o.position().y;
        const float y = w.body().position().y;
        w.step();
        // The same distance each frame, so its fall does not speed up as that of a body under
        // gravity would.
        ASSERT_NEAR(o.position().y - py, -2.5f * w.dt(), 1e-5f) << "at a constant speed";
        ASSERT_NEAR(w.body().position().y - y, -2.5f * w.dt(), 1e-4f) << "with its rider";
    }
    // Paused, both hold still.
    w.lm().PauseGame();
    const float held = o.position().y;
    const float riderHeld = w.body().position().y;
    w.step(30);
    EXPECT_EQ(o.position().y, held);
    EXPECT_EQ(w.body().position().y, riderHeld);
    ASSERT_TRUE(w.resume());
    // Through the ground: the rider stops on it and the platform falls on for good.
    float last = o.position().y;
    // Each frame must take it lower, so a stop at the ground or a return to the start would fail
    // at once.
    for (int i = 0; i < 600; ++i) {
        w.step();
        ASSERT_LT(o.position().y, last);
        last = o.position().y;
    }
    // The ground's top is at y 2, where the feet stay while the platform goes below -20.
    EXPECT_NEAR(w.feet(), 2.0f, 1e-3f);
    EXPECT_FALSE(p.isPlayerAttached);
    EXPECT_TRUE(p.isFalling);
    EXPECT_LT(last, -20.0f);
}

TEST(SpringTest, SquashesUnderThePlayerInThreeDropsThenThrowsItUp) {
    HazardWorld w({W::spec(
        "SpringJumper", 10.5f, 2.5f,
        {{"dropdistance1", 0.1}, {"dropdistance2", 0.125}, {"dropdistance3", 0.15}, {"jumpForce", 26.0}})});
    ASSERT_TRUE(w.ok()) << w.problems;
    SpringJumper& s = w.the<SpringJumper>();
    w.place(10.5f, 3.0f);
    ASSERT_TRUE(w.stepUntil([&] { return s.stillStepped; }, 10));
    EXPECT_TRUE(s.anim->getBool("isStepped"));
    std::vector<float> feet;
    // Ends on the first frame with an upward velocity, so feet holds the squash up to the throw.
    // The limit of 20 keeps a spring that never fires from looping on.
    for (int i = 0; i < 20 && w.pc().playerVelocity.y <= 0.0f; ++i) {
        w.step();
        feet.push_back(w.feet());
    }
    ASSERT_FALSE(feet.empty());
    // 0.1 + 0.125 + 0.15 = 0.375, so the lowest point of the feet is 2.625.
    EXPECT_NEAR(*std::min_element(feet.begin(), feet.end()), 3.0f - 0.375f, 1e-3f)
        << "pushed down by all three";
    // Each drop is a step of its own, 0.1, then 0.125, then 0.15 down.
    std::vector<float> levels;
    // Merges frames at the same height into one entry, whatever time each drop lasts. The expected
    // levels are 3.0, 2.9, 2.775 and 2.625.
    for (float f : feet)
        if (levels.empty() || std::fabs(f - levels.back()) > 1e-3f) levels.push_back(f);
    // Four levels are needed for the three differences below, and reading levels[3] from a shorter
    // list would be out of range.
    ASSERT_GE(levels.size(), 4u);
    EXPECT_NEAR(levels[0] - levels[1], 0.1f, 1e-3f);
    EXPECT_NEAR(levels[1] - levels[2], 0.125f, 1e-3f);
    EXPECT_NEAR(levels[2] - levels[3], 0.15f, 1e-3f);
    EXPECT_EQ(w.plays("springDown"), 1);
    EXPECT_EQ(w.plays("springUp"), 1);
    EXPECT_GT(w.pc().playerVelocity.y, 20.0f);
    float top = 0.0f;
    for (int i = 0; i < 80; ++i) {
        w.step();
        top = std::max(top, w.feet());
    }
    EXPECT_GT(top, 3.0f + 6.5f) << "far higher than a jump";
    EXPECT_FALSE(s.anim->getBool("isStepped"));
}

// With no force, or too little to clear the spring, the player must not sink into it or fall
// through as it returns to full height.
TEST(SpringTest, AWeakBounceLeavesThePlayerOnTheSpringsTopWhateverItsForce) {
    // The spring fills the cell above the ground (top at y 3); it pushes the feet down by 0.375.
    for (const double force : {0.0, 6.0}) {
        SCOPED_TRACE("jumpForce " + std::to_string(force));
        HazardWorld w({W::spec("SpringJumper", 10.5f, 2.5f, {{"jumpForce", force}})});
        ASSERT_TRUE(w.ok()) << w.problems;
        SpringJumper& s = w.the<SpringJumper>();
        w.place(10.5f, 3.0f);
        ASSERT_TRUE(w.stepUntil([&] { return s.stillStepped; }, 10));
        // Starts above any height the feet take here, so the first frame replaces it.
        float lowest = 10.0f;
        for (int i = 0; i < 100; ++i) {
            w.step();
            lowest = std::min(lowest, w.feet());
            ASSERT_GE(w.feet(), 3.0f - 0.375f - 1e-4f) << "into the spring on frame " << i;
        }
        EXPECT_LT(lowest, 3.0f - 0.3f) << "pushed down first";
        EXPECT_EQ(w.plays("springUp"), 1);
        EXPECT_NEAR(w.feet(), 3.0f, 1e-3f) << "back on the top once it has come up";
        EXPECT_TRUE(w.pc().isGrounded);
        EXPECT_FLOAT_EQ(s.boxCol->size().y, 1.0f);
    }
}

TEST(SpringTest, ASecondStepWithinTheLockOutIsIgnoredAndPausedTimeDoesNotCount) {
    HazardWorld w({W::spec("SpringJumper", 10.5f, 2.5f)});
    ASSERT_TRUE(w.ok()) << w.problems;
    Spring_Foot_Detector& d = w.the<Spring_Foot_Detector>();
    SpringJumper& s = w.the<SpringJumper>();
    // Calls the detector directly, without moving the player, so that the moment of each step is
    // exact.
    d.OnTriggerEnter2D(foot(w));
    EXPECT_FLOAT_EQ(d.inactiveTime, 0.5f);
    // Both flags are reset by hand, so that a second step that did get through would show up in
    // them.
    s.anim->setBool("isStepped", false);
    s.stillStepped = false;
    w.step(10);
    d.OnTriggerEnter2D(foot(w));
    EXPECT_FALSE(s.stillStepped) << "ignored within 0.5 s";
    w.lm().PauseGame();
    const float left = d.inactiveTime;
    // 50 frames would be long enough to use up what is left of the 0.5 s if the timer ran while
    // paused.
    w.step(50);
    EXPECT_FLOAT_EQ(d.inactiveTime, left);
    ASSERT_TRUE(w.resume());
    // Together with the 10 frames before the pause that makes 26, or 0.52 s at 0.02 s a frame,
    // just past the lock-out.
    w.step(16);
    d.OnTriggerEnter2D(foot(w));
    EXPECT_TRUE(s.stillStepped);
    EXPECT_TRUE(s.anim->getBool("isStepped"));
}

TEST(SpringTest, LeavingBeforeTheBounceMeansNoLaunchButTheSquashStillEnds) {
    HazardWorld w({W::spec("SpringJumper", 10.5f, 2.5f)});
    ASSERT_TRUE(w.ok()) << w.problems;
    SpringJumper& s = w.the<SpringJumper>();
    w.place(10.5f, 3.0f);
    ASSERT_TRUE(w.stepUntil([&] { return s.stillStepped; }, 10));
    // Reports the feet as gone while the squash is still running, which clears stillStepped and
    // with it the launch. The animation has to find its own way back to idle.
    w.the<Spring_Foot_Detector>().OnTriggerExit2D(foot(w));
    EXPECT_FALSE(s.stillStepped);
    w.place(14.5f, 2.0f);  // stepped off
    const float y = w.body().position().y;
    w.step(20);
    EXPECT_EQ(w.plays("springUp"), 0);
    EXPECT_NEAR(w.body().position().y, y, 1e-4f);
    EXPECT_FALSE(s.anim->getBool("isStepped"));
    EXPECT_TRUE(s.anim->isInState("spring_idle"));
}

TEST(PlatformFreeze, EveryPlatformAndSpringHoldsStillWhilePaused) {
    HazardWorld w({W::spec("MovingPlatform", 6.5f, 4.0f), W::spec("CyclicPlatform", 10.5f, 6.0f),
                   W::spec("Falling_Platform", 14.5f, 5.0f), W::spec("SpringJumper", 18.5f, 2.5f)});
    ASSERT_TRUE(w.ok()) << w.problems;
    // Nobody steps on this platform, so its fall is started by hand; at rest it could not show
    // that a pause stops it.
    w.the<Falling_Platform>().isFalling = true;
    w.step(5);
    // The spring is left out because it does not travel; its animator speed is checked instead, 0
    // while paused and 1 after.
    auto positions = [&] {
        return std::vector<float>{w.the<MovingPlatform>().gameObject().position().y,
                                  w.the<CyclicPlatform>().gameObject().position().y,
                                  w.the<Falling_Platform>().gameObject().position().y};
    };
    const auto moving = positions();
    w.step(2);
    EXPECT_NE(positions(), moving);
    w.lm().PauseGame();
    const auto held = positions();
    EXPECT_FLOAT_EQ(w.the<SpringJumper>().anim->speed, 0.0f);
    w.step(30);
    EXPECT_EQ(positions(), held);
    ASSERT_TRUE(w.resume());
    EXPECT_FLOAT_EQ(w.the<SpringJumper>().anim->speed, 1.0f);
    w.step(2);
    // Compares one by one, since two lists already differ when a single platform has moved. This
    // way each of the three must have started again.
    for (std::size_t i = 0; i < held.size(); ++i) EXPECT_NE(positions()[i], held[i]);
}
