/*
 * Supplies the catalog entries for bricks and reward boxes, with the builders and animator
 * controllers behind them. Each builder makes a root that stays on its cell and a child "Body"
 * that carries the sprite, the Animator and KnockableBlock; the bump moves the Body alone. Under
 * the Body hangs the knock trigger, which holds the game component (BreakableBlock or RewardBox).
 * The controllers are built once and shared, so what varies between blocks comes from the object's
 * props, with defaults from the level's look, the box's entry or the component itself.
 */
#include "content/prefabs/BlockPrefab.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "content/prefabs/CoinPrefab.h"
#include "content/prefabs/FoodPrefab.h"
#include "items/BreakableBlock.h"
#include "items/KnockableBlock.h"
#include "items/RewardBox.h"
#include "platform/Animator.h"
#include "platform/Physics.h"
#include "platform/SpriteRenderer.h"

namespace {

using leap::AnimationClip;
using leap::AnimatorCondition;
using Mode = leap::AnimatorCondition::Mode;

constexpr int kBlockOrder = 5;
constexpr int kShardOrder = 6;
constexpr float kBumpTime = 0.18f;
constexpr float kBumpHeight = 0.3f;
constexpr float kBreakTime = 0.7f;
// The knock trigger: a thin strip along the block's underside, narrower than the block so
// that a head brushing its corner or a body beside it does not knock.
constexpr leap::Vec2 kKnockSize{0.8f, 0.1f};

// Looks by the `world` numbering of bricks: green, desert, castle, ice, underground.
constexpr std::array<const char*, 5> kLooks{"green", "desert", "castle", "ice", "underground"};
// The hidden reward box look of each of those.
constexpr std::array<int, 5> kHiddenAppearance{10, 11, 12, 14, 13};

// Launch values of one broken piece, in the Body's local space: where it starts, its speed in
// units per second, and its turn per second.
struct Shard {
    leap::Vec2 start;
    leap::Vec2 velocity;
    float spin;
};
constexpr std::array<Shard, 4> kShards{{{{-0.25f, 0.25f}, {-3.0f, 9.0f}, 540.0f},
                                        {{0.25f, 0.25f}, {3.0f, 9.0f}, -540.0f},
                                        {{-0.25f, -0.25f}, {-2.2f, 5.5f}, 360.0f},
                                        {{0.25f, -0.25f}, {2.2f, 5.5f}, -360.0f}}};
// Pulls the pieces down in the break clip. The first one rises from 0.25 to about 1.5 at t = 0.28,
// then is near y = -1.3 when the clip ends at 0.7.
constexpr float kShardGravity = -32.0f;

AnimatorCondition is(int id) {
    return {Mode::IfTrue, id, 0.0f};
}
AnimatorCondition isNot(int id) {
    return {Mode::IfFalse, id, 0.0f};
}

// A prop that is missing or not a number gives the fallback, so callers pass the default they want
// and need no check of their own.
int intProp(const ObjectSpec& spec, const char* name, int fallback) {
    auto it = spec.props.find(name);
    return it != spec.props.end() && it->is_number() ? it->get<int>() : fallback;
}

float floatProp(const ObjectSpec& spec, const char* name, float fallback) {
    auto it = spec.props.find(name);
    return it != spec.props.end() && it->is_number() ? it->get<float>() : fallback;
}

// The level's look as a `world` number: underground and castle levels have bricks of their
// own whatever their world.
int levelLook(const ObjectSpec& spec) {
    // The theme is tested before the world, so an ice castle gives 2, not 3; an ice level with the
    // water theme matches neither theme and gives 3.
    if (spec.theme == "underground") return 4;
    if (spec.theme == "castle") return 2;
    if (spec.world == "desert") return 1;
    if (spec.world == "ice") return 3;
    return 0;
}

// Up to 0.3 at 0.09 s and back to 0 at 0.18 s. It sets the local position outright, so the object
// that carries the Animator must rest at its parent's origin; an offset there would be lost at the
// first bump.
leap::AnimationTrack bump() {
    return leap::keyframes({{0.0f, 0.0f}, {kBumpTime / 2.0f, kBumpHeight}, {kBumpTime, 0.0f}},
                           [](leap::GameObject& o, float y) {
                               o.setLocalPosition({0.0f, y, 0.0f});
                           });
}

AnimationClip still(std::string frame) {
    AnimationClip clip;
    clip.frames = {std::move(frame)};
    clip.frameRate = 1.0f;
    return clip;
}

// A single frame at 1 / kBumpTime per second makes the clip exactly as long as the bump. The event
// therefore falls on its last moment, with the block back in place. The clip does not loop; the
// controllers leave a jump state once isJump is false.
AnimationClip bumped(std::string frame) {
    AnimationClip clip;
    clip.frames = {std::move(frame)};
    clip.frameRate = 1.0f / kBumpTime;
    clip.loop = false;
    clip.tracks = {bump()};
    clip.events = {{kBumpTime, "SetIsJumpBool"}};
    return clip;
}

// Pairs the children named "Shard" with kShards by their order under the body, so the pieces must
// be created in the table's order. Other children, such as the knock trigger, are passed over
// without using up an entry.
void forEachShard(leap::GameObject& body, const std::function<void(leap::GameObject&, const Shard&)>& f) {
    std::size_t i = 0;
    for (leap::GameObject* child : body.children())
        if (child->name() == "Shard" && i < kShards.size()) f(*child, kShards[i++]);
}

// Gives each look its own still, jump and break states. No transition leads from one look to
// another, so a brick keeps the look of the state it starts in. Both still and jump lead to break,
// which lets a brick shatter in the middle of a bump; nothing leads out of break, whose last event
// is DestroyIt.
std::shared_ptr<leap::AnimatorController> brickController() {
    auto c = std::make_shared<leap::AnimatorController>();
    const int isJump = c->addBool("isJump");
    const int isBreak = c->addBool("isBreak");
    for (const char* look : kLooks) {
        const std::string name = std::string("breakable_") + look;
        const std::string frame = std::string("block_brick:") + look;
        AnimationClip rest = still(frame);
        // Whole again: on its place, its pieces put away. Only the bump and the break move
        // them, each in a state of its own.
        rest.tracksHoldPose = true;
        rest.tracks.push_back([](leap::GameObject& body, float) {
            body.setLocalPosition({});
            forEachShard(body, [](leap::GameObject& piece, const Shard& s) {
                piece.setLocalPosition({s.start.x, s.start.y, 0.0f});
                if (auto* r = piece.getComponent<leap::SpriteRenderer>()) r->enabled = false;
            });
        });
        c->addState(name + "_still", rest);
        c->addState(name + "_jump", bumped(frame));

        AnimationClip shatter;
        // This clip has no frames to take a length from, so the length is given here.
        shatter.duration = kBreakTime;
        shatter.loop = false;
        shatter.tracks.push_back([](leap::GameObject& body, float t) {
            // The break can cut a bump short; without this the pieces, being children of the body,
            // would fly from the raised position.
            body.setLocalPosition({});
            forEachShard(body, [t](leap::GameObject& piece, const Shard& s) {
                const leap::Vec2 p =
                    s.start + s.velocity * t + leap::Vec2{0.0f, 0.5f * kShardGravity * t * t};
                piece.setLocalPosition({p.x, p.y, 0.0f});
                piece.setLocalRotation(s.spin * t);
                if (auto* r = piece.getComponent<leap::SpriteRenderer>()) r->enabled = true;
            });
        });
        shatter.events = {{kBreakTime, "DestroyIt"}};
        c->addState(name + "_break", shatter);

        c->addTransition(name + "_still", name + "_break", {is(isBreak)});
        c->addTransition(name + "_jump", name + "_break", {is(isBreak)});
        c->addTransition(name + "_still", name + "_jump", {is(isJump)});
        c->addTransition(name + "_jump", name + "_still", {isNot(isJump)});
    }
    return c;
}

// A box rests in the active, a hidden or the exhausted state, and bumps through one of two jump
// states. Hidden looks give way to the active look on isActive, or to the used one on isExhausted.
std::shared_ptr<leap::AnimatorController> rewardBoxController() {
    auto c = std::make_shared<leap::AnimatorController>();
    const int isActive = c->addBool("isActive");
    const int isJump = c->addBool("isJump");
    const int isExhausted = c->addBool("isExhausted");

    AnimationClip active;
    // The repeated first frame is a pause: at 8 frames a second the box rests for 3/8 s of each
    // 6/8 s loop.
    active.frames = {"block_coinbox:0", "block_coinbox:0", "block_coinbox:0",
                     "block_coinbox:1", "block_coinbox:2", "block_coinbox:3"};
    active.frameRate = 8.0f;
    c->addState("rewardbox_A_active", active);
    const std::array<const char*, 5> hidden{"rewardbox_hidden_green", "rewardbox_hidden_desert",
                                            "rewardbox_hidden_castle", "rewardbox_hidden_underground",
                                            "rewardbox_hidden_winter"};
    // The pointer is moved past the 17 characters of the prefix, so "rewardbox_hidden_green" uses
    // the frame "block_hidden:green".
    for (const char* h : hidden)
        c->addState(h,
                    still(std::string("block_hidden:") + (h + std::string_view("rewardbox_hidden_").size())));
    c->addState("rewardbox_A_jump", bumped("block_coinbox:0"));
    c->addState("rewardbox_exhausted_jump", bumped("block_coinbox:used"));
    c->addState("rewardbox_exhausted", still("block_coinbox:used"));

    // The isExhausted tests are opposites, so a knock matches just one of the two bumps; a box
    // already used up bumps with its used look.
    c->addTransition("", "rewardbox_exhausted_jump", {is(isJump), is(isExhausted)});
    c->addTransition("", "rewardbox_A_jump", {is(isJump), isNot(isExhausted)});
    c->addTransition("rewardbox_A_jump", "rewardbox_A_active", {isNot(isJump)});
    c->addTransition("rewardbox_exhausted_jump", "rewardbox_exhausted", {isNot(isJump)});
    // Re-enabled after it was used up, the box goes back to its used look.
    c->addTransition("rewardbox_A_active", "rewardbox_exhausted", {is(isExhausted)});
    for (const char* h : hidden) {
        c->addTransition(h, "rewardbox_exhausted", {is(isExhausted)});
        c->addTransition(h, "rewardbox_A_active", {is(isActive)});
    }
    return c;
}

// Centred on the body's lower edge, the strip spans y -0.55 to -0.45 and so sticks out 0.05 below
// the block. As a child of the body it rides along with the bump.
leap::GameObject& knockTrigger(leap::Scene& scene, leap::GameObject& body) {
    auto& knock = scene.createObject("Knock", &body);
    knock.setLocalPosition({0.0f, -0.5f, 0.0f});
    auto& box = knock.addComponent<leap::BoxShape>(kKnockSize);
    box.setTrigger(true);
    knock.setLayer(kItemLayer);
    return knock;
}

leap::GameObject& buildBreakableBlock(leap::Scene& scene, const ObjectSpec& spec) {
    const int look = intProp(spec, "world", levelLook(spec));
    auto& root = scene.createObject("BreakableBlock");
    root.setPosition({spec.x, spec.y, 0.0f});
    auto& body = scene.createObject("Body", &root);
    // The solid shape sits on the Body, so it rises with the bump, unlike a reward box's.
    body.addComponent<leap::BoxShape>(leap::Vec2{1.0f, 1.0f});
    body.addComponent<leap::SpriteRenderer>(
        std::string("block_brick:") + kLooks[static_cast<std::size_t>(look)], kBlockOrder);
    // One controller for every brick: plain data the animators share.
    static const std::shared_ptr<const leap::AnimatorController> controller = brickController();
    body.addComponent<leap::Animator>(controller);
    body.addComponent<KnockableBlock>();
    for (const Shard& s : kShards) {
        auto& piece = scene.createObject("Shard", &body);
        piece.setLocalPosition({s.start.x, s.start.y, 0.0f});
        auto& r = piece.addComponent<leap::SpriteRenderer>(
            std::string("block_brick_shard:") + kLooks[static_cast<std::size_t>(look)], kShardOrder);
        r.enabled = false;
    }
    // Must come before knockTrigger: run afterwards, it would put the trigger on the block layer
    // too and undo its kItemLayer.
    root.setLayerRecursively(kBlockLayer);

    auto& block = knockTrigger(scene, body).addComponent<BreakableBlock>();
    block.world = look;
    block.ScoreValue = intProp(spec, "ScoreValue", block.ScoreValue);
    return root;
}

// What sets one box entry apart from another. The object's own props win over knocksLeft, and over
// the look that `hidden` picks; `reward` can be overridden only where rewardProp is true.
struct BoxDefaults {
    const char* name;
    RewardBox::RewardType reward;
    int knocksLeft;
    bool hidden;
    bool rewardProp;  // the reward itself is a prop
};

leap::GameObject& buildRewardBox(leap::Scene& scene, const ObjectSpec& spec, const BoxDefaults& d) {
    auto& root = scene.createObject(d.name);
    root.setPosition({spec.x, spec.y, 0.0f});
    // On the root, so the solid part stays still while the Body bumps. The component gets a
    // pointer to it below.
    auto& solid = root.addComponent<leap::BoxShape>(leap::Vec2{1.0f, 1.0f});
    auto& body = scene.createObject("Body", &root);
    body.addComponent<leap::SpriteRenderer>("block_coinbox", kBlockOrder);
    static const std::shared_ptr<const leap::AnimatorController> controller = rewardBoxController();
    body.addComponent<leap::Animator>(controller);
    body.addComponent<KnockableBlock>();
    // Hangs from the root rather than the Body, so a bump does not shift it.
    auto& spawn = scene.createObject("SpawnPoint", &root);
    root.setLayerRecursively(kBlockLayer);

    auto& box = knockTrigger(scene, body).addComponent<RewardBox>();
    // A table lookup, as the hidden numbers do not follow the look order: ice is look 3 but
    // appearance 14, underground is look 4 but 13.
    const int hiddenLook = kHiddenAppearance[static_cast<std::size_t>(levelLook(spec))];
    box.appearance = intProp(spec, "appearance", d.hidden ? hiddenLook : 0);
    box.knocksLeft = intProp(spec, "knocksLeft", d.knocksLeft);
    box.ExpiryDuration = floatProp(spec, "ExpiryDuration", box.ExpiryDuration);
    box.CoinScoreValue = intProp(spec, "CoinScoreValue", box.CoinScoreValue);
    box.flyingCoinsCount = intProp(spec, "flyingCoinsCount", box.flyingCoinsCount);
    box.rewardtype =
        d.rewardProp ? static_cast<RewardBox::RewardType>(intProp(spec, "rewardtype", 1)) : d.reward;
    box.spawnPoint = &spawn;
    box.solidCol = &solid;
    box.flyingCoin = buildFlyingCoin;
    box.transformFood = buildGrowthFood;
    box.invincibleFood = buildStarFood;
    return root;
}

ObjectType rewardBoxType(const BoxDefaults& d) {
    ObjectType type;
    type.name = d.name;
    type.props.emplace("appearance", PropSpec::intRange(0, 14));
    type.props.emplace("knocksLeft", PropSpec::intRange(0, 99));
    type.props.emplace("ExpiryDuration", PropSpec::floatRange(0, 600));
    type.props.emplace("CoinScoreValue", PropSpec::intRange(0, 100000));
    type.props.emplace("flyingCoinsCount", PropSpec::intRange(0, 10));
    if (d.rewardProp) type.props.emplace("rewardtype", PropSpec::intRange(1, 3));
    // The entry is captured by copy, since the list that blockObjectTypes loops over is gone by
    // the time a level is built.
    type.build = [d](leap::Scene& scene, const ObjectSpec& spec) -> leap::GameObject& {
        return buildRewardBox(scene, spec, d);
    };
    // A coin box adds what it still holds to the count when it is built (RewardBox::CongCoin).
    type.coinsHeld = [d](const ObjectSpec& spec) {
        // Has to read the same props with the same fallbacks as buildRewardBox, or the count would
        // differ from the boxes built. A MultiCoinBox without props gives 5, with knocksLeft 3 it
        // gives 3, and a StarBox gives 0.
        const int reward = d.rewardProp ? intProp(spec, "rewardtype", 1) : static_cast<int>(d.reward);
        return reward == static_cast<int>(RewardBox::RewardType::Coin)
                   ? intProp(spec, "knocksLeft", d.knocksLeft)
                   : 0;
    };
    return type;
}

}  // namespace

std::vector<ObjectType> blockObjectTypes() {
    using R = RewardBox::RewardType;
    std::vector<ObjectType> types;
    ObjectType brick;
    brick.name = "BreakableBlock";
    // The range matches the five entries of kLooks, which the builder indexes with this number; a
    // new look means extending both.
    brick.props.emplace("world", PropSpec::intRange(0, 4));
    brick.props.emplace("ScoreValue", PropSpec::intRange(0, 100000));
    brick.build = buildBreakableBlock;
    types.push_back(std::move(brick));

    for (const BoxDefaults& d :
         {BoxDefaults{"RewardBox", R::Coin, 1, false, true}, BoxDefaults{"CoinBox", R::Coin, 1, false, false},
          BoxDefaults{"MultiCoinBox", R::Coin, 5, false, false},
          BoxDefaults{"GrowthBox", R::TransformFood, 1, false, false},
          BoxDefaults{"StarBox", R::Invincible, 1, false, false},
          BoxDefaults{"HiddenCoinBox", R::Coin, 1, true, false}})
        types.push_back(rewardBoxType(d));
    return types;
}
