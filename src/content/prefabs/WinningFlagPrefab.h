#pragma once

#include "content/prefabs/PrefabCatalog.h"
#include "platform/Scene.h"

struct ObjectSpec;

// The catalog entry of the finish flag, "WinningFlag": a pole of `height` cells (9 by default)
// standing on the bottom of the object's cell, with its pennant waving near the top.
ObjectType winningFlagObjectType();
leap::GameObject& buildWinningFlag(leap::Scene& scene, const ObjectSpec& spec);
