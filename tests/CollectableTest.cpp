#include <gtest/gtest.h>

#include "ItemWorld.h"
#include "items/Coin_Glitter.h"
#include "items/CollectableCoin.h"
#include "items/InvincibleFood.h"
#include "items/TransformFood.h"

namespace {

using PS = PlayerController::PlayerStates;

leap::GameObject& shredderAt(ItemWorld& w, leap::Vec3 at) {
    auto& shredder = w.engine->scene().createObject("LeftShredder");
    shredder.setTag("Left_Shredder");
    shredder.addComponent<leap::Body>(leap::BodyType::Kinematic);
    shredder.addComponent<leap::BoxShape>(leap::Vec2{1.0f, 20.0f}).setTrigger(true);
    shredder.setPosition(at);
    return shredder;
}

TEST(CoinTotals, CoinsAndCoinBoxesAddThemselvesShortlyAfterCreation) {
    ItemWorld w;
    ASSERT_TRUE(w.ok()) << w.problems;
    EXPECT_EQ(w.lm().coinsThisLevel, 0);
    w.step(15);
    // Two loose coins, two single coin boxes, two boxes of five and one hidden coin; the
    // food boxes give no coins. Coins never collected count all the same.
    EXPECT_EQ(w.lm().coinsThisLevel, 15);
    ASSERT_NE(w.lm().coinsAvailableText, nullptr);
    EXPECT_EQ(w.lm().coinsAvailableText->text, "015");
}

TEST(CollectableCoin, TouchedByTwoPlayerShapesIsCollectedOnce) {
    ItemWorld w;
    ASSERT_TRUE(w.ok()) << w.problems;
    CollectableCoin* coin = w.itemAt<CollectableCoin>(39.5f);
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(coin->glitter, nullptr);
    EXPECT_FALSE(coin->glitter->activeSelf());

    // Standing on the coin's cell: the body box and the stomp box both overlap it.
    w.place(39.5f, 1.0f);
    const leap::Bounds coinBox = coin->gameObject().getComponent<leap::BoxShape>()->bounds();
    ASSERT_LT(coinBox.min().y, w.pc().boxColStompBox->bounds().max().y);
    w.step();
    EXPECT_FALSE(coin->gameObject().activeSelf());
    EXPECT_EQ(w.coins(), 1);
    EXPECT_EQ(w.score(), coin->CoinScoreValue);
    EXPECT_EQ(w.plays("floatingCoinCollected"), 1);
    EXPECT_TRUE(coin->glitter->activeSelf());
    EXPECT_NEAR(coin->glitter->position().x, 39.5f, 1e-4f);
    w.step(20);
    EXPECT_FALSE(coin->glitter->activeSelf());
}

TEST(CollectableCoin, LeftShredderRemovesItWithoutCounting) {
    ItemWorld w;
    ASSERT_TRUE(w.ok()) << w.problems;
    CollectableCoin* coin = w.itemAt<CollectableCoin>(40.5f);
    shredderAt(w, {40.5f, 4.0f, 0.0f});
    w.step(2);
    EXPECT_FALSE(coin->gameObject().activeSelf());
    EXPECT_EQ(w.coins(), 0);
    EXPECT_EQ(w.plays("floatingCoinCollected"), 0);
    EXPECT_FALSE(coin->glitter->activeSelf());
}

struct GrowthCase {
    const char* name;
    PS before;
    PS after;
};

class GrowthFood : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(GrowthFood, RisesSlidesTurnsAtTheWallAndIsEatenOnce) {
    const GrowthCase& c = GetParam();
    ItemWorld w;
    ASSERT_TRUE(w.ok()) << w.problems;
    w.pc().playerState = c.before;
    ASSERT_TRUE(w.knockUnder(30.5f));
    const int scoreBefore = w.score();
    auto foods = w.engine->scene().findObjectsOfType<TransformFood>();
    ASSERT_EQ(foods.size(), 1u);
    TransformFood& food = *foods.front();
    leap::GameObject& holder = *food.gameObject().parent();

    // Out of the box: one unit up, then a body of its own under gravity.
    ASSERT_TRUE(w.stepUntil([&] { return food.Appeared; }, 100));
    EXPECT_NEAR(food.gameObject().position().y, 5.5f, 1e-3f);
    EXPECT_TRUE(food.boxCol->enabled());
    EXPECT_EQ(food.rb2D->type(), leap::BodyType::Dynamic);

    // Off the box to the ground, along it to the wall, and back.
    ASSERT_TRUE(w.stepUntil([&] { return food.moveSpeed < 0.0f; }, 300));
    EXPECT_GT(food.gameObject().position().x, 33.5f);
    EXPECT_NEAR(food.gameObject().position().y, 1.4375f, 0.05f);
    EXPECT_LT(holder.localScale().x, 0.0f);

    // Held still while the world is: place and speed come back on resuming.
    w.lm().PauseGame();
    const leap::Vec3 at = food.gameObject().position();
    w.step(20);
    EXPECT_EQ(food.gameObject().position(), at);
    EXPECT_FALSE(food.boxCol->enabled());
    w.lm().GameResumes();
    w.step(5);
    EXPECT_LT(food.gameObject().position().x, at.x);

    // Back to the player, still standing under the box.
    ASSERT_TRUE(w.stepUntil([&] { return !holder.activeSelf(); }, 300));
    EXPECT_EQ(w.pc().playerState, c.after);
    EXPECT_EQ(w.plays("TransitUp"), 1);
    EXPECT_EQ(w.score(), scoreBefore + food.ScoreValue);
}

INSTANTIATE_TEST_SUITE_P(Forms, GrowthFood,
                         ::testing::Values(GrowthCase{"NormalGrows", PS::Normal, PS::Normal2Super},
                                           GrowthCase{"SuperStaysSuper", PS::Super, PS::Super}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(StarFood, RisesStaysAndMakesThePlayerInvincible) {
    ItemWorld w;
    ASSERT_TRUE(w.ok()) << w.problems;
    ASSERT_TRUE(w.knockUnder(24.5f));
    auto stars = w.engine->scene().findObjectsOfType<InvincibleFood>();
    ASSERT_EQ(stars.size(), 1u);
    InvincibleFood& star = *stars.front();
    EXPECT_FALSE(star.boxCol->enabled());
    ASSERT_TRUE(w.stepUntil([&] { return !star.Appearing; }, 100));
    EXPECT_TRUE(star.boxCol->enabled());
    w.step(50);
    EXPECT_NEAR(star.gameObject().position().y, 5.5f, 1e-3f);

    // On top of the box the player walks into it.
    w.place(24.5f, 5.0f);
    w.step();
    EXPECT_TRUE(w.pc().isInvincible);
    EXPECT_EQ(w.score(), InvincibleFood::kScore);
    EXPECT_EQ(w.plays("TransitUp"), 1);
    EXPECT_FALSE(star.gameObject().parent()->activeSelf());
}

TEST(StarFood, PlayerShapeWithoutControllerEatsItForNothing) {
    ItemWorld w;
    ASSERT_TRUE(w.ok()) << w.problems;
    w.jumpUnder(24.5f);
    InvincibleFood& star = *w.engine->scene().findObjectsOfType<InvincibleFood>().front();
    star.OnTriggerEnter2D(*w.pc().boxColStompBox);
    EXPECT_FALSE(w.pc().isInvincible);
    EXPECT_EQ(w.score(), InvincibleFood::kScore);
    EXPECT_EQ(w.plays("TransitUp"), 1);
    EXPECT_FALSE(star.gameObject().parent()->activeSelf());
}

}  // namespace
