#include "content/prefabs/EnemyPrefab.h"

#include <algorithm>

#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "content/levels/PlacedObject.h"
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
// Flyers and swimmers are met all round their picture.
constexpr leap::Vec2 kAirContactSize{0.85f, 0.85f};
// Just above where a player standing on the same ground has its centre.
constexpr float kStompLevelHeight = 0.55f;
constexpr float kAirStompLevelHeight = 0.2f;
constexpr float kWallRayHeight = -0.1f;
constexpr float kWalkingGravityScale = 3.0f;
constexpr int kEnemyOrder = 15;

std::shared_ptr<const leap::AnimatorController> poseController(const std::string& sheet,
                                                               const std::vector<EnemyPose>& poses) {
    auto c = std::make_shared<leap::AnimatorController>();
    std::vector<int> params;  // parameter ids, where the look has one
    for (const EnemyPose& pose : poses) {
        leap::AnimationClip clip;
        for (const std::string& frame : pose.frames) clip.frames.push_back(sheet + ":" + frame);
        clip.frameRate = pose.frameRate;
        c->addState(pose.state, clip);
        params.push_back(pose.when.empty() ? 0 : c->addBool(pose.when));
    }
    // Every look is reachable from any other: its bool on and those of the looks before it off.
    for (std::size_t i = 0; i < poses.size(); ++i) {
        std::vector<leap::AnimatorCondition> conditions;
        for (std::size_t j = 0; j < i; ++j)
            if (!poses[j].when.empty())
                conditions.push_back({leap::AnimatorCondition::Mode::IfFalse, params[j], 0.0f});
        if (!poses[i].when.empty())
            conditions.push_back({leap::AnimatorCondition::Mode::IfTrue, params[i], 0.0f});
        c->addTransition("", poses[i].state, std::move(conditions));
    }
    const auto fallback =
        std::find_if(poses.begin(), poses.end(), [](const EnemyPose& p) { return p.when.empty(); });
    if (fallback != poses.end()) c->defaultState = leap::Animator::stringToHash(fallback->state);
    return c;
}

// The patrol markers stay put in the level while the enemy walks between them.
void wirePatrol(Monster& m, leap::Scene& scene, const ObjectSpec& spec) {
    if (!m.isSmart) return;
    auto& left = scene.createObject("PatrolLeft");
    left.setPosition({propValue<float>(spec, "patrolLeft", spec.x - 2.0f), spec.y});
    auto& right = scene.createObject("PatrolRight");
    right.setPosition({propValue<float>(spec, "patrolRight", spec.x + 2.0f), spec.y});
    m.leftmost = &left;
    m.rightmost = &right;
}

}  // namespace

std::vector<EnemyProp> monsterProps(const std::vector<std::string>& names) {
    auto none = [](Monster&, const nlohmann::json&) {};
    const std::vector<EnemyProp> all = {
        enemyField("MoveSpeed", PropSpec::floatRange(-20, 20), &Monster::MoveSpeed),
        enemyField("isSmart", PropSpec::boolean(), &Monster::isSmart),
        {"patrolLeft", PropSpec::positionX(), none},
        {"patrolRight", PropSpec::positionX(), none},
        enemyField("stompable", PropSpec::boolean(), &Monster::stompable),
        enemyField("PlayerBounceForce", PropSpec::floatRange(0, 100), &Monster::PlayerBounceForce),
        enemyField("WaitSecBeforeFade", PropSpec::floatRange(0, 30), &Monster::WaitSecBeforeFade),
        enemyField("FadeRate", PropSpec::floatRange(0.001, 1), &Monster::FadeRate),
        enemyField("KillScoreValue", PropSpec::intRange(0, 100000), &Monster::KillScoreValue),
    };
    std::vector<EnemyProp> picked;
    for (const std::string& name : names)
        for (const EnemyProp& p : all)
            if (p.name == name) picked.push_back(p);
    return picked;
}

leap::GameObject& placeMarker(leap::Scene& scene, const ObjectSpec& spec, const std::string& name) {
    auto& marker = scene.createObject(name);
    const auto found = spec.markers.find(name);
    const leap::Vec2 at = found != spec.markers.end() ? found->second : leap::Vec2{spec.x, spec.y};
    marker.setPosition({at.x, at.y});
    return marker;
}

ObjectType enemyObjectType(const EnemyKind& kind) {
    ObjectType type;
    type.name = kind.type;
    for (const EnemyProp& p : kind.props) type.props.emplace(p.name, p.spec);
    if (kind.worldLook) type.props.emplace("look", PropSpec::text());
    type.markers = kind.markers;
    type.build = [kind](leap::Scene& scene, const ObjectSpec& spec) -> leap::GameObject& {
        return buildEnemy(scene, spec, kind);
    };
    return type;
}

leap::GameObject& buildEnemy(leap::Scene& scene, const ObjectSpec& spec, const EnemyKind& kind) {
    leap::GameObject& holder = scene.createObject(kind.type + "Holder");
    const int layer = kind.airborne ? Monster::kFlyingLayer : Monster::kWalkingLayer;
    holder.setLayer(layer);
    holder.setPosition({spec.x, spec.y});
    auto& body =
        holder.addComponent<leap::Body>(kind.airborne ? leap::BodyType::Kinematic : leap::BodyType::Dynamic);
    body.setGravityScale(kind.airborne ? 0.0f : kWalkingGravityScale);
    if (!kind.airborne) holder.addComponent<leap::BoxShape>(kBodySize, kBodyOffset);

    leap::GameObject& enemy = scene.createObject(kind.type, &holder);
    enemy.setLayer(layer);
    enemy.setTag("MonsterBallKnock");
    enemy.setLocalPosition({0.0f, 0.0f});
    if (kind.airborne)
        enemy.addComponent<leap::BoxShape>(kAirContactSize).setTrigger(true);
    else
        enemy.addComponent<leap::BoxShape>(kContactSize, kContactOffset).setTrigger(true);

    std::string sheet = kind.sheetFor ? kind.sheetFor(spec) : std::string();
    if (sheet.empty()) {
        sheet = kind.sheet;
        if (kind.worldLook) sheet += "_" + propValue<std::string>(spec, "look", spec.world.empty() ? "green" : spec.world);
    }
    enemy.addComponent<leap::SpriteRenderer>("", kEnemyOrder);
    enemy.addComponent<leap::Animator>(poseController(sheet, kind.poses));

    auto& stomp = scene.createObject("StompLevel", &enemy);
    stomp.setLocalPosition({0.0f, kind.airborne ? kAirStompLevelHeight : kStompLevelHeight});
    // The wall ray starts just outside the holder's solid box, at the enemy's front; the
    // picture faces left, and a negative holder scale turns it (and the markers) right.
    auto& castStart = scene.createObject("CastStartPoint", &enemy);
    castStart.setLocalPosition({0.0f, kWallRayHeight});
    auto& castEnd = scene.createObject("CastEndPoint", &enemy);
    castEnd.setLocalPosition({-(kBodySize.x / 2.0f + 0.01f), kWallRayHeight});

    Monster& m = kind.addBehaviour(enemy);
    for (const EnemyProp& p : kind.props)
        if (auto it = spec.props.find(p.name); it != spec.props.end()) p.apply(m, *it);
    m.castStartPoint = &castStart;
    m.castEndPoint = &castEnd;
    m.layermask =
        leap::layerBit(kGroundLayer) | leap::layerBit(kBlockLayer) | leap::layerBit(Monster::kWalkingLayer);
    if (kind.patrols) wirePatrol(m, scene, spec);
    if (kind.wire) {
        // Markers the placement leaves out stand at the kind's default places.
        ObjectSpec placed = spec;
        for (const auto& [name, offset] : kind.markers)
            placed.markers.try_emplace(name, leap::Vec2{spec.x + offset.x, spec.y + offset.y});
        kind.wire(m, scene, placed);
    }
    if (kind.speedSetsFacing && m.MoveSpeed > 0.0f) holder.setLocalScale({-1.0f, 1.0f, 1.0f});

    // Traced by its type; whether it lives, sleeps or is dead shows on the enemy object.
    holder.addComponent<PlacedObject>(kind.type).layerOf = &enemy;
    return holder;
}
