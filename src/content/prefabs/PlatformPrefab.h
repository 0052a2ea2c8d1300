#pragma once

#include <vector>

#include "content/prefabs/PrefabCatalog.h"

// The platforms and springs level files name, each with every tunable a prop:
// "MovingPlatform" and "ShuttlePlatform" (markers Position1, Position2), "CyclicPlatform",
// "Falling_Platform" (each `width` cells wide, half a cell thick, centred on its position) and
// "SpringJumper" (one cell, standing in its cell).
std::vector<ObjectType> platformObjectTypes();
