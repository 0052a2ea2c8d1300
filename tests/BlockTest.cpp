/*
 * Plays reward boxes and breakable bricks in a small item level and checks coins, score, sounds,
 * animator states and what remains of the block. Each test builds its own ItemWorld, looks blocks
 * up by their x position, and knocks them either with a real jump from below or by handing the
 * player's shape straight to the block's trigger handler. Direct calls show the immediate effect
 * of a knock before a frame passes; stepping the world then shows what follows later.
 */
#include <gtest/gtest.h>

#include "ItemWorld.h"
#include "items/BreakableBlock.h"
#include "items/FlyingCoin.h"
#include "items/TransformFood.h"
#include "platform/SpriteRenderer.h"

namespace {

using PS = PlayerController::PlayerStates;

// The Animator may sit on the block part itself or on a parent. One must exist, because the result
// is dereferenced at once.
leap::Animator& bodyAnim(leap::Behaviour& b) { return *b.gameObject().getComponentInParent<leap::Animator>(); }

TEST(RewardBox, CoinBoxGivesOneCoinAndThenShowsUsedUp) {
    ItemWorld w;
    ASSERT_TRUE(w.ok()) << w.problems;
    RewardBox* box = w.itemAt<RewardBox>(3.5f);
    ASSERT_NE(box, nullptr);

    w.jumpUnder(3.5f);
    EXPECT_EQ(w.coins(), 1);
    EXPECT_EQ(w.score(), box->CoinScoreValue);
    EXPECT_EQ(w.plays("coinEarned"), 1);
    EXPECT_TRUE(box->expired);
    EXPECT_TRUE(bodyAnim(*box).isInState("rewardbox_exhausted"));

    // A used-up box may still be hit, but coin count and sound count have to stay where they were.
    w.jumpUnder(3.5f);
    EXPECT_EQ(w.coins(), 1);
    EXPECT_EQ(w.plays("coinEarned"), 1);
}

TEST(RewardBox, OneJumpUnderTwoNeighbouringBoxesKnocksOnlyOne) {
    ItemWorld w;
    ASSERT_TRUE(w.ok()) << w.problems;
    // x 4.0 is the border between the boxes centred at 3.5 and 4.5, so the player's shape can meet
    // both in one jump. The inequality below holds when exactly one of them has expired.
    w.jumpUnder(4.0f);
    EXPECT_EQ(w.coins(), 1);
    EXPECT_NE(w.itemAt<RewardBox>(3.5f)->expired, w.itemAt<RewardBox>(4.5f)->expired);
}

TEST(RewardBox, KnocksAreIgnoredWhileTheLockOutRuns) {
    ItemWorld w;
    ASSERT_TRUE(w.ok()) << w.problems;
    w.place(9.5f, 1.0f);
    // Long enough to outlast the whole jump under the five-coin box, which would otherwise pay a
    // coin.
    w.pc().CannotKnockBlockTimeLeft = 5.0f;
    w.pc().playerVelocity.y = w.pc().jumpSpeed;
    w.step(60);
    EXPECT_EQ(w.coins(), 0);

    // The lock-out counts down only while the world runs.
    w.lm().PauseGame();
    const float left = w.pc().CannotKnockBlockTimeLeft;
    w.step(30);
    EXPECT_EQ(w.pc().CannotKnockBlockTimeLeft, left);
}

TEST(RewardBox, MultiCoinBoxGivesACoinPerKnockUntilItsCoinsAreGone) {
    ItemWorld w;
    ASSERT_TRUE(w.ok()) << w.problems;
    RewardBox* box = w.itemAt<RewardBox>(9.5f);
    ASSERT_EQ(box->knocksLeft, 5);
    for (int i = 1; i <= 5; ++i) {
        w.jumpUnder(9.5f);
        EXPECT_EQ(w.coins(), i);
        // Knocks 1 to 4 leave the box in use, and the fifth pays its coin and expires the box in
        // the same knock.
        EXPECT_EQ(box->expired, i == 5);
    }
    w.jumpUnder(9.5f);
    EXPECT_EQ(w.coins(), 5);
}

TEST(RewardBox, KnockAfterTheCoinPeriodGivesOneLastCoin) {
    ItemWorld w;
    ASSERT_TRUE(w.ok()) << w.problems;
    RewardBox* box = w.itemAt<RewardBox>(6.5f);
    ASSERT_FLOAT_EQ(box->ExpiryDuration, 0.5f);

    w.jumpUnder(6.5f);
    EXPECT_EQ(w.coins(), 1);
    EXPECT_FALSE(box->expired);
    // The period stands still while the world is paused.
    const float left = box->secondsFromExpiry;
    w.lm().PauseGame();
    w.step(50);
    // Exact equality is meant: while paused, not even one frame's time may be taken off.
    EXPECT_EQ(box->secondsFromExpiry, left);
    w.lm().GameResumes();
    w.step(30);
    ASSERT_LE(box->secondsFromExpiry, 0.0f);

    w.jumpUnder(6.5f);
    EXPECT_EQ(w.coins(), 2);
    EXPECT_TRUE(box->expired);
    // Two of the five knocks were used, 5 - 2 = 3, so it was the elapsed period and not the count
    // that ended the box.
    EXPECT_EQ(box->knocksLeft, 3);
    w.jumpUnder(6.5f);
    EXPECT_EQ(w.coins(), 2);
}

TEST(RewardBox, HiddenBoxIsMetFromBelowOnly) {
    ItemWorld w;
    ASSERT_TRUE(w.ok()) << w.problems;
    RewardBox* box = w.itemAt<RewardBox>(16.5f);
    ASSERT_TRUE(box->isHidden);
    EXPECT_TRUE(bodyAnim(*box).isInState("rewardbox_hidden_green"));

    // Dropped from above, the player falls through it to the ground without revealing it.
    w.place(16.5f, 6.0f);
    w.step(60);
    EXPECT_TRUE(w.pc().isGrounded);
    EXPECT_NEAR(w.feet(), 1.0f, 0.05f);
    EXPECT_TRUE(box->isHidden);
    EXPECT_EQ(w.coins(), 0);

    // From below the first knock reveals it and gives its coin.
    w.jumpUnder(16.5f);
    EXPECT_FALSE(box->isHidden);
    EXPECT_EQ(w.coins(), 1);
    EXPECT_TRUE(bodyAnim(*box).isInState("rewardbox_exhausted"));

    // Now it is a block like any other: the player lands on it.
    w.place(16.5f, 6.0f);
    w.step(60);
    // The feet now rest at 5, on top of the box, where the same drop before the reveal ended on
    // the ground at 1.
    EXPECT_NEAR(w.feet(), 5.0f, 0.05f);
}

TEST(RewardBox, FourthQuickKnockStillScoresWhenAllThreeFlyingCoinsAreOut) {
    ItemWorld w;
    ASSERT_TRUE(w.ok()) << w.problems;
    RewardBox* box = w.itemAt<RewardBox>(9.5f);
    ASSERT_EQ(box->flyingCoins.size(), 3u);
    // Four knocks within one flight: the lock-out is cleared between them by hand.
    for (int i = 0; i < 4; ++i) {
        w.pc().CannotKnockBlockTimeLeft = 0.0f;
        // Calling the handler directly gives one knock per frame, faster than jumps could. The
        // fourth finds no free flying coin in the pool of three, yet coin, score and sound must
        // still be counted.
        box->OnTriggerEnter2D(*w.pc().boxCol);
        w.step();
    }
    int flying = 0;
    for (leap::GameObject* c : box->flyingCoins) flying += c->activeSelf() ? 1 : 0;
    EXPECT_EQ(flying, 3);
    EXPECT_EQ(w.coins(), 4);
    EXPECT_EQ(w.score(), 4 * box->CoinScoreValue);
    EXPECT_EQ(w.plays("coinEarned"), 4);

    // A frozen world keeps the coins in the air; once it runs they go back to the pool.
    w.lm().PauseGame();
    // More frames than the 60 that bring the coins back after resuming, so a flight that ran on
    // during the pause would show.
    w.step(100);
    EXPECT_TRUE(box->flyingCoins[0]->activeSelf());
    w.lm().GameResumes();
    w.step(60);
    for (leap::GameObject* c : box->flyingCoins) EXPECT_FALSE(c->activeSelf());
}

TEST(RewardBox, FoodBoxReleasesItsFoodOnceWhateverTheForm) {
    ItemWorld w;
    ASSERT_TRUE(w.ok()) << w.problems;
    w.pc().playerState = PS::Super;
    w.jumpUnder(30.5f);
    EXPECT_EQ(w.plays("collectableAppears"), 1);
    EXPECT_TRUE(w.itemAt<RewardBox>(30.5f)->expired);
    EXPECT_EQ(w.engine->scene().findObjectsOfType<TransformFood>().size(), 1u);
    w.jumpUnder(30.5f);
    EXPECT_EQ(w.plays("collectableAppears"), 1);
}

// One player form and whether a knock in that form smashes the brick; the transition from small to
// grown still counts as small.
struct BrickCase {
    const char* name;
    PS form;
    bool smashed;
};

class BreakableBlockForms : public ::testing::TestWithParam<BrickCase> {};

TEST_P(BreakableBlockForms, BumpsSmallAndShattersGrown) {
    const BrickCase& c = GetParam();
    ItemWorld w;
    ASSERT_TRUE(w.ok()) << w.problems;
    BreakableBlock* brick = w.itemAt<BreakableBlock>(12.5f);
    ASSERT_NE(brick, nullptr);
    leap::GameObject* root = brick->gameObject().root();
    w.pc().playerState = c.form;

    // The knock sends the player straight back down.
    w.place(12.5f, 2.0f);
    // Called without a step in between, so the checks below see what the knock does by itself. A
    // smashed brick loses its shape and sprite right away, while its root object is expected to be
    // inactive after the 60 frames further down.
    brick->OnTriggerEnter2D(*w.pc().boxCol);
    EXPECT_FLOAT_EQ(w.pc().playerVelocity.y, -0.1f);
    EXPECT_EQ(brick->boxCol->enabled(), !c.smashed);
    EXPECT_EQ(brick->spriteRend->enabled, !c.smashed);
    EXPECT_EQ(w.plays("brickSmashed"), c.smashed ? 1 : 0);
    EXPECT_EQ(w.plays("brickBumped"), c.smashed ? 0 : 1);
    EXPECT_EQ(w.score(), c.smashed ? brick->ScoreValue : 0);

    w.step(60);
    EXPECT_EQ(root->activeSelf(), !c.smashed);
    // The second, real jump is played for the small form alone; a shattered brick has nothing left
    // to bump.
    if (c.form != PS::Normal) return;
    // Bumped again by a real jump: a brick has no used-up state.
    EXPECT_TRUE(bodyAnim(*brick).isInState("breakable_green_still"));
    w.jumpUnder(12.5f);
    EXPECT_EQ(w.plays("brickBumped"), 2);
    EXPECT_TRUE(root->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Forms, BreakableBlockForms,
                         ::testing::Values(BrickCase{"Normal", PS::Normal, false},
                                           BrickCase{"Transition", PS::Normal2Super, false},
                                           BrickCase{"Super", PS::Super, true}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(BreakableBlock, LevelLookAndLeftShredder) {
    // The callback changes the level data before the blocks are made, so the looks checked below
    // come from the theme.
    ItemWorld w([](LevelData& level) { level.theme = "underground"; });
    ASSERT_TRUE(w.ok()) << w.problems;
    BreakableBlock* brick = w.itemAt<BreakableBlock>(12.5f);
    EXPECT_EQ(brick->world, 4);
    EXPECT_TRUE(bodyAnim(*brick).isInState("breakable_underground_still"));
    EXPECT_EQ(w.itemAt<RewardBox>(16.5f)->appearance, 13);

    // The view leaves the brick behind: the left shredder removes the whole block.
    auto& shredder = w.engine->scene().createObject("LeftShredder");
    shredder.setTag("Left_Shredder");
    // A kinematic body is not pulled down by gravity, so the shredder stays where it is put. Its
    // trigger is 1 wide and 20 high around (12.5, 4), covering x 12 to 13 and y -6 to 14, which
    // takes in the brick.
    shredder.addComponent<leap::Body>(leap::BodyType::Kinematic);
    shredder.addComponent<leap::BoxShape>(leap::Vec2{1.0f, 20.0f}).setTrigger(true);
    shredder.setPosition({12.5f, 4.0f, 0.0f});
    leap::GameObject* root = brick->gameObject().root();
    w.step(2);
    EXPECT_FALSE(root->activeSelf());
}

}  // namespace
