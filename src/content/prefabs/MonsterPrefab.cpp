/*
 * Describes each enemy as an EnemyKind, a record of its sheet, poses, props, markers and
 * behaviour, and turns the records into catalog entries with enemyObjectType. The templates walker
 * and shuttler cover the kinds that differ only in class, sheet and pace. The others start from
 * kindOf and change what does not fit. A kind's wire function connects a new enemy to its markers
 * or adjusts its fields, using the placement it came from.
 */
#include "content/prefabs/MonsterPrefab.h"

#include <algorithm>
#include <cctype>

#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "content/prefabs/EnemyPrefab.h"
#include "content/prefabs/PropValue.h"
#include "enemies/Birdy.h"
#include "enemies/BombBird.h"
#include "enemies/Fishy.h"
#include "enemies/Jumpy.h"
#include "enemies/Octopus.h"
#include "enemies/Penguin.h"
#include "enemies/Rabbit.h"
#include "enemies/Seahorse.h"
#include "enemies/Shroom.h"
#include "enemies/Snail.h"
#include "enemies/Spiky.h"
#include "enemies/Wasp.h"
#include "platform/GameObject.h"

namespace {

// Hides the concrete class behind one function type, so that EnemyKind need not be a template.
// Kind must be Monster or derive from it for the reference to convert.
template <class Kind>
std::function<Monster&(leap::GameObject&)> behaviour() {
    return [](leap::GameObject& enemy) -> Monster& { return enemy.addComponent<Kind>(); };
}

// The looks every kind has: its motion, flattened by a stomp, upside down when knocked out.
std::vector<EnemyPose> basicPoses(std::string prefix, std::vector<std::string> moving, float rate) {
    // The cast to unsigned char matters because tolower is undefined for negative values.
    // "BombBird" becomes "bombbird", giving the state "bombbird_move".
    std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return {
        {prefix + "_killed", {"knocked"}, 1.0f, "isKilled"},
        {prefix + "_stomped", {"flat"}, 1.0f, "isStomped"},
        {prefix + "_move", std::move(moving), rate, ""},
    };
}

// A kind's name, sheet and way of moving; walkers patrol and face the way their speed says.
template <class Kind>
EnemyKind kindOf(std::string type, std::string sheet, bool airborne) {
    EnemyKind k;
    k.type = std::move(type);
    k.sheet = std::move(sheet);
    k.airborne = airborne;
    k.patrols = !airborne;
    k.speedSetsFacing = !airborne;
    k.addBehaviour = behaviour<Kind>();
    return k;
}

// These lists are filled during static initialisation, so enemyObjectTypes must not be called from
// another file's static initialiser.
const std::vector<std::string> kWalkerProps = {"MoveSpeed",         "isSmart",   "patrolLeft",
                                               "patrolRight",       "stompable", "PlayerBounceForce",
                                               "WaitSecBeforeFade", "FadeRate",  "KillScoreValue"};
// MoveSpeed must stay first: shuttler narrows the range of the front prop and relies on it being
// the speed.
const std::vector<std::string> kAirProps = {"MoveSpeed", "stompable", "PlayerBounceForce", "KillScoreValue"};

template <class Kind>
EnemyKind walker(std::string type, std::string sheet) {
    EnemyKind k = kindOf<Kind>(std::move(type), std::move(sheet), false);
    // Reads the name from k, because the parameter has been moved from by now.
    k.poses = basicPoses(k.type, {"walk0", "walk1"}, 6.0f);
    k.props = monsterProps(kWalkerProps);
    return k;
}

// Shuttles between Position1 and Position2, three cells either side by default.
template <class Kind>
EnemyKind shuttler(std::string type, std::string sheet, float rate) {
    EnemyKind k = kindOf<Kind>(std::move(type), std::move(sheet), true);
    k.poses = basicPoses(k.type, {"move0", "move1"}, rate);
    k.props = monsterProps(kAirProps);
    k.props.front().spec = PropSpec::floatRange(0.01, 20);  // a speed, not a direction, here
    k.markers = {{"Position1", {-3.0f, 0.0f}}, {"Position2", {3.0f, 0.0f}}};
    // The cast is unchecked, so shuttler may only be used for classes derived from LoopingMonster.
    // Both ends become objects in the scene, which the enemy refers to by pointer.
    k.wire = [](Monster& m, leap::Scene& scene, const ObjectSpec& spec) {
        auto& l = static_cast<LoopingMonster&>(m);
        l.Position1 = &placeMarker(scene, spec, "Position1");
        l.Position2 = &placeMarker(scene, spec, "Position2");
    };
    return k;
}

// Shares neither basicPoses nor the walker props, since it has shell states and separate scores
// for a stomp and a shot. It still patrols, but its facing is not taken from the sign of its
// speed. The backing pose shows the plain shell between its two other frames, a cycle of four
// frames in about 0.67 s.
EnemyKind snail() {
    EnemyKind k = kindOf<Snail>("Snail", "enemy_snail", false);
    k.worldLook = true;
    k.speedSetsFacing = false;
    k.poses = {
        {"snail_dying", {"knocked"}, 1.0f, "isDying"},
        {"snail_backing", {"back0", "shell", "back1", "shell"}, 6.0f, "isBacking"},
        {"snail_shelled", {"shell"}, 1.0f, "isShelled"},
        {"snail_walk", {"walk0", "walk1"}, 4.0f, ""},
    };
    k.props = monsterProps({"MoveSpeed", "isSmart", "patrolLeft", "patrolRight", "PlayerBounceForce"});
    k.props.front().spec = PropSpec::floatRange(0, 20);  // a magnitude: the snail keeps its direction apart
    k.props.push_back(enemyField("isPurple", PropSpec::boolean(), &Snail::isPurple));
    k.props.push_back(
        enemyField("invincibleDuration", PropSpec::floatRange(0, 10), &Snail::invincibleDuration));
    k.props.push_back(enemyField("ShellDuration", PropSpec::floatRange(0, 60), &Snail::ShellDuration));
    k.props.push_back(enemyField("BackingDuration", PropSpec::floatRange(0, 60), &Snail::BackingDuration));
    k.props.push_back(enemyField("ScoreValueStomp", PropSpec::intRange(0, 100000), &Snail::ScoreValueStomp));
    k.props.push_back(enemyField("ScoreValueShot", PropSpec::intRange(0, 100000), &Snail::ScoreValueShot));
    // isPurple is used twice: here it picks the sheet, and as a prop above it sets the field on
    // the Snail.
    k.sheetFor = [](const ObjectSpec& spec) -> std::string {
        return propValue<bool>(spec, "isPurple", false) ? "enemy_snail_purple" : "";
    };
    return k;
}

EnemyKind octopus() {
    EnemyKind k = kindOf<Octopus>("Octopus", "enemy_octopus", true);
    k.poses = basicPoses("octopus", {"sink0", "sink1"}, 3.0f);
    // Index 2 lies after the killed and stomped poses and before the motion pose, which has no
    // condition and stays last.
    k.poses.insert(k.poses.begin() + 2, EnemyPose{"octopus_up", {"up"}, 1.0f, "isUp"});
    k.props = monsterProps(kAirProps);
    k.markers = {{"highestpositionA", {0.0f, 3.0f}},
                 {"highestpositionB", {0.0f, 5.0f}},
                 {"lowestPosition", {0.0f, 0.0f}}};
    k.wire = [](Monster& m, leap::Scene& scene, const ObjectSpec& spec) {
        auto& o = static_cast<Octopus&>(m);
        o.highestpositionA = &placeMarker(scene, spec, "highestpositionA");
        o.highestpositionB = &placeMarker(scene, spec, "highestpositionB");
        o.lowestPosition = &placeMarker(scene, spec, "lowestPosition");
        // Must come after highestpositionA is assigned, as it copies that pointer.
        o.highestPosition = o.highestpositionA;  // the first rise
    };
    return k;
}

EnemyKind fishy() {
    EnemyKind k = kindOf<Fishy>("Fishy", "enemy_fishy", true);
    k.speedSetsFacing = true;  // it swims head first whichever way it goes
    k.poses = basicPoses("fishy", {"swim0", "swim1"}, 5.0f);
    k.props = monsterProps(kAirProps);
    return k;
}

EnemyKind jumpy() {
    EnemyKind k = kindOf<Jumpy>("Jumpy", "enemy_jumpy", false);
    // Not airborne, so kindOf turned patrolling on; it is switched off here, while facing by speed
    // is kept.
    k.patrols = false;
    k.poses = basicPoses("jumpy", {"rest0", "rest1"}, 3.0f);
    k.poses.insert(k.poses.begin() + 2, EnemyPose{"jumpy_jump", {"jump"}, 1.0f, "isJump"});
    k.props = monsterProps(
        {"MoveSpeed", "stompable", "PlayerBounceForce", "WaitSecBeforeFade", "FadeRate", "KillScoreValue"});
    k.props.push_back(enemyField("CollisionRadius", PropSpec::floatRange(0.01, 2), &Jumpy::CollisionRadius));
    k.props.push_back(enemyField("idleDuration", PropSpec::floatRange(0, 30), &Jumpy::idleDuration));
    k.props.push_back(enemyField("jumpForce", PropSpec::floatRange(0, 100), &Jumpy::jumpForce));
    k.props.push_back(enemyField("minJumpDuration", PropSpec::floatRange(0, 10), &Jumpy::minJumpDuration));
    // The foot point, carried with the hopper where the marker puts it beside the placement.
    k.markers = {{"groundCheck", {0.0f, -0.5f}}};
    k.wire = [](Monster& m, leap::Scene& scene, const ObjectSpec& spec) {
        auto& j = static_cast<Jumpy&>(m);
        leap::GameObject& feet = placeMarker(scene, spec, "groundCheck");
        feet.setParent(&m.gameObject());
        j.groundCheck = &feet;
        // Both ground and blocks count as footing, so the hopper can also land on a row of blocks.
        j.WhatIsGround = leap::layerBit(kGroundLayer) | leap::layerBit(kBlockLayer);
    };
    return k;
}

}  // namespace

std::vector<ObjectType> enemyObjectTypes() {
    EnemyKind monster = walker<Monster>("Monster", "enemy_walker");
    monster.worldLook = true;
    monster.poses = basicPoses("monster", {"walk0", "walk1"}, 6.0f);
    EnemyKind spiky = walker<Spiky>("Spiky", "enemy_spiky");
    // Its back is all spines: placed as it is, it cannot be stomped.
    spiky.wire = [](Monster& m, leap::Scene&, const ObjectSpec& spec) {
        // The prop is read again with false as the fallback, so a level that says stompable true
        // still gets its way.
        m.stompable = propValue<bool>(spec, "stompable", false);
    };

    std::vector<ObjectType> types;
    // The list holds copies that live only as long as the loop, so changes to monster and spiky
    // must be made before it, and an entry may not keep a reference to its kind.
    for (const EnemyKind& kind :
         {monster, walker<Penguin>("Penguin", "enemy_penguin"), walker<Rabbit>("Rabbit", "enemy_rabbit"),
          walker<Shroom>("Shroom", "enemy_shroom"), spiky, snail(),
          shuttler<Birdy>("Birdy", "enemy_birdy", 8.0f),
          shuttler<BombBird>("BombBird", "enemy_bombbird", 6.0f),
          shuttler<Seahorse>("Seahorse", "enemy_seahorse", 4.0f), shuttler<Wasp>("Wasp", "enemy_wasp", 12.0f),
          octopus(), fishy(), jumpy()})
        types.push_back(enemyObjectType(kind));
    return types;
}
