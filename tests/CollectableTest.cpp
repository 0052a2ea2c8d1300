/*
 * Runs coins, growth food and star food in an ItemWorld and checks what the player gets from them:
 * coins, score, sounds and a change of form. A test places the player or an item, steps the world
 * until they meet, then reads the results back from the level manager, the player controller and
 * the world's counters. The earlier tests follow one item at a time; the last crosses item,
 * approach and player form.
 */
#include <gtest/gtest.h>

#include "ItemWorld.h"
#include "content/prefabs/CoinPrefab.h"
#include "content/prefabs/FoodPrefab.h"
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
    // The items add themselves some steps after loading, hence the 0 above. The sum is 2 + 2 + 2 x
    // 5 + 1 = 15, shown padded to three digits.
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
    // Guards the setup: the coin's lower edge must lie below the top of the stomp box, or the test
    // could pass without the double contact it is about.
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
    // The coin goes inactive here just as after a pick-up, so the unchanged count, the missing
    // sound and the inactive glitter are what tell the two endings apart.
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
    // Taken after the knock, so that points given for the box itself cannot blur the comparison at
    // the end.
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
    // Read after pausing and compared exactly, as even a slight movement must fail. The food was
    // heading left, so resuming with its old speed must bring x below this value.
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

// Eating leaves a Normal player in Normal2Super at the moment the food vanishes, while a Super one
// keeps its state and still gets the sound and the score.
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
    // The box is off while the star rises and comes on once Appearing is cleared, so the star
    // cannot be touched on its way out.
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
    // A shape tagged as the player's that belongs to no player.
    auto& stray = w.engine->scene().createObject("Stray");
    stray.setTag("Player");
    auto& shape = stray.addComponent<leap::BoxShape>();
    // Calling the handler directly needs no physics contact. The shape has the player's tag but no
    // PlayerController: the star still scores, sounds and vanishes, but nobody becomes invincible.
    star.OnTriggerEnter2D(shape);
    EXPECT_FALSE(w.pc().isInvincible);
    EXPECT_EQ(w.score(), InvincibleFood::kScore);
    EXPECT_EQ(w.plays("TransitUp"), 1);
    EXPECT_FALSE(star.gameObject().parent()->activeSelf());
}

// Every pick-up has its whole effect, once, whichever of the player's shapes meets it first:
// landing on it (the stomp box leads), walking into it, or jumping up into it.
enum class PickUp { Star, Growth, Coin };
// The values of this enum and of PickUp index the name tables in pickUpCaseName, so a new or moved
// enumerator needs the same change there and in allPickUpCases.
enum class Approach { Above, Side, Below };

struct PickUpCase {
    PickUp what;
    Approach from;
    bool super;
};

class PickUpEffect : public ::testing::TestWithParam<PickUpCase> {};

// Returns the object that goes inactive when the item is taken, which the test waits on: the
// holder for food, the coin itself otherwise.
leap::GameObject& placePickUp(ItemWorld& w, PickUp what, leap::Vec3 at) {
    leap::Scene& scene = w.engine->scene();
    switch (what) {
        case PickUp::Star: {
            leap::GameObject& holder = scene.instantiate(buildStarFood, at);
            auto* star = holder.getComponentInChildren<InvincibleFood>();
            // Clearing Appearing and enabling the box skips the rise out of a box and leaves the
            // star ready to be touched where it is.
            star->Appearing = false;
            star->boxCol->setEnabled(true);
            return holder;
        }
        case PickUp::Growth: {
            leap::GameObject& holder = scene.instantiate(buildGrowthFood, at);
            holder.getComponentInChildren<TransformFood>()->boxCol->setEnabled(true);
            return holder;
        }
        case PickUp::Coin:
            break;
    }
    ObjectSpec spec;
    spec.x = at.x;
    spec.y = at.y;
    return scene.instantiate(
        [&](leap::Scene& s) -> leap::GameObject& { return buildCollectableCoin(s, spec); }, at);
}

TEST_P(PickUpEffect, FullEffectOnce) {
    const PickUpCase& c = GetParam();
    ItemWorld w;
    ASSERT_TRUE(w.ok()) << w.problems;
    PlayerController& pc = w.pc();
    pc.playerState = c.super ? PS::Super : PS::Normal;
    // On the ground in the open, or high enough to be jumped into from below.
    const float x = 14.5f;
    const float y = c.from == Approach::Below ? 4.2f : 1.5f;
    leap::GameObject& item = placePickUp(w, c.what, {x, y, 0.0f});
    switch (c.from) {
        case Approach::Above: {
            // Coming down onto it: the stomp box, just below the feet, meets it first.
            const float top = item.getComponentInChildren<leap::BoxShape>()->bounds().max().y;
            // The gap of 0.01 keeps the player clear of the item at first, so the contact comes
            // from falling and not from being placed inside it.
            w.place(x, top + 0.01f);
            break;
        }
        case Approach::Side:
            w.place(x - 2.0f, 1.0f);
            pc.SetIsMoveRight();
            break;
        case Approach::Below:
            w.place(x, 1.0f);
            pc.playerVelocity.y = pc.jumpSpeed;
            break;
    }
    ASSERT_TRUE(w.stepUntil([&] { return !item.activeInHierarchy(); }, 100));
    // The walk stops before the extra steps, which give the player's other shape time to meet the
    // item; a second effect would show in the totals below.
    pc.SetNotMoveRight();
    w.step(10);

    switch (c.what) {
        case PickUp::Star:
            EXPECT_TRUE(pc.isInvincible);
            EXPECT_EQ(w.score(), InvincibleFood::kScore);
            EXPECT_EQ(w.plays("TransitUp"), 1);
            break;
        case PickUp::Growth:
            EXPECT_EQ(pc.playerState, c.super ? PS::Super : PS::Normal2Super);
            EXPECT_EQ(w.score(), 1000);
            EXPECT_EQ(w.plays("TransitUp"), 1);
            break;
        case PickUp::Coin:
            EXPECT_EQ(w.coins(), 1);
            EXPECT_EQ(w.score(), 100);
            EXPECT_EQ(w.plays("floatingCoinCollected"), 1);
            break;
    }
}

// Builds the full product: 3 items x 3 approaches x 2 forms = 18 cases.
std::vector<PickUpCase> allPickUpCases() {
    std::vector<PickUpCase> cases;
    for (PickUp what : {PickUp::Star, PickUp::Growth, PickUp::Coin})
        for (Approach from : {Approach::Above, Approach::Side, Approach::Below})
            for (bool super : {false, true}) cases.push_back({what, from, super});
    return cases;
}

// GoogleTest needs a unique name for each case. The three joined parts give one: growth food met
// from below as Super becomes GrowthBelowSuper.
std::string pickUpCaseName(const ::testing::TestParamInfo<PickUpCase>& info) {
    static const char* const what[] = {"Star", "Growth", "Coin"};
    static const char* const from[] = {"Above", "Side", "Below"};
    const PickUpCase& c = info.param;
    return std::string(what[static_cast<int>(c.what)]) + from[static_cast<int>(c.from)] +
           (c.super ? "Super" : "Normal");
}

INSTANTIATE_TEST_SUITE_P(EveryWay, PickUpEffect, ::testing::ValuesIn(allPickUpCases()), pickUpCaseName);

}  // namespace
