#pragma once

#include <string>

#include "content/prefabs/PrefabCatalog.h"
#include "platform/Scene.h"

struct LevelData;
struct ObjectSpec;

// The catalog entry "Boss": BossNumber (1 bug, 2 bear, 3 stone) and every tunable of the three
// kinds as props; its markers are "BossActivator" (the point the player passes to bring it in;
// by default where the boss is placed) and the two stomp markers "BugStompLevel" and
// "BearStompLevel" (the stone boss uses the bear's). The entry's height is the height the boss
// walks at, its centre.
ObjectType bossObjectType();

// The holder (body, solid box) with the boss object under it (behaviour, animation, sprite,
// contact box tagged "MonsterBallKnock", stomp markers), the two walking-range markers and the
// activator. Returns the holder.
leap::GameObject& buildBoss(leap::Scene& scene, const ObjectSpec& spec);

// The health panel's mark for the level's boss ("ui_boss_icon:bear"); the bug's in a level
// without one.
std::string bossIconOf(const LevelData& level);
