#pragma once

#include "content/prefabs/PrefabCatalog.h"
#include "platform/Scene.h"

struct ObjectSpec;

// "CollectableCoin": a floating coin centred on the placed position; its tunable is
// CoinScoreValue.
ObjectType collectableCoinType();
leap::GameObject& buildCollectableCoin(leap::Scene& scene, const ObjectSpec& spec);

// The templates coins and coin boxes make their pieces from.
leap::GameObject& buildCoinGlitter(leap::Scene& scene);
leap::GameObject& buildFlyingCoin(leap::Scene& scene);
