#pragma once

#include <vector>

#include "content/prefabs/PrefabCatalog.h"

// The ice world's ground pieces level files name: "SlipperyIce", a slab `width` cells wide and
// `height` tall, centred on its position and solid as ground, on whose top the player speeds
// up, brakes and turns with only `grip` of its usual rate.
std::vector<ObjectType> iceObjectTypes();
