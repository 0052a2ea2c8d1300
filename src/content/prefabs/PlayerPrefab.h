#pragma once

#include "content/prefabs/PrefabCatalog.h"
#include "platform/Scene.h"

struct LevelData;
struct ObjectSpec;

// The catalog entry of the player: every tunable of the player prefab is a prop a level
// file's `player.props` may set.
ObjectType playerObjectType();

// Builds the object named and tagged "Player" with its feet on the bottom of the placed cell
// (x, y is the cell's centre), its tunables from the prefab overridden by the level file's props.
leap::GameObject& buildPlayer(leap::Scene& scene, const ObjectSpec& spec);

// The player's side of a level scene, built after the level's controller and HUD: the player
// (when the level has one), the main camera following it, and the background layers.
void buildPlayerView(leap::Scene& scene, const LevelData& level);
