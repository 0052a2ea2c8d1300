#include "content/prefabs/MonsterPrefab.h"

#include <memory>
#include <string>

#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "content/prefabs/PropValue.h"
#include "enemies/Monster.h"
#include "platform/Animator.h"
#include "platform/Physics.h"
#include "platform/SpriteRenderer.h"

namespace {

// Sizes in world units, from the holder's centre, which stands 0.5 above the feet.
constexpr leap::Vec2 kBodySize{0.8f, 0.9f};
constexpr leap::Vec2 kBodyOffset{0.0f, -0.05f};
// The contact box reaches higher than the picture: a player coming down meets it with its
// feet still above the stomp marker, even at full falling speed.
constexpr leap::Vec2 kContactSize{0.8f, 1.35f};
constexpr leap::Vec2 kContactOffset{0.0f, 0.225f};
// Just above where a player standing on the same ground has its centre.
constexpr float kStompLevelHeight = 0.55f;
constexpr float kWallRayHeight = -0.1f;
constexpr float kWalkingGravityScale = 3.0f;

std::shared_ptr<const leap::AnimatorController> walkerController(const std::string& sprite) {
    auto c = std::make_shared<leap::AnimatorController>();
    const int isStomped = c->addBool("isStomped");
    const int isKilled = c->addBool("isKilled");
    leap::AnimationClip walk;
    walk.frames = {sprite + ":walk0", sprite + ":walk1"};
    walk.frameRate = 6.0f;
    leap::AnimationClip flat;
    flat.frames = {sprite + ":flat"};
    leap::AnimationClip knocked;
    knocked.frames = {sprite + ":knocked"};
    c->addState("monster_walk", walk);
    c->addState("monster_stomped", flat);
    c->addState("monster_killed", knocked);
    c->addTransition("monster_walk", "monster_stomped",
                     {{leap::AnimatorCondition::Mode::IfTrue, isStomped, 0.0f}});
    c->addTransition("monster_walk", "monster_killed",
                     {{leap::AnimatorCondition::Mode::IfTrue, isKilled, 0.0f}});
    c->addTransition("monster_stomped", "monster_killed",
                     {{leap::AnimatorCondition::Mode::IfTrue, isKilled, 0.0f}});
    return c;
}

const std::shared_ptr<const leap::AnimatorController>& controllerFor(const std::string& look) {
    static const auto green = walkerController("enemy_walker_green");
    static const auto ice = walkerController("enemy_walker_ice");
    static const auto desert = walkerController("enemy_walker_desert");
    if (look == "ice") return ice;
    if (look == "desert") return desert;
    return green;
}

template <class T>
T prop(const ObjectSpec& spec, const char* name, T fallback) {
    return propValue<T>(spec, name, fallback);
}

}  // namespace

ObjectType monsterObjectType() {
    ObjectType type;
    type.name = "Monster";
    type.props = {
        {"MoveSpeed", PropSpec::floatRange(-20, 20)},
        {"isSmart", PropSpec::boolean()},
        {"patrolLeft", PropSpec::floatRange(-1000, 10000)},
        {"patrolRight", PropSpec::floatRange(-1000, 10000)},
        {"stompable", PropSpec::boolean()},
        {"PlayerBounceForce", PropSpec::floatRange(0, 100)},
        {"WaitSecBeforeFade", PropSpec::floatRange(0, 30)},
        {"FadeRate", PropSpec::floatRange(0.001, 1)},
        {"KillScoreValue", PropSpec::intRange(0, 100000)},
        {"look", PropSpec::text()},
    };
    type.build = buildMonster;
    return type;
}

leap::GameObject& buildMonster(leap::Scene& scene, const ObjectSpec& spec) {
    leap::GameObject& holder = scene.createObject("MonsterHolder");
    holder.setLayer(Monster::kWalkingLayer);
    holder.setPosition({spec.x, spec.y});
    auto& body = holder.addComponent<leap::Body>(leap::BodyType::Dynamic);
    body.setGravityScale(kWalkingGravityScale);
    holder.addComponent<leap::BoxShape>(kBodySize, kBodyOffset);

    leap::GameObject& enemy = scene.createObject("Monster", &holder);
    enemy.setLayer(Monster::kWalkingLayer);
    enemy.setTag("MonsterBallKnock");
    enemy.setLocalPosition({0.0f, 0.0f});
    enemy.addComponent<leap::BoxShape>(kContactSize, kContactOffset).setTrigger(true);
    // The level's world unless the file picks a look.
    const std::string look = prop<std::string>(spec, "look", spec.world.empty() ? "green" : spec.world);
    enemy.addComponent<leap::SpriteRenderer>("", 15);
    enemy.addComponent<leap::Animator>(controllerFor(look));

    auto& stomp = scene.createObject("StompLevel", &enemy);
    stomp.setLocalPosition({0.0f, kStompLevelHeight});
    // The wall ray starts just outside the holder's solid box, at the enemy's front; the
    // picture faces left, and a negative holder scale turns it (and the markers) right.
    auto& castStart = scene.createObject("CastStartPoint", &enemy);
    castStart.setLocalPosition({0.0f, kWallRayHeight});
    auto& castEnd = scene.createObject("CastEndPoint", &enemy);
    castEnd.setLocalPosition({-(kBodySize.x / 2.0f + 0.01f), kWallRayHeight});

    auto& m = enemy.addComponent<Monster>();
    m.MoveSpeed = prop<float>(spec, "MoveSpeed", m.MoveSpeed);
    m.isSmart = prop<bool>(spec, "isSmart", m.isSmart);
    m.stompable = prop<bool>(spec, "stompable", m.stompable);
    m.PlayerBounceForce = prop<float>(spec, "PlayerBounceForce", m.PlayerBounceForce);
    m.WaitSecBeforeFade = prop<float>(spec, "WaitSecBeforeFade", m.WaitSecBeforeFade);
    m.FadeRate = prop<float>(spec, "FadeRate", m.FadeRate);
    m.KillScoreValue = prop<int>(spec, "KillScoreValue", m.KillScoreValue);
    m.castStartPoint = &castStart;
    m.castEndPoint = &castEnd;
    m.layermask =
        leap::layerBit(kGroundLayer) | leap::layerBit(kBlockLayer) | leap::layerBit(Monster::kWalkingLayer);
    if (m.isSmart) {
        // The patrol markers stay put in the level while the enemy walks between them.
        auto& left = scene.createObject("PatrolLeft");
        left.setPosition({prop<float>(spec, "patrolLeft", spec.x - 2.0f), spec.y});
        auto& right = scene.createObject("PatrolRight");
        right.setPosition({prop<float>(spec, "patrolRight", spec.x + 2.0f), spec.y});
        m.leftmost = &left;
        m.rightmost = &right;
    }
    if (m.MoveSpeed > 0.0f) holder.setLocalScale({-1.0f, 1.0f, 1.0f});
    return holder;
}
