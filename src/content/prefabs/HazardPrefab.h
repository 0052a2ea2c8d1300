#pragma once

#include <vector>

#include "content/prefabs/PrefabCatalog.h"

// The hazards and decorative movers level files name, each with every tunable a prop:
// "Spike" (also the legend's '^'), "RotatingFireStick", "UpDownFireball" (markers
// lowestPosition, highestPosition), "TubeTrap" (a tube of `tubeHeight` cells standing on the
// bottom of its cell), "Cannon" (marker shellSpawnPos; its balls' moveSpeed, fallSpeed,
// PlayerBounceForce and stompHeight), "Bubble", "Radiation", "RotatorByMe", "Obstacle" and
// "Spider".
std::vector<ObjectType> hazardObjectTypes();
