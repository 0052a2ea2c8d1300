/*
 * Builds the two foods, each with its behaviour component on the food child and wired by hand to
 * an end marker; the star food is also wired to its animator. Both builders leave the food's box
 * disabled, so it takes no part in collisions until other code enables it. No position is set
 * here, so the caller moves the returned holder.
 */
#include "content/prefabs/FoodPrefab.h"

#include <memory>

#include "content/levels/LevelScene.h"
#include "items/InvincibleFood.h"
#include "items/TransformFood.h"
#include "platform/Animator.h"
#include "platform/Physics.h"
#include "platform/SpriteRenderer.h"

namespace {

// Behind the blocks, so the food comes up out of its box.
constexpr int kFoodOrder = 3;
constexpr float kFoodGravityScale = 3.0f;

// The marker hangs under the holder, not the food, so the food can move towards it without
// carrying it along.
leap::GameObject& endPoint(leap::Scene& scene, leap::GameObject& holder) {
    auto& end = scene.createObject("EndPos", &holder);
    end.setLocalPosition({0.0f, 1.0f, 0.0f});
    return end;
}

std::shared_ptr<leap::AnimatorController> twinkleController() {
    auto c = std::make_shared<leap::AnimatorController>();
    leap::AnimationClip twinkle;
    // At 8 frames a second the repeated frame shows for 0.25 s and the last for 0.125 s.
    twinkle.frames = {"item_star_food:0", "item_star_food:0", "item_star_food:1"};
    twinkle.frameRate = 8.0f;
    c->addState("star_food_twinkle", twinkle);
    return c;
}

}  // namespace

leap::GameObject& buildGrowthFood(leap::Scene& scene) {
    auto& holder = scene.createObject("TransformFood");
    auto& body = holder.addComponent<leap::Body>(leap::BodyType::Kinematic);
    body.setGravityScale(kFoodGravityScale);
    auto& food = scene.createObject("Food", &holder);
    auto& box = food.addComponent<leap::BoxShape>(leap::Vec2{0.875f, 0.875f});
    box.setEnabled(false);
    food.addComponent<leap::SpriteRenderer>("item_growth_food", kFoodOrder);
    auto& tf = food.addComponent<TransformFood>();
    tf.endPos = &endPoint(scene, holder);
    tf.layermask = leap::layerBit(kGroundLayer) | leap::layerBit(kBlockLayer);
    // Done last, because a child added afterwards would miss the layer.
    holder.setLayerRecursively(kItemLayer);
    return holder;
}

leap::GameObject& buildStarFood(leap::Scene& scene) {
    auto& holder = scene.createObject("InvincibleFood");
    auto& food = scene.createObject("Food", &holder);
    auto& box = food.addComponent<leap::BoxShape>(leap::Vec2{0.8f, 0.8f});
    box.setTrigger(true);
    box.setEnabled(false);
    food.addComponent<leap::SpriteRenderer>("item_star_food", kFoodOrder);
    // Made on the first call and shared by each star food built after it.
    static const std::shared_ptr<const leap::AnimatorController> twinkle = twinkleController();
    auto& anim = food.addComponent<leap::Animator>(twinkle);
    auto& inv = food.addComponent<InvincibleFood>();
    inv.anim = &anim;
    inv.endPos = &endPoint(scene, holder);
    holder.setLayerRecursively(kItemLayer);
    return holder;
}
