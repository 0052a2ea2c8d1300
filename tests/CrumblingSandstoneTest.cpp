/*
 * Steps a small world frame by frame and follows a sandstone block through its cycle: solid,
 * shaking once the player's feet are on it, crumbled with its box switched off, then solid again
 * when its time is up and its place is clear. The tests put the player where they need it or hold
 * keys, step a counted number of frames, then read the block's state, box and picture directly.
 * Some also read the object trace, which has to tell the same story.
 */
#include <gtest/gtest.h>

#include <string>

#include "HazardWorld.h"
#include "content/report/ObjectTrace.h"
#include "enemies/Monster.h"
#include "items/CrumblingSandstone.h"
#include "platform/Input.h"
#include "platform/Json.h"
#include "platform/SpriteRenderer.h"

namespace {

using W = HazardWorld;
using State = CrumblingSandstone::State;

// A frame is 0.02 s, so 0.5 s is 25 frames and 2 s is 100. Both have to change along with the
// times set in sandstoneAt.
constexpr int kDelayFrames = 25;    // crumbleDelay 0.5 s
constexpr int kReformFrames = 100;  // reformTime 2 s

// y is the middle of the block's height: at 5.5 its underside is at 5.0 and its top, where the
// feet go, at 6.0.
HazardWorld sandstoneAt(float x, float y, int width = 1) {
    return HazardWorld({W::spec("CrumblingSandstone", x, y,
                                {{"width", width}, {"crumbleDelay", 0.5}, {"reformTime", 2.0}})});
}

leap::BoxShape& boxOf(CrumblingSandstone& s) {
    return *s.gameObject().getComponent<leap::BoxShape>();
}

// The block's entry in this frame's object trace.
leap::OrderedJson traceEntry(HazardWorld& w) {
    leap::OrderedJson line;
    // The entry is returned as a copy, since line is local; without a block in the trace the
    // result is empty. With several blocks it is the first one's entry.
    addObjectTraceFields(*w.engine, line);
    for (const auto& entry : line["objects"])
        if (entry["type"] == "CrumblingSandstone") return entry;
    return {};
}

}  // namespace

TEST(CrumblingSandstoneTest, HoldsThroughItsDelayThenGivesWayAndFormsAgain) {
    HazardWorld w = sandstoneAt(10.5f, 5.5f);
    ASSERT_TRUE(w.ok()) << w.problems;
    CrumblingSandstone& s = w.the<CrumblingSandstone>();
    // 200 frames are 4 s, eight times the delay, so a clock running without a touch would show.
    w.step(200);
    EXPECT_EQ(s.state, State::Solid) << "untouched, it never crumbles";

    w.place(10.5f, 6.0f);
    w.step();
    ASSERT_EQ(s.state, State::Shaking) << "the feet have arrived";
    const float shakingFrom = s.timeLeft;
    bool shook = false;
    // One frame of shaking has passed already and the loop adds 23, which makes 24 of the 25. It
    // stops short of the end so that the exact frame of the collapse does not matter; the two
    // steps after it cover that.
    for (int i = 1; i < kDelayFrames - 1; ++i) {
        w.step();
        ASSERT_EQ(s.state, State::Shaking) << "frame " << i;
        ASSERT_TRUE(w.pc().isGrounded) << "it bears the player through its delay, frame " << i;
        ASSERT_NEAR(w.feet(), 6.0f, 0.02f);
        // Only the cell's picture is offset, and the offset may be zero on a single frame, so the
        // frames are gathered together.
        shook |= s.cells[0]->gameObject().localPosition().x != 0.0f;
    }
    EXPECT_LT(s.timeLeft, shakingFrom);
    EXPECT_TRUE(shook) << "the picture shakes, a warning";
    EXPECT_FLOAT_EQ(s.gameObject().position().y, 5.5f) << "the block itself never moves";

    w.step(2);
    ASSERT_EQ(s.state, State::Crumbled);
    EXPECT_FALSE(boxOf(s).enabled());
    ASSERT_TRUE(w.stepUntil([&] { return w.pc().isGrounded; }, 100)) << "the player falls through";
    EXPECT_NEAR(w.feet(), 2.0f, 0.02f) << "down to the ground below";

    w.place(3.5f, 2.0f);  // out of its place, so nothing holds it back
    // The fall has already used up part of the reform time, so 110 frames from here are more than
    // enough.
    const bool formed = w.stepUntil([&] { return s.state == State::Solid; }, kReformFrames + 10);
    ASSERT_TRUE(formed);
    EXPECT_TRUE(boxOf(s).enabled());
    EXPECT_EQ(s.cells[0]->sprite, "block_sandstone:whole");
    EXPECT_FLOAT_EQ(s.cells[0]->color.a, 1.0f);

    // Whole again, it bears the player and gives way again.
    w.place(10.5f, 6.0f);
    w.step(3);
    EXPECT_TRUE(w.pc().isGrounded);
    EXPECT_EQ(s.state, State::Shaking);
}

TEST(CrumblingSandstoneTest, LeavingDoesNotSaveItAndItFormsOnlyOnceItsPlaceIsClear) {
    // A block on the ground: the player it drops stands where it would form.
    HazardWorld w = sandstoneAt(10.5f, 2.5f, 2);
    ASSERT_TRUE(w.ok()) << w.problems;
    CrumblingSandstone& s = w.the<CrumblingSandstone>();
    w.place(10.0f, 3.0f);
    w.step(5);
    ASSERT_EQ(s.state, State::Shaking);
    w.place(3.5f, 2.0f);  // steps off at once
    // With the 5 frames already spent this makes 30, past the delay of 25.
    w.step(kDelayFrames);
    ASSERT_EQ(s.state, State::Crumbled) << "once shaking, it gives way whoever stands on it";

    w.place(10.0f, 2.0f);  // in its place when its time comes
    // 120 frames outlast the reform time of 100, so by now only the player in its place holds the
    // block back.
    w.step(kReformFrames + 20);
    EXPECT_EQ(s.state, State::Crumbled) << "never forms around the player";
    EXPECT_FALSE(boxOf(s).enabled());
    w.place(13.5f, 2.0f);
    // Two frames are enough because the time has already run out; leaving the place does not start
    // it afresh.
    w.step(2);
    EXPECT_EQ(s.state, State::Solid);
}

TEST(CrumblingSandstoneTest, OnlyThePlayersFeetCrumbleIt) {
    // A head knocked against it from below leaves it whole.
    {
        HazardWorld w = sandstoneAt(10.5f, 5.5f);
        ASSERT_TRUE(w.ok()) << w.problems;
        w.place(10.5f, 2.0f);
        w.step(2);
        w.key(leap::Key::Up, true);
        w.step(10);
        w.key(leap::Key::Up, false);
        float top = 0.0f;
        for (int i = 0; i < 80; ++i) {
            w.step();
            // The highest point the top of the player's box reaches, compared below with the
            // block's underside at 5.0.
            top = std::max(top, w.pc().boxCol->bounds().max().y);
        }
        EXPECT_LE(top, 5.0f + 0.02f) << "it stopped the head";
        // Without this lower bound a player who hardly left the ground would pass the test too.
        EXPECT_GT(top, 4.5f) << "the jump reached it";
        EXPECT_EQ(w.the<CrumblingSandstone>().state, State::Solid);
    }
    // A walker crosses a row of it on the ground and leaves it whole.
    {
        // Five cells around 12.5 reach from 10 to 15, and the negative speed sends the walker left
        // across them.
        HazardWorld w({W::spec("CrumblingSandstone", 12.5f, 2.5f, {{"width", 5}}),
                       W::spec("Monster", 14.5f, 3.5f, {{"MoveSpeed", -2.0}})});
        ASSERT_TRUE(w.ok()) << w.problems;
        Monster& m = w.the<Monster>();
        bool crossed = false;
        for (int i = 0; i < 200; ++i) {
            w.step();
            const float x = m.gameObject().position().x;
            // The height is checked only well inside the row, since near either end the walker may
            // be stepping off.
            if (x > 10.4f && x < 14.6f)
                ASSERT_GT(m.gameObject().position().y, 2.9f) << "on its top, frame " << i;
            crossed |= x < 10.4f;
        }
        EXPECT_TRUE(crossed);
        EXPECT_EQ(w.the<CrumblingSandstone>().state, State::Solid);
    }
}

TEST(CrumblingSandstoneTest, ItsClockHoldsWhileTheWorldIsHeldAndTheTraceShowsIt) {
    HazardWorld w = sandstoneAt(10.5f, 5.5f);
    ASSERT_TRUE(w.ok()) << w.problems;
    CrumblingSandstone& s = w.the<CrumblingSandstone>();
    EXPECT_EQ(traceEntry(w)["state"], "solid");
    w.place(10.5f, 6.0f);
    w.step(5);
    ASSERT_EQ(s.state, State::Shaking);
    w.lm().PauseGame();
    const float held = s.timeLeft;
    // 100 frames are four times the whole delay, so a clock that ran during the pause would have
    // finished.
    w.step(100);
    EXPECT_EQ(s.state, State::Shaking);
    EXPECT_EQ(s.timeLeft, held);
    const leap::OrderedJson entry = traceEntry(w);
    EXPECT_EQ(entry["state"], "shaking");
    // The trace holds a double; narrowed to float it has to equal the block's own value exactly,
    // not just nearly.
    EXPECT_EQ(static_cast<float>(entry["timeLeft"].get<double>()), held) << "written as it reads back";
    ASSERT_TRUE(w.resume());
    // The 5 frames before the pause count too: 5 and 25 together pass the delay.
    w.step(kDelayFrames);
    EXPECT_EQ(s.state, State::Crumbled);
    EXPECT_EQ(traceEntry(w)["state"], "crumbled");
}

TEST(CrumblingSandstoneTest, ABridgeOfItIsCrossedAtARunAndGivesWayBehindThePlayer) {
    // The legend's % places one block a cell: six of them bridge a pit.
    HazardWorld w("sandstone_bridge.json");
    ASSERT_TRUE(w.ok()) << w.problems;
    const auto blocks = w.all<CrumblingSandstone>();
    ASSERT_EQ(blocks.size(), 6u);
    EXPECT_FLOAT_EQ(blocks[0]->gameObject().position().x, 8.5f);
    EXPECT_FLOAT_EQ(blocks[0]->gameObject().position().y, 1.5f);
    w.key(leap::Key::Right, true);
    ASSERT_TRUE(w.stepUntil([&] { return w.body().position().x > 16.0f; }, 200));
    // The blocks' tops are at 1.5 + 0.5 = 2.0, so feet still at 2.0 mean the player never dropped
    // into the pit.
    EXPECT_NEAR(w.feet(), 2.0f, 0.02f) << "over the bridge without falling";
    w.key(leap::Key::Right, false);
    // Each block has its own clock, started by its own first touch. One full delay after the run
    // is therefore enough for the last block as well.
    w.step(kDelayFrames);
    for (const CrumblingSandstone* b : blocks) EXPECT_EQ(b->state, State::Crumbled) << "behind the player";
    EXPECT_EQ(traceEntry(w)["state"], "crumbled");
}
