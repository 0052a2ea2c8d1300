#pragma once

#include <vector>

#include "content/prefabs/PrefabCatalog.h"

// The catalog entries of every enemy kind: the walking enemy "Monster" (its look green, ice or
// desert), the look-alike walkers Penguin, Rabbit, Shroom and Spiky, the shell enemy Snail, the
// shuttling Birdy, BombBird, Seahorse and Wasp, the Octopus, the Fishy and the hopping Jumpy.
// Each has its tunables as props and the markers its motion uses.
std::vector<ObjectType> enemyObjectTypes();
