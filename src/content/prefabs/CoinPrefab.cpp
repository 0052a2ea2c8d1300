/*
 * Builds the placed coin and the two short-lived pieces that go with coins, a glitter burst and a
 * coin that jumps out of a box. The catalog entry hands its build function to the level loader,
 * and the coin it makes carries the glitter builder as a function to call later. The animation
 * controllers are made by the helpers above the builders; the spin and the burst are shared
 * between instances, while the jump is made anew for each flying coin.
 */
#include "content/prefabs/CoinPrefab.h"

#include <memory>

#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "items/Coin_Glitter.h"
#include "items/CollectableCoin.h"
#include "items/FlyingCoin.h"
#include "platform/Animator.h"
#include "platform/Physics.h"
#include "platform/SpriteRenderer.h"

namespace {

constexpr int kCoinOrder = 4;
constexpr int kFlyingCoinOrder = 6;
constexpr int kGlitterOrder = 7;

std::shared_ptr<leap::AnimatorController> spinController() {
    auto c = std::make_shared<leap::AnimatorController>();
    leap::AnimationClip spin;
    spin.frames = {"item_coin:0", "item_coin:1", "item_coin:2", "item_coin:3"};
    spin.frameRate = 8.0f;
    c->addState("coin_spin", spin);
    return c;
}

std::shared_ptr<leap::AnimatorController> glitterController() {
    auto c = std::make_shared<leap::AnimatorController>();
    leap::AnimationClip burst;
    burst.frames = {"item_coin_glitter:0", "item_coin_glitter:1", "item_coin_glitter:2",
                    "item_coin_glitter:3"};
    burst.frameRate = 12.0f;
    burst.loop = false;
    // The event sits at the clip's own length, so it stays at the end of the burst if frames or
    // rate change.
    burst.events = {{burst.length(), "DestroyIt"}};
    c->addState(Coin_Glitter::kGlitterState, burst);
    return c;
}

// Fits two full turns and the whole jump into the given duration: 8 frames over 0.5 s, for
// example, play at 16 frames a second. The duration must be above 0.38, or the last height key
// would no longer come after the fixed ones.
std::shared_ptr<leap::AnimatorController> flyingCoinController(float duration) {
    auto c = std::make_shared<leap::AnimatorController>();
    leap::AnimationClip jump;
    for (int turn = 0; turn < 2; ++turn)
        for (int f = 0; f < 4; ++f) jump.frames.push_back("item_flying_coin:" + std::to_string(f));
    jump.frameRate = static_cast<float>(jump.frames.size()) / duration;
    jump.loop = false;
    // Up out of the box, then part of the way back down.
    jump.tracks.push_back(
        leap::keyframes({{0.0f, 0.9f}, {0.12f, 2.4f}, {0.25f, 3.1f}, {0.38f, 2.7f}, {duration, 1.9f}},
                        [](leap::GameObject& o, float y) {
                            o.setLocalPosition({0.0f, y, 0.0f});
                        }));
    c->addState(FlyingCoin::kJumpState, jump);
    return c;
}

}  // namespace

ObjectType collectableCoinType() {
    ObjectType type;
    type.name = "CollectableCoin";
    type.props.emplace("CoinScoreValue", PropSpec::intRange(0, 100000));
    type.build = buildCollectableCoin;
    type.coinsHeld = [](const ObjectSpec&) { return 1; };
    return type;
}

leap::GameObject& buildCollectableCoin(leap::Scene& scene, const ObjectSpec& spec) {
    auto& coin = scene.createObject("CollectableCoin");
    coin.setPosition({spec.x, spec.y, 0.0f});
    auto& box = coin.addComponent<leap::BoxShape>(leap::Vec2{0.6f, 0.8f});
    box.setTrigger(true);
    coin.addComponent<leap::SpriteRenderer>("item_coin", kCoinOrder);
    // One controller for every coin: plain data the animators share.
    static const std::shared_ptr<const leap::AnimatorController> spin = spinController();
    coin.addComponent<leap::Animator>(spin);
    auto& spawn = scene.createObject("SpawnPos", &coin);
    spawn.setLocalPosition({0.0f, 0.0f, 0.0f});

    auto& c = coin.addComponent<CollectableCoin>();
    // Stores the function without calling it; no glitter exists yet.
    c.coin_glitter = buildCoinGlitter;
    c.spawnPos = &spawn;
    // A missing or non-numeric value leaves the component's own default in place. The range in the
    // catalog entry is not applied here.
    if (auto it = spec.props.find("CoinScoreValue"); it != spec.props.end() && it->is_number())
        c.CoinScoreValue = it->get<int>();
    // Comes after the spawn point is attached, so that the child gets the layer too.
    coin.setLayerRecursively(kItemLayer);
    return coin;
}

// Sets no position, so the caller has to place the result.
leap::GameObject& buildCoinGlitter(leap::Scene& scene) {
    auto& glitter = scene.createObject("Coin_Glitter");
    glitter.addComponent<leap::SpriteRenderer>("item_coin_glitter", kGlitterOrder);
    static const std::shared_ptr<const leap::AnimatorController> burst = glitterController();
    glitter.addComponent<leap::Animator>(burst);
    glitter.addComponent<Coin_Glitter>();
    glitter.setLayer(kItemLayer);
    return glitter;
}

leap::GameObject& buildFlyingCoin(leap::Scene& scene) {
    auto& coin = scene.createObject("FlyingCoin");
    auto& fc = coin.addComponent<FlyingCoin>();
    auto& picture = scene.createObject("Picture", &coin);
    picture.addComponent<leap::SpriteRenderer>("item_flying_coin", kFlyingCoinOrder);
    // The jump lasts as long as destroyTime at this moment, so the behaviour is added first;
    // changing the field later does not retime the animation. The animator sits on the child, so
    // its height track moves the picture relative to the coin object and leaves that object's own
    // position alone.
    picture.addComponent<leap::Animator>(flyingCoinController(fc.destroyTime));
    coin.setLayerRecursively(kItemLayer);
    return coin;
}
