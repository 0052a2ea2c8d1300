#pragma once

#include "content/prefabs/PrefabCatalog.h"
#include "platform/Scene.h"

struct ObjectSpec;

// The catalog entry of the walking enemy, "Monster": its tunables are the props a level file
// may set (MoveSpeed, isSmart with patrolLeft / patrolRight as world x positions, stompable,
// PlayerBounceForce, WaitSecBeforeFade, FadeRate, KillScoreValue, and look: green, ice or
// desert).
ObjectType monsterObjectType();

// The holder (body, solid box, mirrored to face the walking direction) with the enemy object
// under it (behaviour, animation, sprite, contact box, "StompLevel" and wall-ray markers),
// standing on the bottom of the object's cell. Returns the holder.
leap::GameObject& buildMonster(leap::Scene& scene, const ObjectSpec& spec);
