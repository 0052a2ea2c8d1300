/*
 * Runs boss fights in a live game world built from fixture levels and checks arrival, walking,
 * damage, the harmless window, the HP panel, winning and dying. The usual path is to build a
 * WorldLevel, let arrive() take the player past the activator until the boss walks, cause damage
 * through touch() or GotHit(), and read the public fields back. Contacts are staged by hand, so
 * park() moves the player away between them to keep stray ones out of the counts. A step is 1/50 s
 * of game time, so step(200) covers 4 s. The last two tests instead run the whole program on input
 * files and the level checker on level files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "RunLeapling.h"
#include "WorldTestSupport.h"
#include "content/levels/LevelCheck.h"
#include "enemies/boss/Boss.h"
#include "enemies/boss/BossActivator.h"
#include "level/GameUIIcons.h"
#include "platform/UI.h"

// tests/fixtures/boss_{bug,bear,stone}.json: flat ground with its top at y 2, the player at
// x 3.5, three coins at running height on the way in (x 8.5, 11.5, 14.5) and three high up;
// the boss's activator at x 30, its harmless window 0.4 s.
namespace {

// What one kind of boss is expected to show once its fixture is loaded. The box size is held
// against both the boss's own collider and its parent's, which have to agree.
struct KindCase {
    const char* fixture;
    int number;
    float hp;
    const char* stompMarker;
    const char* walking;
    leap::Vec2 boxSize;
};

// The bear and the stone boss share a stomp marker name but differ in hit points, box and walking
// state, so a mix-up between kinds shows in at least one column.
const KindCase kKinds[] = {
    {"boss_bug.json", 1, 8.0f, "BugStompLevel", "boss_bug_walking", {2.8f, 1.8f}},
    {"boss_bear.json", 2, 10.0f, "BearStompLevel", "boss_bear_walking", {2.6f, 2.8f}},
    {"boss_stone.json", 3, 15.0f, "BearStompLevel", "boss_stone_walking", {3.6f, 3.8f}},
};

// Has to match the activator's x in the fixtures, since the tests place the player just before or
// just past it by small offsets from this value.
constexpr float kActivatorX = 30.0f;

// The world must hold a boss, as the result is dereferenced. The search also has to reach a boss
// whose holder is still inactive, because tests call this before the arrival. The guard keeps the
// first one found.
Boss& bossOf(WorldLevel& w) {
    Boss* found = nullptr;
    w.engine->scene().forEachObject([&](leap::GameObject& o) {
        if (!found)
            if (Boss* b = o.getComponent<Boss>()) found = b;
    });
    return *found;
}

// The bar shows health by its width, in proportion to the hit points: 9 of 10 left gives nine
// tenths of maxHPBarWidth, and the final hit gives 0.
float barWidth(Boss& b) {
    return b.rt->size.x;
}

// Into play, then just past the activator; true once the boss has arrived and walks.
bool arrive(WorldLevel& w) {
    if (!w.reachInGame()) return false;
    w.carryPlayerTo(kActivatorX + 0.5f);
    Boss& b = bossOf(w);
    // Both flags are needed: right after the activator is passed the boss is active but still
    // frozen, and it can't walk until that ends.
    return w.stepUntil([&] { return b.appeared && !b.frozen; }, 20);
}

// A contact of the player's body with the boss, the player placed relative to the stomp marker.
void touch(WorldLevel& w, Boss& b, float aboveMarker, float vy) {
    // Calls the boss's trigger handler directly, so the result depends on the height and vertical
    // speed given here and not on how the bodies happen to meet. Position and velocity are set
    // first because the handler judges the contact by them. For example, 0.3 above the marker at
    // speed -5 is a stomp, while 0.5 below it is a side hit.
    PlayerController& pc = w.pc();
    const leap::Vec3 marker = b.stompLevel->position();
    pc.gameObject().setPosition({b.holder().position().x, marker.y + aboveMarker, 0.0f});
    pc.playerVelocity = {0.0f, vy};
    b.OnTriggerEnter2D(*pc.boxCol);
}

// Out of the boss's way, high above the arena, so only the test's own contacts count.
void park(WorldLevel& w) {
    // Keeps x and changes the height alone, with the speed cleared. One call places the player
    // once, so a test that steps for long has to repeat it each frame, as the walking test does.
    PlayerController& pc = w.pc();
    pc.gameObject().setPosition({pc.gameObject().position().x, 30.0f, 0.0f});
    pc.playerVelocity = {};
}

}  // namespace

TEST(Boss, EachKindWaitsHiddenThenArrivesOffTheRightEdgeAndStopsTheClock) {
    for (const KindCase& k : kKinds) {
        SCOPED_TRACE(k.fixture);
        WorldLevel w(k.fixture);
        ASSERT_TRUE(w.reachInGame()) << w.problems;
        Boss& b = bossOf(w);
        LevelManager& lm = w.lm();
        EXPECT_FALSE(b.holder().activeSelf());
        EXPECT_FALSE(b.HPPanel->activeSelf());
        EXPECT_EQ(b.maxHP, k.hp);
        EXPECT_EQ(b.currentHP, k.hp);
        EXPECT_EQ(b.stompLevel->name(), k.stompMarker);
        EXPECT_EQ(b.boxCol->size(), k.boxSize);
        EXPECT_EQ(b.parentBoxCol->size(), k.boxSize);
        EXPECT_FLOAT_EQ(barWidth(b), b.maxHPBarWidth);

        // The hurry-up warning is on when the boss comes in.
        w.carryPlayerTo(kActivatorX - 1.0f);
        // Sets the clock a hair above 50 so that the warning starts within the few steps allowed,
        // well before the boss comes in.
        lm.GameSecLeft = 50.01f;
        ASSERT_TRUE(w.stepUntil([&] { return lm.HurryUpFlashing; }, 5));
        w.carryPlayerTo(kActivatorX - 0.2f);
        ASSERT_FALSE(b.holder().activeSelf());
        // Crosses the activator by a direct move and a single step, so the checks below see the
        // very frame of the arrival, with the boss active but still frozen.
        w.pc().gameObject().setPosition({kActivatorX + 0.2f, w.pc().gameObject().position().y, 0.0f});
        w.step();
        ASSERT_TRUE(b.holder().activeSelf());
        EXPECT_TRUE(b.frozen);
        const float half = b.bossHalfSize;
        // The boss starts one full body width to the right of its right turning point. The two
        // turning points are a view's width apart less one body width, which leaves half a body of
        // room at either end.
        EXPECT_FLOAT_EQ(b.holder().position().x - b.rightmost->position().x, 2.0f * half);
        EXPECT_NEAR(b.rightmost->position().x - b.leftmost->position().x,
                    w.engine->mainCamera()->viewWidth() - 2 * half, 1e-3f);
        EXPECT_TRUE(b.HPPanel->activeSelf());
        EXPECT_TRUE(b.HPPanelAnim->getBool("isFadeIn"));
        EXPECT_TRUE(lm.bossAppeared);
        EXPECT_TRUE(lm.isTimeFrozen);
        EXPECT_FALSE(lm.HurryUpFlashing);
        EXPECT_FALSE(lm.HurryUpObject->activeSelf());
        EXPECT_EQ(lm.iconTimeLeft->anim->speed, 0.0f);

        ASSERT_TRUE(w.stepUntil([&] { return b.appeared && !b.frozen; }, 20));
        w.step(2);
        EXPECT_TRUE(b.anim->isInState(k.walking));
        EXPECT_LT(b.rb2D->velocity().x, 0.0f);  // walking in, leftwards
        // The clock is compared for exact equality after 200 steps, or 4 s: it has to stand still,
        // not merely run slowly. The single ticking sound is the one from the warning raised
        // before the arrival.
        const float clock = lm.GameSecLeft;
        w.step(200);
        EXPECT_EQ(lm.GameSecLeft, clock);
        EXPECT_FALSE(lm.HurryUpObject->activeSelf());
        EXPECT_EQ(w.plays("clockTicking"), 1);
        EXPECT_EQ(lm.iconTimeLeft->anim->speed, 0.0f);

        // Once: walking back past the activator's place moves nothing.
        const float left = b.leftmost->position().x;
        // Going back and crossing again would shift the turning points if the activator fired a
        // second time, since they are set from the view at that moment.
        w.carryPlayerTo(kActivatorX - 3.0f);
        w.carryPlayerTo(kActivatorX + 1.0f);
        EXPECT_EQ(b.leftmost->position().x, left);
    }
}

TEST(Boss, WalksBackAndForthAcrossTheView) {
    WorldLevel w("boss_bug.json");
    ASSERT_TRUE(arrive(w)) << w.problems;
    Boss& b = bossOf(w);
    int turns = 0;
    float speed = b.MoveSpeed;
    bool entered = false;
    // A change of MoveSpeed counts as a turn. Three turns cover both ends and a return to the
    // first, and the 2500 frames (50 s) stop the loop if the boss gets stuck.
    for (int i = 0; i < 2500 && turns < 3; ++i) {
        park(w);
        w.step();
        const float x = b.holder().position().x;
        // The boss starts outside its range, to the right of the right turning point, so the
        // limits are checked once it has first come inside. The 0.1 allows for the distance it
        // overshoots in the step that turns it.
        if (x < b.rightmost->position().x) entered = true;
        if (entered) {
            EXPECT_GE(x, b.leftmost->position().x - 0.1f);
            EXPECT_LE(x, b.rightmost->position().x + 0.1f);
        }
        if (b.MoveSpeed != speed) {
            ++turns;
            speed = b.MoveSpeed;
            EXPECT_EQ(b.holder().localScale().x<0.0f, b.MoveSpeed> 0.0f);  // facing its way
        }
    }
    EXPECT_EQ(turns, 3);
}

TEST(Boss, AStompTakesOnePointAndNothingHappensWhileItIsHarmless) {
    WorldLevel w("boss_bear.json");
    ASSERT_TRUE(arrive(w)) << w.problems;
    Boss& b = bossOf(w);
    PlayerController& pc = w.pc();

    // A clean stomp: 10 points become 9, the player's speed is replaced by the bounce, and the
    // harmless window starts at its full length.
    touch(w, b, 0.3f, -5.0f);
    EXPECT_EQ(b.currentHP, 9.0f);
    EXPECT_EQ(pc.playerVelocity.y, b.PlayerBounceForce);
    EXPECT_EQ(w.plays("enemyKilled"), 1);
    EXPECT_FLOAT_EQ(b.HarmlessTimeLeft, b.HarmlessDuration);
    EXPECT_FLOAT_EQ(barWidth(b), b.maxHPBarWidth * 9.0f / 10.0f);
    park(w);
    w.step();
    EXPECT_TRUE(b.anim->isInState("boss_bear_hit"));

    // Inside the window: neither a stomp (no bounce) nor a side contact (no hurt) counts.
    touch(w, b, 0.3f, -5.0f);
    EXPECT_EQ(b.currentHP, 9.0f);
    // The speed is still the -5 that touch() set, which shows that no bounce was given. A stomp
    // that took no point but still bounced would fail here.
    EXPECT_EQ(pc.playerVelocity.y, -5.0f);
    touch(w, b, -1.0f, 0.0f);
    EXPECT_FALSE(pc.isDying);
    park(w);

    // Once it is over, the red look ends and the next stomp counts.
    ASSERT_TRUE(w.stepUntil([&] { return b.HarmlessTimeLeft <= 0.0f; }, 40));
    ASSERT_TRUE(w.stepUntil([&] { return b.anim->isInState("boss_bear_walking"); }, 5));
    // Two more stomps take 9 down to 7. The window has to run out after each, or the next stomp
    // would be ignored and the count would stay too high.
    for (int hit = 0; hit < 2; ++hit) {
        touch(w, b, 0.3f, -5.0f);
        park(w);
        ASSERT_TRUE(w.stepUntil([&] { return b.HarmlessTimeLeft <= 0.0f; }, 40));
    }
    EXPECT_EQ(b.currentHP, 7.0f);
    EXPECT_FLOAT_EQ(barWidth(b), b.maxHPBarWidth * 7.0f / 10.0f);  // a bear after 3 hits: 7/10
    EXPECT_FALSE(pc.isDying);
}

TEST(Boss, ABlinkingPlayerScoresOnlyOnceFalling) {
    WorldLevel w("boss_bug.json");
    ASSERT_TRUE(arrive(w)) << w.problems;
    Boss& b = bossOf(w);
    PlayerController& pc = w.pc();
    // While the player blinks after a hurt, a rising contact above the marker is ignored entirely:
    // no point, no bounce and no harm. It must not open the harmless window either, or the falling
    // contact right after it could not score.
    pc.HurtInvincibleTimeLeft = 1.0f;
    touch(w, b, 0.3f, 3.0f);
    EXPECT_EQ(b.currentHP, 8.0f);
    EXPECT_EQ(pc.playerVelocity.y, 3.0f);
    touch(w, b, 0.3f, -3.0f);
    EXPECT_EQ(b.currentHP, 7.0f);
    EXPECT_EQ(pc.playerVelocity.y, b.PlayerBounceForce);
}

TEST(Boss, TouchingItFromTheSideHurtsThePlayer) {
    struct Case {
        const char* name;
        float aboveMarker;
        bool stompable, invincible, super;
        bool hurt;
    };
    // The row at offset 0 fixes the boundary: a contact exactly level with the marker counts as a
    // side hit, so a stomp needs the player strictly above it. The row at 0.5 would be a stomp if
    // stompable were not switched off.
    const Case cases[] = {
        {"side, small", -0.5f, true, false, false, true},
        {"side, grown", -0.5f, true, false, true, true},
        {"level with the marker", 0.0f, true, false, false, true},
        {"above, not stompable", 0.5f, false, false, false, true},
        {"side, invincible", -0.5f, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case, since a hurt player may be dying and could not serve the
        // next one. The preference is set through the setup callback so that the player starts the
        // level grown.
        WorldLevel w("boss_bug.json", {}, "1",
                     [&](leap::Engine& e) { e.prefs().setInt("superPlayer", c.super ? 1 : 0); });
        ASSERT_TRUE(arrive(w)) << w.problems;
        Boss& b = bossOf(w);
        PlayerController& pc = w.pc();
        b.stompable = c.stompable;
        pc.isInvincible = c.invincible;
        touch(w, b, c.aboveMarker, -2.0f);
        EXPECT_EQ(b.currentHP, 8.0f);  // the boss is never hurt by it
        // A hurt shows differently by size: a grown player loses the Super state, while a small
        // one starts dying.
        const bool hurt = c.super ? pc.playerState != PlayerController::PlayerStates::Super : pc.isDying;
        EXPECT_EQ(hurt, c.hurt);
    }
}

TEST(Boss, AFireballTakesAPointEvenRightAfterAStomp) {
    WorldLevel w("boss_stone.json");
    ASSERT_TRUE(arrive(w)) << w.problems;
    Boss& b = bossOf(w);
    touch(w, b, 0.3f, -5.0f);
    ASSERT_EQ(b.currentHP, 14.0f);
    ASSERT_GT(b.HarmlessTimeLeft, 0.0f);
    // What a fireball does on meeting the shape tagged "MonsterBallKnock".
    ASSERT_TRUE(b.gameObject().compareTag("MonsterBallKnock"));
    // GotHit() takes its point whatever is left of the harmless window; that window holds back
    // contacts with the player's body. Here the stomp takes 15 to 14 and the hit right after it
    // takes 14 to 13.
    b.gameObject().getComponentInChildren<Monster>()->GotHit();
    EXPECT_EQ(b.currentHP, 13.0f);
    EXPECT_EQ(w.plays("enemyKilled"), 2);
    EXPECT_FLOAT_EQ(barWidth(b), b.maxHPBarWidth * 13.0f / 15.0f);
}

TEST(Boss, TheLastHitWinsAtOnceAndTheWinningSoundFollows) {
    WorldLevel w("boss_bug.json");
    ASSERT_TRUE(w.reachInGame()) << w.problems;
    // Along the ground, over the three low coins of six.
    w.carryPlayerTo(kActivatorX + 0.5f);
    Boss& b = bossOf(w);
    ASSERT_TRUE(w.stepUntil([&] { return b.appeared && !b.frozen; }, 20));
    LevelManager& lm = w.lm();
    ASSERT_EQ(lm.coinsObtainedThisLevel, 3);
    ASSERT_EQ(lm.coinsThisLevel, 6);
    // The bug has 8 points, so seven hits leave it with one and the game still running. The
    // eighth, made separately below, has to win within the same call, with no step in between.
    for (int i = 0; i < 7; ++i) b.GotHit();
    EXPECT_EQ(lm.gameState, GameStates::InGame);
    EXPECT_EQ(w.plays("enemyKilled"), 7);

    b.GotHit();
    EXPECT_EQ(lm.gameState, GameStates::WonScreen);
    EXPECT_FALSE(lm.bossAppeared);
    // Three of the six coins were picked up on the way in, which earns two stars. The coin counts
    // are asserted first so that a changed path fails there and not here.
    EXPECT_EQ(lm.starsEarned, 2);
    EXPECT_TRUE(lm.gameWonPanel->activeSelf());
    EXPECT_TRUE(b.isDying);
    EXPECT_FALSE(b.canHarmPlayer);
    EXPECT_TRUE(b.rb2D->isKinematic());
    EXPECT_EQ(b.rb2D->velocity(), leap::Vec2{});
    EXPECT_FALSE(b.boxCol->enabled());
    EXPECT_FALSE(b.parentBoxCol->enabled());
    EXPECT_FALSE(b.HPPanelAnim->getBool("isFadeIn"));
    EXPECT_EQ(barWidth(b), 0.0f);
    // Still 7 after eight hits: the final one does not play the usual hit sound, and the winning
    // sound has not started yet either.
    EXPECT_EQ(w.plays("enemyKilled"), 7);
    EXPECT_EQ(w.plays("flagPulled"), 0);

    const leap::Vec3 at = b.holder().position();
    int frames = 0;
    ASSERT_TRUE(w.stepUntil(
        [&] {
            // Counts checks of the condition, not steps, so one is taken off afterwards: 15 steps
            // at 1/50 s make the 0.3 s delay.
            ++frames;
            return w.plays("flagPulled") == 1;
        },
        40));
    EXPECT_EQ(frames - 1, 15);  // 0.3 s of 1/50 s frames
    EXPECT_TRUE(b.anim->getBool("isDying"));
    w.step(60);
    EXPECT_TRUE(b.anim->isInState("boss_bug_dying"));
    EXPECT_EQ(b.holder().position(), at);  // it dies where it was
    EXPECT_TRUE(b.HPPanelAnim->isInState("bossHP_hidden"));
    EXPECT_EQ(w.plays("flagPulled"), 1);
}

TEST(Boss, PausingHidesThePanelAndResumingBringsItBack) {
    WorldLevel w("boss_bug.json");
    ASSERT_TRUE(arrive(w)) << w.problems;
    Boss& b = bossOf(w);
    LevelManager& lm = w.lm();
    // Waits for the fade-in to finish, so that the pause starts from a fully shown panel and not
    // from the middle of a transition.
    ASSERT_TRUE(w.stepUntil([&] { return b.HPPanelAnim->isInState("bossHP_shown"); }, 60));
    lm.PauseGame();
    EXPECT_TRUE(b.HPPanelAnim->getBool("isHidden"));
    EXPECT_EQ(lm.boss, &b);
    EXPECT_TRUE(b.frozen);
    w.step(20);
    // The flag is set at once by the pause, but the panel's animator needs some steps to reach its
    // state, and it still moves while the game is paused and the boss frozen.
    EXPECT_TRUE(b.HPPanelAnim->isInState("bossHP_paused"));
    EXPECT_EQ(b.HPBar->getComponent<leap::Image>()->color.a, 0.0f);

    lm.UnPauseGame();
    // Resuming is not immediate: the game is stepped until it is back in play before the boss is
    // expected to be unfrozen.
    ASSERT_TRUE(w.stepUntil([&] { return lm.gameState == GameStates::InGame; }, 100));
    EXPECT_FALSE(b.HPPanelAnim->getBool("isHidden"));
    EXPECT_FALSE(b.frozen);
    ASSERT_TRUE(w.stepUntil([&] { return b.HPPanelAnim->isInState("bossHP_shown"); }, 60));
    EXPECT_EQ(b.HPBar->getComponent<leap::Image>()->color.a, 1.0f);
    EXPECT_TRUE(lm.isTimeFrozen);  // the clock stays stopped through the resume
    EXPECT_EQ(lm.iconTimeLeft->anim->speed, 0.0f);
}

TEST(Boss, DyingDuringTheFightFadesThePanelOut) {
    WorldLevel w("boss_bug.json");
    ASSERT_TRUE(arrive(w)) << w.problems;
    Boss& b = bossOf(w);
    LevelManager& lm = w.lm();
    // The boss walks into the small player standing in its way.
    ASSERT_TRUE(w.stepUntil([&] { return w.pc().isDying; }, 400));
    EXPECT_EQ(lm.gameState, GameStates::Dying);
    // The contact that kills the player costs the boss nothing, so its points are still full.
    EXPECT_EQ(b.currentHP, 8.0f);
    EXPECT_EQ(lm.boss, &b);
    EXPECT_FALSE(b.HPPanelAnim->getBool("isFadeIn"));
    EXPECT_TRUE(b.frozen);
    ASSERT_TRUE(w.stepUntil([&] { return b.HPPanelAnim->isInState("bossHP_hidden"); }, 60));
    EXPECT_TRUE(lm.gameOverPanel->activeSelf());
}

TEST(Boss, NotRedLetsAPlayerStillOnItMeetItAfresh) {
    WorldLevel w("boss_bug.json");
    ASSERT_TRUE(arrive(w)) << w.problems;
    Boss& b = bossOf(w);
    PlayerController& pc = w.pc();
    b.GotHit();
    // Accepts the red look either at once or after one step. The comma expression makes that
    // single step only if the first look fails.
    ASSERT_TRUE(b.anim->isInState("boss_bug_hit") || (w.step(), b.anim->isInState("boss_bug_hit")));
    // Held on top of it through the window, the player stomps again once the red look ends.
    const auto holdOnTop = [&] {
        // Placed again from the marker's present position at each check, because the boss may move
        // and the player would otherwise drop off or be bounced away.
        const leap::Vec3 top = b.stompLevel->position();
        pc.gameObject().setPosition({b.holder().position().x, top.y + 0.3f, 0.0f});
        pc.playerVelocity = {0.0f, -1.0f};
    };
    int frames = 0;
    ASSERT_TRUE(w.stepUntil(
        [&] {
            holdOnTop();
            ++frames;
            // The direct hit above already took 8 to 7, so anything below 7 means that a second
            // hit came from the held contact, without the player leaving first.
            return b.currentHP < 7.0f;
        },
        60));
    // With a window of 0.4 s, the second stomp can't come before 20 frames of 0.02 s have been
    // counted.
    EXPECT_GE(frames * 0.02f, b.HarmlessDuration);
    EXPECT_FALSE(pc.isDying);
}

TEST(Boss, AShotFireballTakesAPoint) {
    WorldLevel w("boss_stone.json", {}, "1", [](leap::Engine& e) { e.prefs().setInt("superPlayer", 1); });
    ASSERT_TRUE(arrive(w)) << w.problems;
    Boss& b = bossOf(w);
    ASSERT_EQ(w.pc().playerState, PlayerController::PlayerStates::Super);
    // Fires through the game's own shoot button, so the ball has to fly and meet the boss by
    // itself. One shot must take exactly one point.
    w.lm().SetPlayerShootButtonDown();
    ASSERT_TRUE(w.stepUntil([&] { return b.currentHP < 15.0f; }, 200));
    EXPECT_EQ(b.currentHP, 14.0f);
    EXPECT_EQ(w.plays("enemyKilled"), 1);
}

TEST(Boss, FixtureRunsWin) {
    const std::string dir = std::string(LEAP_TEST_DIR) + "/fixtures/";
    // By stomps, and the stone boss that cannot be stomped by fireballs.
    for (const char* name : {"boss_bug", "boss_bear", "boss_stone", "boss_stone_fireballs"}) {
        SCOPED_TRACE(name);
        auto run = runLeapling("--headless --trace - --level-file " + dir + name + ".json --input " + dir +
                               name + ".txt");
        ASSERT_EQ(run.status, 0);
        std::vector<leap::Json> lines = jsonLines(run.out);
        ASSERT_FALSE(lines.empty());
        // The program's output is one JSON value per line, with the summary of the run last and
        // the traced state before it.
        const leap::Json& summary = lines.back();
        EXPECT_EQ(summary["result"], "won") << summary;
        EXPECT_EQ(summary["stars"], 2) << summary;  // three coins of six
        // One traced line with the clock stopped is enough. It shows that the run really met the
        // boss and did not win some other way.
        bool frozen = false;
        for (const leap::Json& line : lines)
            if (line.contains("isTimeFrozen") && line["isTimeFrozen"] == true) frozen = true;
        EXPECT_TRUE(frozen);
        EXPECT_EQ(lines[lines.size() - 2]["gameState"], 7);
    }
}

TEST(Boss, TheCheckerWantsAFlagOrABoss) {
    const PrefabCatalog catalog = makeGameCatalog();
    const std::string dir = std::string(LEAP_TEST_DIR) + "/fixtures/";
    // The boss fixtures, a flagged test room, and every shipped level.
    std::vector<std::string> good{dir + "boss_bug.json", dir + "boss_stone_fireballs.json",
                                  dir + "tiny.json"};
    const std::filesystem::path shipped =
        std::filesystem::path(LEAP_TEST_DIR).parent_path() / "assets" / "levels";
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
        if (entry.path().extension() == ".json") good.push_back(entry.path().string());
    std::ostringstream out;
    EXPECT_EQ(checkLevelFiles(good, catalog, out), 0) << out.str();

    std::string problems;
    LevelLoadResult loaded = loadFixture("world_flat.json", catalog, problems);
    ASSERT_TRUE(loaded.level) << problems;
    // The fixture is a test room, which the checker takes without a way to win; a level is not.
    ASSERT_TRUE(loaded.level->testRoom);
    EXPECT_FALSE(levelEndProblem(*loaded.level, catalog, "flat.json"));
    // The same level is judged twice, and the test room mark is the one thing changed, so the
    // problem that now appears comes from the missing way to win.
    loaded.level->testRoom = false;
    auto problem = levelEndProblem(*loaded.level, catalog, "flat.json");
    ASSERT_TRUE(problem);
    EXPECT_NE(formatProblem(*problem).find("no finish flag"), std::string::npos);
    for (const char* type : {"WinningFlag", "Boss"}) {
        // Works on a copy, so that the flag added in the first pass is not still there to satisfy
        // the check for the boss.
        LevelData level = *loaded.level;
        level.objects.push_back(WorldLevel::spec(type, 70.5f, 2.5f));
        EXPECT_FALSE(levelEndProblem(level, catalog, "flat.json")) << type;
    }
    // A catalog without flags or bosses (a test's own) asks for neither.
    EXPECT_FALSE(levelEndProblem(*loaded.level, PrefabCatalog{}, "flat.json"));
}
