#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/prefabs/PrefabCatalog.h"
#include "platform/Json.h"
#include "platform/Scene.h"

class Monster;
struct ObjectSpec;

// One look of an enemy: a state of its animation, shown while `when` is on and every look
// listed before it is off; the first look without `when` is shown otherwise.
struct EnemyPose {
    std::string state;
    std::vector<std::string> frames;  // frame names of the kind's sprite sheet
    float frameRate = 6.0f;
    std::string when;  // animation bool; empty for the default look
};

// A prop a level file may set on an enemy kind, and how it lands on the behaviour.
struct EnemyProp {
    std::string name;
    PropSpec spec;
    std::function<void(Monster&, const nlohmann::json&)> apply;
};

// A number or flag field of an enemy kind as a prop.
template <class Kind, class Field>
EnemyProp enemyField(std::string name, PropSpec spec, Field Kind::*field) {
    return {std::move(name), spec, [field](Monster& m, const nlohmann::json& v) {
                if constexpr (std::is_same_v<Field, bool>) {
                    if (v.is_boolean()) static_cast<Kind&>(m).*field = v.get<bool>();
                } else if (v.is_number()) {
                    static_cast<Kind&>(m).*field = static_cast<Field>(v.get<double>());
                }
            }};
}

// Everything that tells one enemy kind from another, for the shared builder.
struct EnemyKind {
    std::string type;  // the level-file type
    // The sprite sheet; with worldLook, the sheet of the level's world (or the "look" prop):
    // sheet + "_green", "_ice" or "_desert".
    std::string sheet;
    bool worldLook = false;
    // Flies or swims: no solid box, no gravity, a kinematic body; living on layer 20.
    bool airborne = false;
    // Patrols between two x positions when isSmart (patrolLeft, patrolRight props).
    bool patrols = true;
    // A positive MoveSpeed starts it facing right; otherwise it starts facing left.
    bool speedSetsFacing = true;
    std::vector<EnemyPose> poses;
    std::vector<EnemyProp> props;
    // Marker name -> default offset from the placed position.
    std::map<std::string, leap::Vec2, std::less<>> markers;
    // Adds the kind's behaviour to the enemy object.
    std::function<Monster&(leap::GameObject& enemy)> addBehaviour;
    // Hands the kind the markers and children it needs, after its props are applied.
    std::function<void(Monster&, leap::Scene&, const ObjectSpec&)> wire;
    // Another sheet for one placement (a prop may pick one), or empty for sheet / worldLook.
    std::function<std::string(const ObjectSpec&)> sheetFor;
};

// The basic enemy's props, by name: MoveSpeed, isSmart, patrolLeft, patrolRight (world x of
// the patrol markers), stompable, PlayerBounceForce, WaitSecBeforeFade, FadeRate,
// KillScoreValue. A kind takes those it uses.
std::vector<EnemyProp> monsterProps(const std::vector<std::string>& names);

// The catalog entry of a kind: its props, markers and the builder.
ObjectType enemyObjectType(const EnemyKind& kind);

// The holder (body, and for walkers a solid box; mirrored to face the walking direction) with
// the enemy object under it (behaviour, animation, sprite, contact box tagged
// "MonsterBallKnock", "StompLevel" and wall-ray markers). Returns the holder.
leap::GameObject& buildEnemy(leap::Scene& scene, const ObjectSpec& spec, const EnemyKind& kind);

// A marker of the placement as a scene object standing at its world position.
leap::GameObject& placeMarker(leap::Scene& scene, const ObjectSpec& spec, const std::string& name);
