#pragma once

#include "platform/Scene.h"

struct LevelData;
class PrefabCatalog;

// Layers of the level's static pieces.
constexpr int kGroundLayer = 0;
// Solid blocks knocked from below (bricks, reward boxes): the player's rays stop at them too.
constexpr int kBlockLayer = 10;
// Item triggers and foods (knock strips, coins, foods): kept off the layers the player's rays see.
constexpr int kItemLayer = 11;
// Platforms and springs: solid for the player, and left out of the way of what they carry.
constexpr int kPlatformLayer = 5;

// Builds a level scene: the main camera, the tiles (drawn per cell, solid shapes merged),
// and every object through its type's builder.
void buildLevelScene(leap::Scene& scene, const LevelData& level, const PrefabCatalog& catalog);

// The tile art frame for a ground cell: neighbours of the same kind, up 1, right 2, down 4,
// left 8.
int groundTileMask(const LevelData& level, int row, int col);
