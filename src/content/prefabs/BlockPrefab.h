#pragma once

#include <vector>

#include "content/prefabs/PrefabCatalog.h"

// The blocks level files name: "BreakableBlock", "RewardBox" (every tunable a prop),
// "CoinBox", "MultiCoinBox", "GrowthBox", "StarBox" and "HiddenCoinBox". Each is centred on
// the placed position and takes the look of the level's world unless a prop says otherwise.
std::vector<ObjectType> blockObjectTypes();
