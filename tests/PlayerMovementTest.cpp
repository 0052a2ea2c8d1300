/*
 * Pins down the player's movement rules on land and in water by setting state on a
 * PlayerController, stepping a PlayerWorld and reading back velocity, position and flags. A table
 * covers the velocity rules for one frame, while the other tests play out jumps, swim strokes,
 * collisions, key input and pausing. Input enters at three levels: the move flags, the jump button
 * methods and real key events. The expected numbers follow from the fixture tunables listed below,
 * so changing a fixture means reworking them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PlayerWorld.h"

// Fixture tunables (tests/fixtures/player_*.json): gravity -50, maxMoveSpeed 7,
// initialMoveSpeed 2, accRate 10, maxFallSpeed -20, jumpSpeed 20, earlyJumpEndModifier 0.5;
// in water also maxSwimSpeedWater 1.5, WaterWalkSpeedModifier 0.5, WaterGravityModifier 0.2,
// SwimJumpModifier 0.4, maxFallSpeedWater -3. One frame is 0.02 s.
namespace {

constexpr const char* kLand = "player_rooms.json";
constexpr const char* kWater = "player_water.json";
constexpr float kOpenX = 30.0f;  // open floor in both fixtures, top at y 2
constexpr float kFloor = 2.0f;

// One starting state, the directions held, and the velocity expected after a single frame. Feet at
// kFloor make it a grounded case, where the floor cancels the frame's gravity and vy ends at 0.
struct VelocityCase {
    const char* name;
    const char* fixture;
    float feet;  // on the floor, or up in the air
    float vx, vy;
    // Decides which way braking works when no direction is held. With 3 and lastMoveLeft true the
    // velocity points the other way and stays 3.
    bool lastMoveLeft;
    bool left, right;
    float expectVx, expectVy;
};

// Speed lost in one frame of braking: 2.85 times accRate 10 over 0.02 s is 0.57, so 5 becomes
// 4.43. A speed of 0.3 is less than that and must end at 0 instead of reversing.
const float kBrake = 2.85f * 10.0f * 0.02f;

// A turn snaps to 2 and then accelerates by 10 * 0.02 = 0.2, giving 2.2 in the same frame. Gravity
// takes 50 * 0.02 = 1 per frame on land and a fifth of that, 0.2, in water, so -19.5 would reach
// -20.5 and is held at -20. The walking cap under water is 1.5 * 0.5 = 0.75. Left and right differ
// in water: right is cut to the cap, while left keeps -2 or a faster speed.
const std::vector<VelocityCase> kVelocityCases{
    {"a turn to the right snaps to initialMoveSpeed", kLand, kFloor, -5, 0, true, false, true, 2.2f, 0},
    {"a turn to the left snaps to -initialMoveSpeed", kLand, kFloor, 5, 0, false, true, false, -2.2f, 0},
    {"running right stops at maxMoveSpeed", kLand, kFloor, 6.9f, 0, false, false, true, 7, 0},
    {"running left stops at -maxMoveSpeed", kLand, kFloor, -6.9f, 0, true, true, false, -7, 0},
    {"a speed above maxMoveSpeed is kept", kLand, kFloor, 9, 0, false, false, true, 9, 0},
    {"braking after right", kLand, kFloor, 5, 0, false, false, false, 5 - kBrake, 0},
    {"braking after left", kLand, kFloor, -5, 0, true, false, false, -5 + kBrake, 0},
    {"braking stops at zero", kLand, kFloor, 0.3f, 0, false, false, false, 0, 0},
    {"a velocity against the last direction is not braked", kLand, kFloor, 3, 0, true, false, false, 3, 0},
    {"falling is floored at maxFallSpeed", kLand, 6, 0, -19.5f, false, false, false, 0, -20},
    {"a fall above the floor only gains gravity", kLand, 6, 0, -5, false, false, false, 0, -6},
    {"swimming right gets the cap at once", kWater, 6, 0, 0, false, false, true, 1.5f, -0.2f},
    {"swimming right cuts a faster speed to the cap", kWater, 6, 3, 0, false, false, true, 1.5f, -0.2f},
    {"swimming left keeps -initialMoveSpeed beyond the cap", kWater, 6, 0, 0, true, true, false, -2, -0.2f},
    {"swimming left never cuts a faster speed", kWater, 6, -3, 0, true, true, false, -3, -0.2f},
    {"walking right under water uses the walking cap", kWater, kFloor, 0, 0, false, false, true, 0.75f, 0},
    {"walking left under water keeps -initialMoveSpeed", kWater, kFloor, -0.5f, 0, true, true, false, -2, 0},
    {"sinking is floored at maxFallSpeedWater", kWater, 6, 0, -2.9f, false, false, false, 0, -3},
};

}  // namespace

TEST(PlayerMovement, VelocityRulesForOneFrame) {
    for (const VelocityCase& c : kVelocityCases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps grounding, velocity and timers from leaking into the
        // next one.
        PlayerWorld w(c.fixture);
        ASSERT_TRUE(w.ok()) << w.problems;
        w.place(kOpenX, c.feet);
        PlayerController& pc = w.pc();
        pc.playerVelocity = {c.vx, c.vy};
        pc.lastMoveLeft = c.lastMoveLeft;
        pc.isMoveLeft = c.left;
        pc.isMoveRight = c.right;
        w.step();
        EXPECT_NEAR(pc.playerVelocity.x, c.expectVx, 1e-4f);
        EXPECT_NEAR(pc.playerVelocity.y, c.expectVy, 1e-4f);
    }
}

TEST(PlayerMovement, HoldingLeftAtTheLeftScreenEdgeDoesNotBuildUp) {
    PlayerWorld w(kLand);
    ASSERT_TRUE(w.ok()) << w.problems;
    w.place(1.0f, kFloor);
    PlayerController& pc = w.pc();
    pc.isMoveLeft = true;
    w.step(30);
    const float edge = pc.leftViewportVector3.x + PlayerController::kScreenEdgeMargin;
    EXPECT_FLOAT_EQ(w.body().position().x, edge);
    // The velocity must be zeroed along with the clamped position; otherwise 30 frames of holding
    // left would have built up speed against the edge.
    EXPECT_EQ(pc.playerVelocity.x, 0.0f);
    // At the edge a pressed direction snaps but never accelerates.
    pc.SetPlayerMovement();
    // Calling SetPlayerMovement alone shows the velocity before the rest of the frame clears it.
    // It is exactly -2, not the -2.2 that a turn with acceleration gives.
    EXPECT_EQ(pc.playerVelocity.x, -pc.initialMoveSpeed);
}

TEST(PlayerMovement, JumpNeedsGroundAndAReleaseBetweenJumps) {
    PlayerWorld w(kLand);
    ASSERT_TRUE(w.ok()) << w.problems;
    PlayerController& pc = w.pc();

    w.place(kOpenX, 6.0f);
    // A frame has to pass after placing so that the controller works out whether it is grounded
    // before the button is pressed.
    w.step();
    pc.JumpButtonDown();
    EXPECT_LT(pc.playerVelocity.y, 0.0f) << "a jump in the air is ignored";
    // An ignored press is not remembered as held, which is why the next press on the ground works
    // without a release in between.
    EXPECT_FALSE(pc.JumpButtonPressed);

    w.place(kOpenX, kFloor);
    w.step();
    pc.JumpButtonDown();
    EXPECT_EQ(pc.playerVelocity.y, pc.jumpSpeed);
    EXPECT_EQ(w.plays("playerJumps"), 1);
    w.step(5);
    // Makes sure the player has left the ground, so that the wait below finds a real landing and
    // not the take-off.
    ASSERT_FALSE(pc.isGrounded);
    ASSERT_TRUE([&] {
        // Checks before stepping and gives up after 200 frames. A jump of 20 against gravity 50
        // lasts about 0.8 s, or 40 frames, so the limit is generous.
        for (int i = 0; i < 200; ++i, w.step())
            if (pc.isGrounded && pc.playerVelocity.y == 0.0f) return true;
        return false;
    }()) << "never landed";

    pc.JumpButtonDown();  // still held from the first jump
    EXPECT_EQ(pc.playerVelocity.y, 0.0f);
    pc.JumpButtonUp();
    pc.JumpButtonDown();
    EXPECT_EQ(pc.playerVelocity.y, pc.jumpSpeed);
    EXPECT_EQ(w.plays("playerJumps"), 2);
}

TEST(PlayerMovement, JumpReleaseShortensOnlyARiseOnLand) {
    struct Case {
        const char* fixture;
        float vy;
        float expect;
    };
    // On land a rise of 10 is halved to 5 by earlyJumpEndModifier, a fall of -3 is left alone, and
    // in water a rise of 2 is kept. No frame is stepped, so gravity does not blur the values.
    for (const Case& c : {Case{kLand, 10, 5}, Case{kLand, -3, -3}, Case{kWater, 2, 2}}) {
        SCOPED_TRACE(std::string(c.fixture) + " vy " + std::to_string(c.vy));
        PlayerWorld w(c.fixture);
        ASSERT_TRUE(w.ok()) << w.problems;
        PlayerController& pc = w.pc();
        pc.JumpButtonPressed = true;
        pc.playerVelocity.y = c.vy;
        pc.JumpButtonUp();
        EXPECT_EQ(pc.playerVelocity.y, c.expect);
        EXPECT_FALSE(pc.JumpButtonPressed);
    }
}

TEST(PlayerMovement, SwimStrokesNeedNoGroundButAReleaseEachTime) {
    PlayerWorld w(kWater);
    ASSERT_TRUE(w.ok()) << w.problems;
    PlayerController& pc = w.pc();
    w.place(kOpenX, 6.0f);
    w.step();
    pc.JumpButtonDown();
    EXPECT_FLOAT_EQ(pc.playerVelocity.y, 20.0f * 0.4f);
    EXPECT_TRUE(pc.anim->getBool("isSwimming"));
    // Zeroing the speed makes a second stroke visible: if the held button were accepted, the
    // velocity would be back at 8.
    pc.playerVelocity.y = 0.0f;
    pc.JumpButtonDown();
    EXPECT_EQ(pc.playerVelocity.y, 0.0f);
    pc.JumpButtonUp();
    pc.JumpButtonDown();
    EXPECT_FLOAT_EQ(pc.playerVelocity.y, 8.0f);
    EXPECT_EQ(w.plays("playerJumps"), 0);
    // The stroke's animation hands back with NotSwimming when it ends.
    w.step(40);
    EXPECT_FALSE(pc.anim->getBool("isSwimming"));
}

TEST(PlayerMovement, ACeilingEndsTheRiseAtOnce) {
    PlayerWorld w(kLand);
    ASSERT_TRUE(w.ok()) << w.problems;
    PlayerController& pc = w.pc();
    w.place(4.5f, kFloor);  // under the low ceiling, bottom at y 4
    w.step();
    pc.JumpButtonDown();
    int frames = 0;
    while (pc.playerVelocity.y > 0.0f && frames < 50) {
        w.step();
        ++frames;
    }
    // Gravity takes 1 off the jump speed of 20 in each frame, hence 20 frames for a free rise.
    // Ending within 5 means the ceiling cleared the velocity.
    EXPECT_LE(frames, 5) << "the rise would last 20 frames without the ceiling";
    EXPECT_EQ(pc.playerVelocity.y, 0.0f);
    EXPECT_NEAR(pc.boxCol->bounds().max().y, 4.0f, 1e-3f);
}

TEST(PlayerMovement, ADiagonalMoveIsStoppedSidewaysBeforeTheVerticalRays) {
    // A block hangs over the pit right of the floor's end at x 15. Stopped at the block
    // first, the body lands on the floor; moved sideways unchecked, it would miss the floor.
    PlayerWorld w(kLand);
    ASSERT_TRUE(w.ok()) << w.problems;
    PlayerController& pc = w.pc();
    const float halfWidth = pc.boxCol->bounds().size.x / 2.0f;
    // The right side starts at 14.8, and 50 * 0.02 would carry it a full unit to 15.8, past the
    // block's face at 15. The fall is limited to -20, so the feet drop 0.4 from 2.3 to 1.9 and
    // cross the floor in the same frame.
    w.place(14.8f - halfWidth, 2.3f);
    pc.playerVelocity = {50.0f, -50.0f};
    w.step();
    EXPECT_NEAR(pc.boxCol->bounds().max().x, 15.0f, 1e-3f);
    EXPECT_NEAR(w.feet(), kFloor, 1e-3f);
    EXPECT_EQ(pc.playerVelocity.x, 0.0f);
    EXPECT_EQ(pc.playerVelocity.y, 0.0f);
}

TEST(PlayerMovement, NoJumpingPoseOnLandDuringTheFirstMoments) {
    for (const char* fixture : {kLand, kWater}) {
        SCOPED_TRACE(fixture);
        // Compared as std::string because comparing two const char pointers would test addresses,
        // not text. The result is also the pose expected in the first five frames.
        const bool water = std::string(fixture) == kWater;
        PlayerWorld w(fixture);
        ASSERT_TRUE(w.ok()) << w.problems;
        w.place(kOpenX, 6.0f);
        for (int frame = 1; frame <= 5; ++frame) {
            w.step();
            EXPECT_EQ(w.pc().anim->getBool("isJumping"), water) << "frame " << frame;
        }
        w.step(5);
        EXPECT_TRUE(w.pc().anim->getBool("isJumping")) << "still falling after 0.2 s";
    }
}

TEST(PlayerMovement, RayCountsBelowTwoAreRaisedAtCreation) {
    // The props are changed before the player is created, since the counts are raised and the
    // spacings derived at that point.
    PlayerWorld w(kLand, {}, [](LevelData& level) {
        level.player.props["horizontalRayCount"] = 0;
        level.player.props["verticalRayCount"] = 1;
    });
    ASSERT_TRUE(w.ok()) << w.problems;
    const PlayerController& pc = w.pc();
    EXPECT_EQ(pc.horizontalRayCount, 2);
    EXPECT_EQ(pc.verticalRayCount, 2);
    const leap::Vec2 size = pc.boxCol->bounds().size;
    // Two rays leave a single gap, so the spacing is the whole side of the box less 0.02. Fewer
    // than two rays would have no gap to divide that length by.
    EXPECT_NEAR(pc.horizontalRaySpacing, size.y - 0.02f, 1e-5f);
    EXPECT_NEAR(pc.verticalRaySpacing, size.x - 0.02f, 1e-5f);
}

TEST(PlayerMovement, HurtInvincibilityLetsThePlayerThroughWhatOnlyTheBottomMaskHolds) {
    PlayerWorld w(kLand, {}, [](LevelData& level) {
        // The floor is now only in the bottom mask, so the player stands on it just as long as
        // that mask is in use.
        level.player.props["collisionMask"] = 0;
        level.player.props["bottomCollisionMask"] = 1;  // the ground's layer
        level.player.props["WhatIsGround"] = 1;
    });
    ASSERT_TRUE(w.ok()) << w.problems;
    w.place(kOpenX, kFloor);
    w.step(10);
    EXPECT_NEAR(w.feet(), kFloor, 1e-3f);
    // Half a second is 25 frames, so the effect outlasts the 10 stepped here. Falling from rest
    // for 10 frames covers 0.02 * (1 + 2 + ... + 10) = 1.1, well beyond the 0.5 required.
    w.pc().HurtInvincibleTimeLeft = 0.5f;
    w.step(10);
    EXPECT_LT(w.feet(), kFloor - 0.5f);
}

TEST(PlayerMovement, ArrowKeysSteerAndJump) {
    PlayerWorld w(kLand);
    ASSERT_TRUE(w.ok()) << w.problems;
    PlayerController& pc = w.pc();
    w.place(kOpenX, kFloor);
    w.step();
    w.key(leap::Key::Right, true);
    w.step();
    EXPECT_TRUE(pc.isMoveRight);
    w.step(10);
    EXPECT_GT(w.body().position().x, kOpenX + 0.3f);
    EXPECT_EQ(w.body().localScale().x, 1.0f);
    // Release and press fall between the same two frames, so the controller must drop one
    // direction and take up the other without an idle frame.
    w.key(leap::Key::Right, false);
    w.key(leap::Key::Left, true);
    w.step(2);
    EXPECT_TRUE(pc.isMoveLeft);
    EXPECT_FALSE(pc.isMoveRight);
    EXPECT_EQ(w.body().localScale().x, -1.0f) << "facing left mirrors the player";
    w.key(leap::Key::Left, false);
    // Up has to act like the jump button: pressing it marks the jump as held and releasing it
    // clears the mark.
    w.key(leap::Key::Up, true);
    w.step();
    EXPECT_FALSE(pc.isMoveLeft);
    EXPECT_TRUE(pc.JumpButtonPressed);
    w.key(leap::Key::Up, false);
    w.step();
    EXPECT_FALSE(pc.JumpButtonPressed);
}

TEST(PlayerMovement, NothingMovesOutsidePlay) {
    PlayerWorld w(kLand);
    ASSERT_TRUE(w.ok()) << w.problems;
    // Placed in the air with right held, so both gravity and running would move the player if the
    // frame were played.
    w.place(kOpenX, 6.0f);
    w.lm().gameState = GameStates::PausedScreen;
    w.pc().isMoveRight = true;
    w.step(10);
    EXPECT_FLOAT_EQ(w.feet(), 6.0f);
    EXPECT_EQ(w.body().position().x, kOpenX);
    w.pc().JumpButtonDown();
    EXPECT_FALSE(w.pc().JumpButtonPressed);
}

TEST(PlayerMovement, LevelFilePropsOverrideThePrefabAndAreChecked) {
    PlayerWorld w(kLand);
    ASSERT_TRUE(w.ok()) << w.problems;
    EXPECT_EQ(w.pc().jumpSpeed, 20.0f);
    EXPECT_EQ(w.pc().accRate, 10.0f);

    const PrefabCatalog catalog = makeGameCatalog();
    // One prop has a known name with a value that is refused, the other a name that is not known.
    // Either must keep the level from loading.
    const std::string text = R"({"format":1,"number":1,"world":"green","theme":"overworld","timeLimit":300,
        "music":1,"isWater":false,"tiles":["....","####"],"objects":[],
        "player":{"x":1.5,"y":1.5,"props":{"gravity":5,"jumpSped":3}}})";
    LevelLoadResult result = parseLevel(text, "bad.json", catalog);
    EXPECT_FALSE(result.level);
    // The messages are joined so the order of the problems does not matter. Finding both names
    // shows that checking goes on after the first problem.
    std::string all;
    for (const auto& p : result.problems) all += formatProblem(p) + "\n";
    EXPECT_NE(all.find("player.props.gravity"), std::string::npos) << all;
    EXPECT_NE(all.find("player.props.jumpSped"), std::string::npos) << all;
}
