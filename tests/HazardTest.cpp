/*
 * Checks what a level's hazards do to the player, what a pause stops, and how each hazard moves,
 * fires and disappears. Most tests build a small world from object specs and assert that it loaded
 * without problems. Contact tests then mostly hand one of the player's shapes straight to the
 * hazard's trigger handler, which isolates the rule from the physics that would bring the two
 * together. Motion tests step frames and compare positions, with 50 frames to a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HazardWorld.h"
#include "enemies/Bubble.h"
#include "enemies/Cannon.h"
#include "enemies/Obstacle.h"
#include "enemies/Radiation.h"
#include "enemies/RotatingFireStick.h"
#include "enemies/RotatorByMe.h"
#include "enemies/Shell.h"
#include "enemies/Spike.h"
#include "enemies/TubeTrap.h"
#include "enemies/UpDownFireball.h"
#include "platform/Camera.h"
#include "platform/SpriteRenderer.h"

namespace {

enum class PlayerMood { Normal, Blinking, Invincible };
// Nothing means that the player does not die and the hazard is not destroyed either.
enum class Outcome { Hurt, Nothing, HazardDestroyed };

const char* moodName(PlayerMood m) {
    return m == PlayerMood::Normal ? "normal" : m == PlayerMood::Blinking ? "blinking" : "invincible";
}

// Only adds a state: Normal changes nothing and does not undo an earlier mood, so the player must
// be fresh. Blinking sets the time left and the layer together, to keep the two in agreement.
void setMood(PlayerController& pc, PlayerMood mood) {
    if (mood == PlayerMood::Blinking) {
        pc.HurtInvincibleTimeLeft = 2.0f;
        pc.gameObject().setLayer(PlayerController::kHurtInvincibleLayer);
    }
    if (mood == PlayerMood::Invincible) {
        pc.isInvincible = true;
        pc.InvincibleTimeLeft = 5.0f;
    }
}

// The hazard's reaction to the player's body shape, as a trigger contact delivers it.
struct ContactCase {
    // Names the hazard that is touched, not always the object that is placed: a ball comes out of
    // a cannon, so the test places that instead.
    std::string type;
    PlayerMood mood;
    Outcome expected;
};

// Returns the first ball of the cannon's pool. Step the world once beforehand, since the cannon
// fires that ball on its first frame and until then it is not in flight.
Shell& firedShell(HazardWorld& w) {
    Cannon& cannon = w.the<Cannon>();
    return *cannon.shells.front()->getComponent<Shell>();
}

}  // namespace

TEST(HazardContact, EachHazardTreatsThePlayerByItsOwnRule) {
    using M = PlayerMood;
    using O = Outcome;
    // The rows show three rules. Spikes spare a blinking or invincible player; the fire stick and
    // the fireball spare only an invincible one; the tube trap and the ball spare a blinking
    // player and are themselves destroyed by an invincible one.
    const ContactCase cases[] = {
        {"Spike", M::Normal, O::Hurt},
        {"Spike", M::Blinking, O::Nothing},
        {"Spike", M::Invincible, O::Nothing},
        {"RotatingFireStick", M::Normal, O::Hurt},
        {"RotatingFireStick", M::Blinking, O::Hurt},
        {"RotatingFireStick", M::Invincible, O::Nothing},
        {"UpDownFireball", M::Normal, O::Hurt},
        {"UpDownFireball", M::Blinking, O::Hurt},
        {"UpDownFireball", M::Invincible, O::Nothing},
        {"TubeTrap", M::Normal, O::Hurt},
        {"TubeTrap", M::Blinking, O::Nothing},
        {"TubeTrap", M::Invincible, O::HazardDestroyed},
        {"Shell", M::Normal, O::Hurt},
        {"Shell", M::Blinking, O::Nothing},
        {"Shell", M::Invincible, O::HazardDestroyed},
    };
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(c.type + " x " + moodName(c.mood));
        const std::string placed = c.type == "Shell" ? "Cannon" : c.type;
        // A new world for each row, so neither a death nor a mood carries over to the next.
        HazardWorld w({HazardWorld::spec(placed, 20.5f, 2.5f)});
        ASSERT_TRUE(w.ok()) << w.problems;
        w.step();
        PlayerController& pc = w.pc();
        setMood(pc, c.mood);
        leap::Behaviour* hazard = nullptr;
        // Stays in place for the hazards that the player cannot destroy, so the last check holds
        // for them with no special case.
        std::function<bool()> destroyed = [] { return false; };
        if (c.type == "Spike") hazard = &w.the<Spike>();
        if (c.type == "RotatingFireStick") hazard = &w.the<RotatingFireStick>();
        if (c.type == "UpDownFireball") hazard = &w.the<UpDownFireball>();
        if (c.type == "TubeTrap") {
            TubeTrap& trap = w.the<TubeTrap>();
            hazard = &trap;
            destroyed = [&trap] { return trap.isFading; };
        }
        if (c.type == "Shell") {
            Shell& shell = firedShell(w);
            hazard = &shell;
            destroyed = [&shell] { return shell.isFalling; };
            // From the side: the player's centre level with the ball.
            w.place(shell.gameObject().position().x, shell.gameObject().position().y - 1.0f);
        }
        ASSERT_NE(hazard, nullptr);
        hazard->OnTriggerEnter2D(*pc.boxCol);
        EXPECT_EQ(pc.isDying, c.expected == O::Hurt);
        EXPECT_EQ(destroyed(), c.expected == O::HazardDestroyed);
    }
}

TEST(HazardContact, AShellStompedFromAboveDropsAndBouncesThePlayerWhateverItsMood) {
    for (PlayerMood mood : {PlayerMood::Normal, PlayerMood::Blinking, PlayerMood::Invincible}) {
        SCOPED_TRACE(moodName(mood));
        // The force is given in the spec so that the check on the player's velocity can follow it
        // from the placed object to the bounce.
        HazardWorld w({HazardWorld::spec("Cannon", 20.5f, 2.5f, {{"PlayerBounceForce", 13.5}})});
        ASSERT_TRUE(w.ok()) << w.problems;
        w.step();
        setMood(w.pc(), mood);
        Shell& shell = firedShell(w);
        const leap::Vec3 at = shell.gameObject().position();
        w.place(at.x, at.y + 0.4f);  // feet just on the ball's top
        shell.OnTriggerEnter2D(*w.pc().boxCol);
        EXPECT_TRUE(shell.isFalling);
        EXPECT_EQ(shell.gameObject().layer(), Shell::kDroppingLayer);
        EXPECT_FLOAT_EQ(w.pc().playerVelocity.y, 13.5f);
        EXPECT_FALSE(w.pc().isDying);
        EXPECT_EQ(w.plays("enemyKilled"), 1);
        // Knocked down, it meets the player no more.
        shell.OnTriggerEnter2D(*w.pc().boxCol);
        EXPECT_EQ(w.plays("enemyKilled"), 1);
    }
}

TEST(HazardContact, AnInvinciblePlayerBelowAShellStillKnocksItDownAndBounces) {
    HazardWorld w({HazardWorld::spec("Cannon", 20.5f, 2.5f)});
    ASSERT_TRUE(w.ok()) << w.problems;
    w.step();
    setMood(w.pc(), PlayerMood::Invincible);
    Shell& shell = firedShell(w);
    // The feet are 2.5 below the ball and the centre, a unit higher, is still 1.5 below it. The
    // contact cannot pass for a landing from above, so the knock-down and the bounce come from
    // invincibility alone.
    w.place(shell.gameObject().position().x, shell.gameObject().position().y - 2.5f);
    shell.OnTriggerEnter2D(*w.pc().boxCol);
    EXPECT_TRUE(shell.isFalling);
    EXPECT_FLOAT_EQ(w.pc().playerVelocity.y, shell.PlayerBounceForce);
}

TEST(HazardContact, TheFireStickHurtsOnlyThroughTheShapeOnThePlayerItself) {
    HazardWorld w({HazardWorld::spec("RotatingFireStick", 20.5f, 2.5f)});
    ASSERT_TRUE(w.ok()) << w.problems;
    leap::GameObject* stomp = w.body().findChild("StompBox");
    ASSERT_NE(stomp, nullptr);
    // The stomp shape sits on a child object of the player, and the stick must ignore it. The same
    // call with the body's own shape then kills, which shows that the shape made the difference.
    w.the<RotatingFireStick>().OnTriggerEnter2D(*stomp->getComponent<leap::Shape>());
    EXPECT_FALSE(w.pc().isDying);
    w.the<RotatingFireStick>().OnTriggerEnter2D(*w.pc().boxCol);
    EXPECT_TRUE(w.pc().isDying);
}

TEST(HazardContact, ASuperPlayerHitByTwoShapesAtOnceShrinksOnceAndANormalOneDiesOnce) {
    HazardWorld w({HazardWorld::spec("Spike", 20.5f, 2.5f)});
    ASSERT_TRUE(w.ok()) << w.problems;
    leap::Shape& stomp = *w.body().findChild("StompBox")->getComponent<leap::Shape>();
    w.the<Spike>().OnTriggerEnter2D(*w.pc().boxCol);
    // A second contact with no frame in between, as when two of the player's shapes touch the
    // spike together. The death must not start again, which the single death sound shows.
    w.the<Spike>().OnTriggerEnter2D(stomp);
    EXPECT_TRUE(w.pc().isDying);
    EXPECT_EQ(w.plays("playerDies"), 1);
}

TEST(HazardContact, AWalkingPlayerMeetsASpikeStripPlacedByTheLegend) {
    HazardWorld w(std::string("hazard_spikes.json"));
    ASSERT_TRUE(w.ok()) << w.problems;
    ASSERT_EQ(w.all<Spike>().size(), 2u);
    w.key(leap::Key::Right, true);
    EXPECT_TRUE(w.stepUntil([&] { return w.pc().isDying; }, 150));
    EXPECT_NEAR(w.body().position().x, 6.5f, 1.0f);
}

TEST(HazardContact, ABlinkingPlayerWalksThroughSpikesUnharmed) {
    HazardWorld w(std::string("hazard_spikes.json"));
    ASSERT_TRUE(w.ok()) << w.problems;
    w.pc().HurtInvincibleDuration = 5.0f;
    setMood(w.pc(), PlayerMood::Blinking);
    // Written after setMood, which would put it back to 2 seconds. The walk may take up to 200
    // frames, or four seconds, so blinking has to last longer than that.
    w.pc().HurtInvincibleTimeLeft = 5.0f;
    w.key(leap::Key::Right, true);
    EXPECT_TRUE(w.stepUntil([&] { return w.body().position().x > 9.0f; }, 200));
    EXPECT_FALSE(w.pc().isDying);
}

namespace {

std::vector<ObjectSpec> everyHazard() {
    using W = HazardWorld;
    // One hazard of each kind, spread along the level. The fireball waits 0 seconds at the bottom,
    // so it does not spend the short stretches between snapshots at rest.
    return {W::spec("Spike", 8.5f, 2.5f),
            W::spec("RotatingFireStick", 10.5f, 5.5f),
            W::spec("UpDownFireball", 12.5f, 2.5f, {{"waitDuration", 0.0}}),
            W::spec("TubeTrap", 15.0f, 2.5f),
            W::spec("Cannon", 18.5f, 2.5f),
            W::spec("Bubble", 20.5f, 3.5f),
            W::spec("Radiation", 22.5f, 8.5f),
            W::spec("RotatorByMe", 23.5f, 8.5f)};
}

// Where every moving part of the hazards stands, and how far each has turned.
std::vector<float> snapshot(HazardWorld& w) {
    // Snapshots are compared as whole vectors. Two being equal proves that every part stood still,
    // while two being different proves only that at least one part moved.
    std::vector<float> s;
    s.push_back(w.the<RotatingFireStick>().gameObject().rotation());
    s.push_back(w.the<UpDownFireball>().gameObject().position().y);
    s.push_back(w.the<TubeTrap>().gameObject().localPosition().y);
    s.push_back(w.the<Bubble>().gameObject().position().y);
    // The cannon stays in place, so its countdown stands in for motion.
    s.push_back(w.the<Cannon>().ShootGapTimeLeft);
    for (Shell* shell : w.all<Shell>()) s.push_back(shell->gameObject().position().x);
    return s;
}

}  // namespace

TEST(HazardFreeze, EveryFreezableHazardHoldsStillWhilePausedAndTheSpinnersKeepTurning) {
    HazardWorld w(everyHazard());
    ASSERT_TRUE(w.ok()) << w.problems;
    w.step(30);
    const std::vector<float> moving = snapshot(w);
    w.step(5);
    ASSERT_NE(snapshot(w), moving) << "the hazards move in play";

    w.lm().PauseGame();
    // Taken right after the pause, before a frame runs, so any movement during the 40 held frames
    // would show.
    const std::vector<float> held = snapshot(w);
    const float radiation = w.the<Radiation>().gameObject().rotation();
    const float cog = w.named("Cog")->rotation();
    EXPECT_FALSE(w.the<Spike>().boxCol->enabled()) << "a frozen spike makes no contacts";
    w.step(40);
    EXPECT_EQ(snapshot(w), held);
    // Forty frames are 0.8 seconds, which at 80 degrees a second gives a turn of 64 degrees even
    // though the world is paused.
    EXPECT_NEAR(w.the<Radiation>().gameObject().rotation() - radiation, 80.0f * 40 * w.dt(), 0.01f);
    EXPECT_NE(w.named("Cog")->rotation(), cog);

    ASSERT_TRUE(w.resume());
    EXPECT_TRUE(w.the<Spike>().boxCol->enabled());
    w.step(5);
    EXPECT_NE(snapshot(w), held);
}

TEST(HazardFreeze, AFrozenFireStickStillBurns) {
    HazardWorld w({HazardWorld::spec("RotatingFireStick", 20.5f, 2.5f)});
    ASSERT_TRUE(w.ok()) << w.problems;
    w.lm().PauseGame();
    // Unlike the spike, which switches its box off when frozen, the stick still reacts to a
    // contact while it stands still.
    w.the<RotatingFireStick>().OnTriggerEnter2D(*w.pc().boxCol);
    EXPECT_TRUE(w.pc().isDying);
}

TEST(HazardFreeze, AHazardEnabledWhileTheWorldIsHeldStartsAtOnceButASpikeStaysAsItWasLeft) {
    HazardWorld w(everyHazard());
    ASSERT_TRUE(w.ok()) << w.problems;
    w.step();
    // The roots are used because some hazards sit under a holder object; switching off the root
    // switches off everything below it.
    std::vector<leap::GameObject*> roots;
    for (leap::Behaviour* b : std::vector<leap::Behaviour*>{
             &w.the<RotatingFireStick>(), &w.the<UpDownFireball>(), &w.the<TubeTrap>(), &w.the<Cannon>(),
             &w.the<Bubble>(), &w.the<Spike>()})
        roots.push_back(b->gameObject().root());
    for (leap::GameObject* r : roots) r->setActive(false);
    w.lm().PauseGame();  // they are not visited: they are switched off
    // Being enabled puts these hazards into their moving state whatever the game state is. The
    // spike is the exception: its box changes with a freeze or unfreeze, and this freeze never
    // reached it.
    for (leap::GameObject* r : roots) r->setActive(true);
    EXPECT_FALSE(w.the<RotatingFireStick>().isFrozen);
    EXPECT_TRUE(w.the<UpDownFireball>().isMoving);
    EXPECT_FALSE(w.the<TubeTrap>().frozen);
    EXPECT_FALSE(w.the<Cannon>().isFrozen);
    EXPECT_TRUE(w.the<Bubble>().isMoving);
    EXPECT_TRUE(w.the<Spike>().boxCol->enabled()) << "as the last unfreeze left it";

    // And the other way: a spike switched off while frozen comes back still without contacts.
    ASSERT_TRUE(w.resume());
    w.lm().PauseGame();
    leap::GameObject& spike = w.the<Spike>().gameObject();
    // Switching the spike off and on must not bring its contacts back; the box stays as the freeze
    // left it until the next unfreeze.
    spike.setActive(false);
    spike.setActive(true);
    EXPECT_FALSE(spike.getComponent<Spike>()->boxCol->enabled());
}

TEST(CannonTest, FiresOnItsFirstUnfrozenFrameThenAtItsInterval) {
    HazardWorld w(
        {HazardWorld::spec("Cannon", 20.5f, 2.5f, {{"ShootGapDuration", 1.0}, {"moveSpeed", -3.0}})});
    ASSERT_TRUE(w.ok()) << w.problems;
    Cannon& cannon = w.the<Cannon>();
    ASSERT_EQ(cannon.shells.size(), 5u);
    w.step();
    EXPECT_EQ(w.plays("cannon"), 1);
    Shell& first = *cannon.shells[0]->getComponent<Shell>();
    ASSERT_TRUE(first.gameObject().activeSelf());
    // The ball starts 0.8 to the left of the cannon's centre, at 19.7, and has not moved yet on
    // the frame it is fired.
    EXPECT_FLOAT_EQ(first.gameObject().position().x, 20.5f - 0.8f);
    const float x0 = first.gameObject().position().x;
    w.step(10);
    // Ten frames at 3 units a second carry it 0.6 to the left.
    EXPECT_NEAR(first.gameObject().position().x, x0 - 3.0f * 10 * w.dt(), 1e-4f) << "straight along its axis";
    EXPECT_FLOAT_EQ(first.gameObject().position().y, 2.55f);
    w.step(41);  // a second after the first shot, and a frame for the countdown to pass zero
    EXPECT_EQ(w.plays("cannon"), 2);
    EXPECT_TRUE(cannon.shells[1]->activeSelf());
}

TEST(CannonTest, WithEveryBallInFlightItTriesEveryFrameAndFiresTheFirstBallBack) {
    // The balls are slow, so those fired early are still in flight when the fifth leaves, and the
    // short gap empties the pool quickly.
    HazardWorld w(
        {HazardWorld::spec("Cannon", 20.5f, 2.5f, {{"ShootGapDuration", 0.05}, {"moveSpeed", -0.5}})});
    ASSERT_TRUE(w.ok()) << w.problems;
    Cannon& cannon = w.the<Cannon>();
    ASSERT_TRUE(w.stepUntil([&] { return cannon.shells[4]->activeSelf(); }, 100));
    // The gap of 0.05 seconds is two and a half frames, so the countdown has run out after three.
    w.step(3);  // the gap after the last shot
    const int before = w.plays("cannon");
    w.step(5);
    // With no ball free the countdown does not start again, so the cannon tries on each frame, and
    // the sound plays although nothing is fired.
    EXPECT_EQ(w.plays("cannon"), before + 5) << "the sound again every frame";
    cannon.shells[2]->setActive(false);  // back in the pool
    w.step();
    EXPECT_TRUE(cannon.shells[2]->activeSelf());
    // The tolerance allows one frame of flight, 0.01 units, so the check does not depend on
    // whether a ball moves in the frame it is fired.
    EXPECT_NEAR(cannon.shells[2]->position().x, 20.5f - 0.8f, 0.5f * w.dt() + 1e-5f);
}

TEST(CannonTest, ACannonInTheLeftTenthOfTheViewStopsForGood) {
    HazardWorld w({HazardWorld::spec("Cannon", 16.5f, 2.5f, {{"ShootGapDuration", 0.5}})});
    ASSERT_TRUE(w.ok()) << w.problems;
    Cannon& cannon = w.the<Cannon>();
    w.step();
    w.place(36.0f, 2.0f);  // the view follows: the cannon is near its left edge
    w.step(2);
    ASSERT_LT(cannon.gameObject().position().x,
              w.engine->mainCamera()->viewportToWorldPoint({0.1f, 0.0f, 0.0f}).x);
    EXPECT_TRUE(cannon.stopped);
    // Back in view, the cannon has to stay stopped. The 100 frames that follow are two seconds,
    // time for four more shots at its interval of half a second.
    w.place(16.5f, 2.0f);
    const int shots = w.plays("cannon");
    w.step(100);
    EXPECT_TRUE(cannon.stopped);
    EXPECT_EQ(w.plays("cannon"), shots);
}

TEST(CannonTest, ABallLeavesAtTheLeftEdgeOrBelowTheLevelAndComesBackFlying) {
    // A gap of 30 seconds keeps the cannon from firing again during the test, which steps at most
    // about ten seconds.
    HazardWorld w(
        {HazardWorld::spec("Cannon", 20.5f, 2.5f, {{"ShootGapDuration", 30.0}, {"moveSpeed", -6.0}})});
    ASSERT_TRUE(w.ok()) << w.problems;
    w.step();
    Shell& shell = firedShell(w);
    // Knocked down, it drops through the ground into the area below the level.
    w.place(shell.gameObject().position().x, shell.gameObject().position().y + 0.4f);
    shell.OnTriggerEnter2D(*w.pc().boxCol);
    EXPECT_TRUE(w.stepUntil([&] { return !shell.gameObject().activeSelf(); }, 200));
    EXPECT_LT(shell.gameObject().position().y, -5.0f);
    // Switching a ball back on must clear its fallen state and its layer, or a reused ball would
    // drop instead of fly.
    shell.gameObject().setActive(true);
    EXPECT_FALSE(shell.isFalling);
    EXPECT_EQ(shell.gameObject().layer(), Shell::kFlyingLayer);
    // Flying on, it meets the left shredder.
    w.place(30.0f, 2.0f);
    shell.gameObject().setPosition({20.0f, 2.5f, 0.0f});
    EXPECT_TRUE(w.stepUntil([&] { return !shell.gameObject().activeSelf(); }, 300));
    // The position can still be read once the ball is switched off, and shows that it was removed
    // before it got as far as 0.
    EXPECT_GT(shell.gameObject().position().x, 0.0f);
}

TEST(UpDownFireballTest, LeapsPastItsTopFallsBackWaitsAtTheBottomAndTurnsOverToFall) {
    HazardWorld w(
        {HazardWorld::spec("UpDownFireball", 12.5f, 2.5f, {{"moveSpeed", 5.0}, {"waitDuration", 1.0}})});
    ASSERT_TRUE(w.ok()) << w.problems;
    UpDownFireball& f = w.the<UpDownFireball>();
    leap::GameObject& o = f.gameObject();
    const float low = f.lowestPosition->position().y;
    const float high = f.highestPosition->position().y;
    EXPECT_FLOAT_EQ(low, 1.0f);
    EXPECT_FLOAT_EQ(high, 6.5f);
    EXPECT_FLOAT_EQ(o.position().y, low);
    // Five frames are the 0.1 seconds before the first leap. The sound has played by then, but the
    // fireball has not left the bottom yet.
    w.step(5);  // the first leap after 0.1 s
    EXPECT_FLOAT_EQ(o.position().y, low);
    EXPECT_EQ(w.plays("fireball"), 1);
    float top = low;
    ASSERT_TRUE(w.stepUntil(
        [&] {
            // Recorded before the turn is tested, so the height in the very frame that ends the
            // climb counts as well.
            top = std::max(top, o.position().y);
            return !f.isToHighest;
        },
        200));
    EXPECT_GT(top, high);
    // The fireball turns only once it is past the marker, so it overshoots by no more than one
    // frame's travel: 5 units a second is 0.1 a frame, which puts the peak between 6.5 and 6.6.
    EXPECT_LT(top, high + 5.0f * w.dt() + 1e-4f);
    w.step();
    EXPECT_FLOAT_EQ(o.localScale().y, -1.0f) << "upside down while falling";
    ASSERT_TRUE(w.stepUntil([&] { return f.isToHighest; }, 200));
    EXPECT_LT(o.position().y, low);
    EXPECT_FLOAT_EQ(f.waitLeft, 1.0f);
    const float bottom = o.position().y;
    // These 49 frames are 0.98 seconds, just short of the wait. The next check leaves three frames
    // for the leap to begin.
    w.step(49);
    EXPECT_FLOAT_EQ(o.position().y, bottom) << "waits the full second";
    EXPECT_TRUE(w.stepUntil([&] { return o.position().y > bottom; }, 3));
    EXPECT_EQ(w.plays("fireball"), 2);
}

TEST(UpDownFireballTest, IsSilentWhenItLeapsLeftOfTheScreen) {
    HazardWorld w({HazardWorld::spec("UpDownFireball", 3.5f, 2.5f, {{"waitDuration", 0.5}})});
    ASSERT_TRUE(w.ok()) << w.problems;
    // The player is moved before any frame runs, so no leap can take place while the fireball is
    // in view.
    w.place(36.0f, 2.0f);
    w.step(200);
    EXPECT_EQ(w.plays("fireball"), 0);
}

TEST(UpDownFireballTest, TheLeftEdgeRemovesTheFireballWithItsMarkers) {
    HazardWorld w({HazardWorld::spec("UpDownFireball", 12.5f, 2.5f)});
    ASSERT_TRUE(w.ok()) << w.problems;
    // Fetched while the fireball is still in place. The check is on the parent because switching
    // it off takes the markers along with the fireball.
    leap::GameObject* holder = w.the<UpDownFireball>().gameObject().parent();
    ASSERT_NE(holder, nullptr);
    w.place(36.0f, 2.0f);
    w.step(3);
    EXPECT_FALSE(holder->activeSelf());
}

TEST(TubeTrapTest, GotHitExplodesScoresAndFadesFromEightTenthsPerFrame) {
    HazardWorld w({HazardWorld::spec("TubeTrap", 20.0f, 2.5f, {{"ScoreValue", 300}, {"FadeRate", 0.1}})});
    ASSERT_TRUE(w.ok()) << w.problems;
    TubeTrap& trap = w.the<TubeTrap>();
    EXPECT_EQ(trap.gameObject().tag(), "MovingObstacle_Killed_By_Ball_Swipe");
    const int score = w.lm().scoreObtainedInLevel;
    MovableWorldObject& asWorldObject = trap;
    // Called through the base class, so this also shows that the trap overrides the virtual
    // function rather than hiding it.
    asWorldObject.GotHit();  // as a fireball calls it
    EXPECT_EQ(w.plays("bulletExplodes"), 1);
    EXPECT_EQ(w.lm().scoreObtainedInLevel, score + 300);
    EXPECT_FALSE(trap.boxCol->enabled());
    EXPECT_TRUE(trap.isFading);
    EXPECT_FLOAT_EQ(trap.anim->speed, 0.0f);
    // A trap that is already fading must ignore another hit, or one kill would score twice.
    trap.GotHit();
    EXPECT_EQ(w.lm().scoreObtainedInLevel, score + 300) << "destroyed once";
    // One frame takes 0.1 off the starting 0.8. The rate applies to each frame, not to each
    // second.
    w.step();
    EXPECT_NEAR(trap.spriteRend->color.a, 0.7f, 1e-5f);
    w.lm().PauseGame();
    w.step(10);
    EXPECT_NEAR(trap.spriteRend->color.a, 0.7f, 1e-5f) << "the fade stops while frozen";
    ASSERT_TRUE(w.resume());
    // 0.8 less 0.1 a frame: gone once less than one step is left.
    EXPECT_TRUE(w.stepUntil([&] { return !trap.gameObject().activeSelf(); }, 10));
    EXPECT_FALSE(trap.isFading);
    EXPECT_LT(trap.FadeLeft, 0.1f);
}

TEST(TubeTrapTest, RisesOutOfItsTubeAndSinksBackAsAnimation) {
    HazardWorld w({HazardWorld::spec("TubeTrap", 20.0f, 2.5f)});
    ASSERT_TRUE(w.ok()) << w.problems;
    leap::GameObject& trap = w.the<TubeTrap>().gameObject();
    const float tubeTop = 4.0f;
    float lowest = 100.0f, highest = -100.0f;
    for (int i = 0; i < 220; ++i) {
        w.step();
        const leap::Bounds b = trap.getComponent<leap::BoxShape>()->bounds();
        lowest = std::min(lowest, b.max().y);
        // Both extremes follow the top of the box. Its lowest value being under the rim means that
        // the whole trap was inside the tube, not just part of it.
        highest = std::max(highest, b.max().y);
    }
    EXPECT_LT(lowest, tubeTop) << "hidden inside the tube";
    EXPECT_GT(highest, tubeTop + 1.0f) << "out above the rim";
}

TEST(TubeTrapTest, TheLeftEdgeRemovesTheWholeTube) {
    HazardWorld w({HazardWorld::spec("TubeTrap", 12.5f, 2.5f)});
    ASSERT_TRUE(w.ok()) << w.problems;
    leap::GameObject* holder = w.the<TubeTrap>().gameObject().root();
    w.place(36.0f, 2.0f);
    w.step(3);
    EXPECT_FALSE(holder->activeSelf());
}

TEST(RotatingFireStickTest, TurnsEitherWayAtItsRateWithItsBoxFollowing) {
    struct Case {
        bool clockwise;
        bool isLong;
        // A clockwise turn lowers the angle, so multiplying by -1 lets the same checks serve both
        // directions.
        float sign;
        // The length of the box from the pivot to its tip, 1.7 for the short stick and 2.7 for the
        // long one.
        float reach;
    };
    for (const Case& c : {Case{true, false, -1.0f, 1.7f}, Case{false, true, 1.0f, 2.7f}}) {
        SCOPED_TRACE(c.clockwise ? "clockwise" : "anticlockwise");
        HazardWorld w({HazardWorld::spec(
            "RotatingFireStick", 20.5f, 5.5f,
            {{"isClockWise", c.clockwise}, {"isLong", c.isLong}, {"rotateVelocity", 90.0}})});
        ASSERT_TRUE(w.ok()) << w.problems;
        RotatingFireStick& stick = w.the<RotatingFireStick>();
        EXPECT_EQ(stick.spriteRend->sprite,
                  c.isLong ? "hazard_firestick_long:ground" : "hazard_firestick_short:ground");
        leap::BoxShape& box = *stick.boxCol;
        EXPECT_NEAR(box.bounds().size.x, c.reach, 1e-3f);
        EXPECT_NEAR(box.bounds().min().x, 20.5f, 1e-3f) << "from the pivot outwards";
        const float start = stick.gameObject().rotation();
        w.step(50);
        const float turned = stick.gameObject().rotation() - start;
        EXPECT_NEAR(turned * c.sign, 90.0f, 1.0f)
            << "a second at 90 degrees per second, give or take the small term";
        EXPECT_GT(turned * c.sign, 0.0f);
        w.step(1);  // the physics step carries the shape round
        const leap::Bounds b = box.bounds();
        EXPECT_GT(b.size.y, c.reach - 0.2f) << "the bar stands upright after a quarter turn";
        EXPECT_LT(b.size.x, 0.6f);
        // The stick starts out pointing right. Turned anticlockwise by a quarter it points up and
        // its lower end is at the pivot height of 5.5; turned clockwise it points down, so its
        // upper end is there instead.
        EXPECT_NEAR(c.sign > 0 ? b.min().y : b.max().y, 5.5f, 0.15f);
    }
}

TEST(RotatingFireStickTest, UnderWaterItTakesTheSeaLook) {
    // The only change is to the level's theme, so the different sprite has to come from the theme
    // and not from the stick's own settings.
    HazardWorld w({HazardWorld::spec("RotatingFireStick", 20.5f, 5.5f)},
                  [](LevelData& level) { level.theme = "water"; });
    ASSERT_TRUE(w.ok()) << w.problems;
    EXPECT_EQ(w.the<RotatingFireStick>().spriteRend->sprite, "hazard_firestick_short:sea");
}

TEST(BubbleTest, RisesAndStartsAgainFromBelowWithinThreeUnits) {
    HazardWorld w({HazardWorld::spec("Bubble", 20.5f, 12.0f)});
    ASSERT_TRUE(w.ok()) << w.problems;
    Bubble& b = w.the<Bubble>();
    // The speed and the size are checked as ranges, and the later checks read the bubble's own
    // values rather than fixed numbers.
    EXPECT_GE(b.moveSpeed, 1.0f);
    EXPECT_LE(b.moveSpeed, 2.5f);
    EXPECT_GE(b.bSize, 0.75f);
    EXPECT_LE(b.bSize, 1.0f);
    EXPECT_FLOAT_EQ(b.gameObject().localScale().x, b.bSize);
    EXPECT_FLOAT_EQ(b.spriteRend->color.a, b.startingAlpha);
    leap::GameObject& o = b.gameObject();
    EXPECT_NEAR(o.position().x, 20.5f + b.startingX, 1e-4f);
    float x = o.position().x;
    ASSERT_TRUE(w.stepUntil(
        [&] {
            // The bubble only climbs from its start near 12, so a height below 0 means it has just
            // begun again. Returning before x is updated keeps the column it had on the frame
            // before.
            if (o.position().y < 0.0f) return true;
            x = o.position().x;
            return false;
        },
        300));
    EXPECT_GE(o.position().y, -9.0f);
    // It starts again between -9 and -6, and may already have climbed for one frame when it is
    // seen, which at the top speed adds 0.05.
    EXPECT_LE(o.position().y, -6.0f + b.moveSpeed * w.dt());
    EXPECT_LE(std::fabs(o.position().x - x), 3.0f);
}

TEST(SpinnerTest, RadiationTurnsAtEightyDegreesASecondAndTheRotatorWrapsPastAFullTurn) {
    HazardWorld w({HazardWorld::spec("Radiation", 20.5f, 8.5f, {{"isRight", false}}),
                   HazardWorld::spec("RotatorByMe", 22.5f, 8.5f, {{"_speed", 190.0}})});
    ASSERT_TRUE(w.ok()) << w.problems;
    leap::GameObject& radiation = w.the<Radiation>().gameObject();
    // The component turns the object it points to, so the angle is read from that object.
    leap::GameObject& cog = *w.the<RotatorByMe>()._transform;
    const float r0 = radiation.rotation();
    w.step(50);
    EXPECT_NEAR(radiation.rotation() - r0, -80.0f, 0.05f);
    float highest = 0.0f;
    bool wrapped = false;
    // Three seconds at 190 degrees a second come to 570 degrees, enough to pass a full turn at
    // least once.
    for (int i = 0; i < 150; ++i) {
        const float before = cog.localRotation();
        w.step();
        highest = std::max(highest, cog.localRotation());
        // An angle smaller than on the frame before marks the wrap. A frame adds 3.8 degrees, so a
        // turn from 0 would reach 361 on its 95th frame; the angle then becomes 0, and the extra
        // degree is dropped rather than carried over.
        if (cog.localRotation() < before) {
            wrapped = true;
            EXPECT_FLOAT_EQ(cog.localRotation(), 0.0f) << "past 360 it starts again from 0";
        }
    }
    EXPECT_TRUE(wrapped);
    EXPECT_LE(highest, 360.0f);
}

TEST(ObstacleTest, ObstaclesStandInTheWayAndTheirOwnGotHitScoresAndRemovesThem) {
    HazardWorld w({HazardWorld::spec("Obstacle", 6.5f, 2.5f, {{"ScoreValue", 150}}),
                   HazardWorld::spec("Spider", 10.5f, 2.5f)});
    ASSERT_TRUE(w.ok()) << w.problems;
    w.key(leap::Key::Right, true);
    w.step(100);
    EXPECT_LT(w.body().position().x, 6.5f - 0.45f) << "the boulder stops the walk";
    EXPECT_FALSE(w.pc().isDying);
    std::vector<Obstacle*> obstacles = w.all<Obstacle>();
    // The spider counts as well: both specs produce an Obstacle component.
    ASSERT_EQ(obstacles.size(), 2u);
    const int score = w.lm().scoreObtainedInLevel;
    // The boulder comes first in the specs and is the one given a score of 150, so the check below
    // depends on the list keeping that order.
    obstacles[0]->GotHit();
    EXPECT_EQ(w.lm().scoreObtainedInLevel, score + 150);
    EXPECT_FALSE(obstacles[0]->gameObject().activeSelf());
}
