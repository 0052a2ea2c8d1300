/*
 * Drives a PlayerController inside a fully built level and checks what hits, growth, stars, death,
 * winning and pauses do to it. A test builds its own PlayerWorld, which puts the level straight
 * into play, then calls the player's methods directly or presses keys, and steps whole frames to
 * reach the moment it wants to look at. Many checks come in pairs: one frame before a timer runs
 * out nothing has changed, and one frame later everything has. What the player does to the rest of
 * the game is read from the LevelManager, the GameManager, the sounds played and a probe object
 * that counts freezes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlayerWorld.h"
#include "core/GameManager.h"
#include "core/MovableWorldObject.h"

// Fixture tunables (tests/fixtures/player_rooms.json): TransitDuration 0.51,
// HurtInvincibleDuration 1.01, InvincibleDuration 3.01, DieFreezeDuration 0.51,
// DieJumpVelocity 15, DieGravity -40. Durations sit between frames (0.02 s) on purpose.
namespace {

using PS = PlayerController::PlayerStates;
// This room has its floor at y 2, so tests that place the player with its feet at 2 start it
// standing.
constexpr const char* kLand = "player_rooms.json";

// Stands in for the rest of the world: a change of form calls these hooks on it, and the counts
// show that the call came exactly once, which a plain frozen flag could not show.
class FreezeProbe : public MovableWorldObject {
public:
    void Freeze() override { ++freezes; }
    void Unfreeze() override { ++unfreezes; }
    int freezes = 0;
    int unfreezes = 0;
};

// A frame is run before the probe is returned, so callers should read positions and timers after
// this call and not before it.
FreezeProbe& addProbe(PlayerWorld& w) {
    auto& probe = w.engine->scene().createObject("Probe").addComponent<FreezeProbe>();
    w.step();
    return probe;
}

// Returns a function for PlayerWorld's first hook, which runs before the scene is built. The
// preferences must be in place by then, because the player takes its form and skin from them at
// creation. The values are captured by copy, so the function may outlive this call.
auto savedGame(int superPlayer, int skin) {
    return [=](leap::Engine& e) {
        e.prefs().setInt("superPlayer", superPlayer);
        e.prefs().setInt("skinSelected", skin);
    };
}

// Number of the frame on which a timer of this length runs out. For 0.51 s it is 0.51 / 0.02 =
// 25.5, cut to 25, plus 1 = 26: after 25 frames 0.50 s have passed and the timer still runs, after
// 26 it is 0.52 s and over. A duration that is an exact multiple of 0.02 would rest on float
// rounding, so keep durations between frames.
int framesFor(float seconds) {
    return static_cast<int>(seconds / leap::Time::kFixedStep) + 1;
}

}  // namespace

// The outcome of a hit rests on the form at that moment: normal dies, super starts to shrink, and
// in the two changing forms the hit is ignored.
TEST(PlayerPower, GotHitByPowerState) {
    struct Case {
        PS state;
        bool dies;
        PS after;
        int layer;
    };
    // The last two rows expect the ordinary player layer because the state is written straight
    // into the field. No real hit came first to move the body to the hurt layer.
    for (const Case& c : {Case{PS::Normal, true, PS::Normal, PlayerController::kDeadLayer},
                          Case{PS::Super, false, PS::Super2Normal, PlayerController::kHurtInvincibleLayer},
                          Case{PS::Normal2Super, false, PS::Normal2Super, PlayerController::kPlayerLayer},
                          Case{PS::Super2Normal, false, PS::Super2Normal, PlayerController::kPlayerLayer}}) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // A new world for each row, since a death or a shrink from one row would carry over into
        // the next.
        PlayerWorld w(kLand);
        ASSERT_TRUE(w.ok()) << w.problems;
        PlayerController& pc = w.pc();
        pc.playerState = c.state;
        pc.GotHit();
        EXPECT_EQ(pc.isDying, c.dies);
        EXPECT_EQ(pc.playerState, c.after);
        EXPECT_EQ(w.body().layer(), c.layer);
        EXPECT_EQ(w.lm().gameState, c.dies ? GameStates::Dying : GameStates::InGame);
        EXPECT_EQ(w.plays("playerDies"), c.dies ? 1 : 0);
        // The shrinking sound belongs to the hit that starts the shrink, so the row that is
        // already in Super2Normal expects none.
        EXPECT_EQ(w.plays("TransitDown"), c.state == PS::Super ? 1 : 0);
    }
}

// Follows one shrink through its three stages: the hit, the frozen transition of 26 frames, and
// the blink of 51 frames that starts counting only when the transition is over.
TEST(PlayerPower, ShrinkFreezesTheWorldAndTheBlinkingOutlastsIt) {
    PlayerWorld w(kLand, savedGame(1, 0));
    ASSERT_TRUE(w.ok()) << w.problems;
    PlayerController& pc = w.pc();
    ASSERT_EQ(pc.playerState, PS::Super);
    FreezeProbe& probe = addProbe(w);
    w.place(30.0f, 2.0f);
    // Set after place(), which zeroes the velocity. The speed has to be non-zero, or standing
    // still through the shrink would prove nothing.
    pc.playerVelocity.x = 3.0f;
    const leap::Vec3 before = w.body().position();

    pc.GotHit();
    EXPECT_TRUE(pc.isTransitionFrozen);
    EXPECT_EQ(probe.freezes, 1);
    EXPECT_FALSE(w.lm().GameSecLeftRunning);
    // The saved form drops at the hit itself, not when the shrink has finished.
    EXPECT_FALSE(w.engine->scene().findObjectOfType<GameManager>()->superPlayer);
    // 25 frames, 0.50 s of the 0.51: the last frame on which the transition still holds.
    w.step(framesFor(0.51f) - 1);
    EXPECT_EQ(pc.playerState, PS::Super2Normal);
    EXPECT_EQ(w.body().position(), before) << "the player stands still through the shrink";
    EXPECT_EQ(pc.playerVelocity.x, 3.0f) << "and keeps its velocity";
    EXPECT_EQ(pc.HurtInvincibleTimeLeft, pc.HurtInvincibleDuration) << "the blink waits for the shrink";

    // The 26th frame ends the transition, and within this one frame the form, the world, the clock
    // and the blink all switch over.
    w.step();
    EXPECT_EQ(pc.playerState, PS::Normal);
    EXPECT_FALSE(pc.isTransitionFrozen);
    EXPECT_EQ(probe.unfreezes, 1);
    EXPECT_TRUE(w.lm().GameSecLeftRunning);
    EXPECT_EQ(w.body().layer(), PlayerController::kHurtInvincibleLayer);
    EXPECT_TRUE(pc.anim->getBool("isBlinking"));

    // 51 frames are 1.02 s, just past the 1.01 s of the blink, so the body is back on the ordinary
    // layer and can be hurt again.
    w.step(framesFor(1.01f));
    EXPECT_EQ(w.body().layer(), PlayerController::kPlayerLayer);
    EXPECT_FALSE(pc.anim->getBool("isBlinking"));
}

// GotHit() looks at the form and not at HurtInvincibleTimeLeft. Once the shrink is over the form
// is Normal, so a second call kills even during the blink; code that wants to respect the blink
// must check the timer before it calls.
TEST(PlayerPower, AHitWhileBlinkingKillsWhenTheCallerDoesNotCheck) {
    PlayerWorld w(kLand);
    ASSERT_TRUE(w.ok()) << w.problems;
    PlayerController& pc = w.pc();
    pc.playerState = PS::Super;
    pc.GotHit();
    w.step(framesFor(0.51f));
    ASSERT_EQ(pc.playerState, PS::Normal);
    ASSERT_GT(pc.HurtInvincibleTimeLeft, 0.0f);  // what careful callers check
    pc.GotHit();
    EXPECT_TRUE(pc.isDying);
    EXPECT_EQ(w.body().layer(), PlayerController::kDeadLayer);
}

// Growth and the star overlap here: the star's countdown has to stand still for the whole
// transition and go on from the same value afterwards.
TEST(PlayerPower, GrowingEnablesShootingAndFreezesTheStarTimer) {
    PlayerWorld w(kLand);
    ASSERT_TRUE(w.ok()) << w.problems;
    PlayerController& pc = w.pc();
    FreezeProbe& probe = addProbe(w);
    ASSERT_FALSE(pc._shootButton->interactable);
    pc.SetInvincible();
    // Lets the star run for 0.2 s, so that the value held later differs from the full duration and
    // a timer that was reset would be noticed.
    w.step(10);
    const float starLeft = pc.InvincibleTimeLeft;

    pc.UpgradeToSuper();
    EXPECT_EQ(pc.playerState, PS::Normal2Super);
    // The button lights up as soon as growth starts, but a press makes no shot until the form is
    // Super, so the button's look alone does not tell whether shooting works.
    EXPECT_TRUE(pc._shootButton->interactable);
    EXPECT_EQ(pc._shootButtonImg->color.a, 1.0f);
    EXPECT_EQ(probe.freezes, 1);
    EXPECT_TRUE(w.engine->scene().findObjectOfType<GameManager>()->superPlayer);
    pc.ShootButtonDown();
    EXPECT_EQ(w.plays("playerShoots"), 0) << "no shooting while growing";
    w.step(framesFor(0.51f));
    EXPECT_EQ(pc.playerState, PS::Super);
    // An exact match: even the frame that ends the transition takes nothing off the star. The next
    // step is the first to count again.
    EXPECT_EQ(pc.InvincibleTimeLeft, starLeft);
    EXPECT_EQ(probe.unfreezes, 1);
    w.step();
    EXPECT_LT(pc.InvincibleTimeLeft, starLeft);

    // Both presses fall between two frames, so the gap timer has had no chance to run down: the
    // first press fires and sets it, the second finds it full and is dropped.
    pc.ShootButtonDown();
    pc.ShootButtonDown();
    EXPECT_EQ(w.plays("playerShoots"), 1) << "the second shot waits for the gap";
    EXPECT_EQ(pc.ShootGapTimeLeft, pc.ShootGapDuration);
}

// SetInvincible() refills the timer but leaves isInvincibleEnding as it was. A star taken during
// the warning therefore shows the warning from its first frame to its last.
TEST(PlayerPower, AStarEatenDuringTheWarningKeepsTheWarning) {
    PlayerWorld w(kLand);
    ASSERT_TRUE(w.ok()) << w.problems;
    PlayerController& pc = w.pc();
    pc.SetInvincible();
    EXPECT_TRUE(pc.anim->getBool("isInvincible"));
    w.step(framesFor(3.01f - 1.99f) - 1);
    EXPECT_FALSE(pc.isInvincibleEnding);
    w.step();
    ASSERT_TRUE(pc.isInvincibleEnding);

    pc.SetInvincible();
    EXPECT_EQ(pc.InvincibleTimeLeft, pc.InvincibleDuration);
    // 150 frames, 3.00 s of the new 3.01, so the star is on its last frame. The step further down
    // is the 151st and ends it, clearing the warning flag too.
    w.step(framesFor(3.01f) - 1);
    EXPECT_TRUE(pc.isInvincible);
    EXPECT_TRUE(pc.anim->getBool("isInvincibleEnding")) << "the warning shows for the whole new period";
    w.step();
    EXPECT_FALSE(pc.isInvincible);
    EXPECT_FALSE(pc.isInvincibleEnding);
    EXPECT_FALSE(pc.anim->getBool("isInvincible"));
    EXPECT_TRUE(pc.boxCol->enabled());
}

// Won() cuts the star short and switches off both boxes, while the blink left by the earlier hit
// is allowed to count down even though the level is no longer in play.
TEST(PlayerPower, WinningEndsTheStarButTheBlinkRunsOut) {
    PlayerWorld w(kLand);
    ASSERT_TRUE(w.ok()) << w.problems;
    PlayerController& pc = w.pc();
    pc.playerState = PS::Super;
    pc.GotHit();
    // Runs the shrink to its end, so the blink has its full 1.01 s ahead of it when the level is
    // won.
    w.step(framesFor(0.51f));
    pc.SetInvincible();
    // Four units above the floor, so that if gravity still acted after the win the feet would drop
    // from 6 and the last check would catch it.
    w.place(30.0f, 6.0f);

    pc.Won();
    w.lm().gameState = GameStates::Winning;  // as the finish flag leaves it
    EXPECT_FALSE(pc.isInvincible);
    EXPECT_FALSE(pc.anim->getBool("isInvincible"));
    EXPECT_TRUE(pc.anim->getBool("isFading"));
    EXPECT_FALSE(pc.boxCol->enabled());
    EXPECT_FALSE(pc.boxColStompBox->enabled());
    EXPECT_TRUE(pc.anim->getBool("isBlinking"));
    w.step(framesFor(1.01f));
    EXPECT_FALSE(pc.anim->getBool("isBlinking"));
    EXPECT_EQ(w.body().layer(), PlayerController::kPlayerLayer);
    EXPECT_FLOAT_EQ(w.feet(), 6.0f) << "no movement once the level is won";
}

// Death has two phases: the body hangs still for DieFreezeDuration, then gets an upward velocity
// and falls under its own gravity. The test pins the exact frame on which one gives way to the
// other.
TEST(PlayerPower, TheDeathJumpWaitsForTheFullFreeze) {
    PlayerWorld w(kLand);
    ASSERT_TRUE(w.ok()) << w.problems;
    PlayerController& pc = w.pc();
    w.place(30.0f, 2.0f);
    // A star is active on purpose: Starts_Dying() kills regardless of it and must also end it.
    pc.SetInvincible();
    pc.Starts_Dying();
    EXPECT_EQ(w.lm().gameState, GameStates::Dying);
    EXPECT_FALSE(w.lm().GameSecLeftRunning);
    EXPECT_FALSE(pc.isInvincible);
    EXPECT_TRUE(pc.anim->getBool("isDying"));
    // The child objects have layers of their own, so moving the body alone to the dead layer would
    // leave the feet and the stomp box colliding.
    for (const char* child : {"StompBox", "FootTrigger"})
        EXPECT_EQ(w.body().findChild(child)->layer(), PlayerController::kDeadLayer) << child;

    const float y0 = w.body().position().y;
    w.step(framesFor(0.51f) - 1);
    EXPECT_EQ(w.body().position().y, y0);
    EXPECT_FALSE(pc.isDieFalling);
    w.step();
    EXPECT_TRUE(pc.isDieFalling);
    EXPECT_EQ(pc.playerVelocity.y, 15.0f);
    EXPECT_EQ(w.body().position().y, y0) << "the jump moves the body from the next frame";
    // Gravity is applied before the move: the velocity becomes 15 - 40 * 0.02 = 14.2, and the body
    // rises by 14.2 * 0.02 = 0.284. Moving first would give 0.3, well outside the tolerance.
    w.step();
    EXPECT_NEAR(w.body().position().y, y0 + (15.0f - 40.0f * 0.02f) * 0.02f, 1e-4f);
    w.step(100);
    EXPECT_LT(w.feet(), 0.0f) << "the body falls through the floor";
}

// Builds a world for each pair of skin and form, twelve in all, and checks that the button, the
// animation and the ray spacing agree with the saved form from the start.
TEST(PlayerPower, CreationPicksTheSavedFormAndSkin) {
    for (int skin = 0; skin < 6; ++skin)
        for (int super : {0, 1}) {
            SCOPED_TRACE("skin " + std::to_string(skin) + (super ? " super" : " normal"));
            PlayerWorld w(kLand, savedGame(super, skin));
            ASSERT_TRUE(w.ok()) << w.problems;
            PlayerController& pc = w.pc();
            EXPECT_EQ(pc.playerState, super ? PS::Super : PS::Normal);
            EXPECT_EQ(pc._shootButton->interactable, super == 1);
            // The button is dimmed to an alpha of 175 / 255, about 0.69, while the player cannot
            // shoot.
            EXPECT_FLOAT_EQ(pc._shootButtonImg->color.a, super ? 1.0f : 175.0f / 255.0f);
            EXPECT_EQ(pc.anim->currentStateName(), PlayerController::restingStateName(skin, super == 1));
            // Rays spaced for the body the player was created with.
            EXPECT_NEAR(pc.horizontalRaySpacing, (pc.boxCol->bounds().size.y - 0.02f) / 3.0f, 1e-5f);
        }
}

// Skins run from 0 to 5. The test takes the first number past each end and expects an empty name
// there, not the name of some other skin.
TEST(PlayerPower, AnUnknownSkinPlaysNoRestingState) {
    EXPECT_EQ(PlayerController::restingStateName(6, false), "");
    EXPECT_EQ(PlayerController::restingStateName(-1, true), "");
    EXPECT_EQ(PlayerController::restingStateName(1, false), "player_sleeper_normal_resting");
    EXPECT_EQ(PlayerController::restingStateName(5, true), "player_ninja_super_resting");
}

// Calls the two hooks directly, without going through the LevelManager's pause, so only the
// player's own flag and animation speed are tested.
TEST(PlayerPower, PauseHooksHoldTheAnimation) {
    PlayerWorld w(kLand);
    ASSERT_TRUE(w.ok()) << w.problems;
    PlayerController& pc = w.pc();
    pc.FreezeOnPause();
    EXPECT_TRUE(pc.isPauseFrozen);
    EXPECT_EQ(pc.anim->speed, 0.0f);
    pc.UnfreezeAfterPause();
    EXPECT_FALSE(pc.isPauseFrozen);
    EXPECT_EQ(pc.anim->speed, 1.0f);
}

// A pause during a change of form: the resume gives the world back to the transition, and the
// clock starts only when the transition ends.
TEST(PlayerPower, AResumeDuringAChangeOfFormWaitsForItsEndToStartTheClock) {
    PlayerWorld w(kLand, savedGame(1, 0));
    ASSERT_TRUE(w.ok()) << w.problems;
    PlayerController& pc = w.pc();
    LevelManager& lm = w.lm();
    // Steps until the condition holds or the frame limit is reached. The condition is tested
    // before each step, so no extra frame runs once it is true, and the result lets ASSERT_TRUE
    // tell a timeout from success.
    auto stepUntil = [&](const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) w.step();
        return done();
    };
    pc.GotHit();
    ASSERT_TRUE(pc.isTransitionFrozen);
    lm.PauseGame();
    ASSERT_TRUE(stepUntil([&] { return lm.pauseCompleted; }, 200));
    lm.UnPauseGame();
    ASSERT_TRUE(stepUntil([&] { return lm.gameState == GameStates::InGame; }, 200));
    ASSERT_TRUE(pc.isTransitionFrozen) << "the shrink outlasts the resume";
    EXPECT_FALSE(lm.GameSecLeftRunning);
    // Read after the resume and before the transition ends, the stretch in which the game is in
    // play again but the clock must not yet move.
    const float held = lm.GameSecLeft;
    ASSERT_TRUE(stepUntil([&] { return !pc.isTransitionFrozen; }, 100));
    EXPECT_EQ(lm.GameSecLeft, held) << "no countdown while the transition holds the world";
    EXPECT_TRUE(lm.GameSecLeftRunning);
    w.step(5);
    EXPECT_LT(lm.GameSecLeft, held);
}

// A stone row at head height (y 3 to 4, the floor at 2) lets the small player under it and
// stops the grown one: the rays cover whichever box the player has.
TEST(PlayerPower, AGrownPlayerIsStoppedByAWallAtHeadHeight) {
    for (bool super : {false, true}) {
        SCOPED_TRACE(super);
        // The tile is changed after loading and before the scene is built. Column 34 begins at x
        // 34, so that is where a blocked player's right edge comes to rest.
        PlayerWorld w(kLand, savedGame(super ? 1 : 0, 0), [](LevelData& level) { level.tiles[6][34] = '='; });
        ASSERT_TRUE(w.ok()) << w.problems;
        w.pc().SetIsMoveRight();
        w.step(100);
        const float right = w.pc().boxCol->bounds().max().x;
        // The stone ends at x 35, so a right edge beyond 36 shows that the small player went under
        // it and out the other side.
        if (super)
            EXPECT_NEAR(right, 34.0f, 0.02f);
        else
            EXPECT_GT(right, 36.0f);
    }
}

// The player is created small and grows during play, so ray spacing worked out at creation would
// be too short for the new box and miss the stone. The run starts one frame after the growth has
// ended.
TEST(PlayerPower, GrowingMidRunTheRaysReachTheNewHead) {
    PlayerWorld w(kLand, {}, [](LevelData& level) { level.tiles[6][34] = '='; });
    ASSERT_TRUE(w.ok()) << w.problems;
    w.pc().UpgradeToSuper();
    w.step(framesFor(0.51f) + 1);
    ASSERT_EQ(w.pc().playerState, PS::Super);
    w.pc().SetIsMoveRight();
    w.step(100);
    EXPECT_NEAR(w.pc().boxCol->bounds().max().x, 34.0f, 0.02f);
}

// The keyboard is not read while the form changes: a move key let go meanwhile is noticed when
// the change ends, while the on-screen buttons go on setting their flags throughout.
TEST(PlayerPower, AMoveKeyReleasedDuringAFormChangeStopsTheRun) {
    struct Case {
        const char* name;
        bool releaseKey;
        bool button;
        bool movesOn;
    };
    // In the third row the key is let go and the button pressed during the same change. The
    // release, noticed late, must not cancel the press.
    for (const Case& c : {Case{"key released", true, false, false}, Case{"key held", false, false, true},
                          Case{"button pressed", true, true, true}}) {
        SCOPED_TRACE(c.name);
        PlayerWorld w(kLand);
        ASSERT_TRUE(w.ok()) << w.problems;
        w.key(leap::Key::Right, true);
        w.step(10);
        ASSERT_TRUE(w.pc().isMoveRight);
        w.pc().UpgradeToSuper();
        w.step(3);
        if (c.releaseKey) w.key(leap::Key::Right, false);
        if (c.button) w.lm().SetPlayerIsMoveRight();
        // With the 3 frames already run this makes 29, past the 26 the growth takes, so the
        // keyboard has been read again.
        w.step(framesFor(0.51f));
        ASSERT_EQ(w.pc().playerState, PS::Super);
        EXPECT_EQ(w.pc().isMoveRight, c.movesOn);
        const float x = w.body().position().x;
        // 0.8 s, time for a player that runs on to cover more than a unit and for one that has let
        // go to brake to a stop.
        w.step(40);
        if (c.movesOn)
            EXPECT_GT(w.body().position().x, x + 1.0f);
        else
            EXPECT_NEAR(w.pc().playerVelocity.x, 0.0f, 1e-6f);
    }
}
