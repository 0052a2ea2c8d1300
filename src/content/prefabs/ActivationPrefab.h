#pragma once

#include "content/prefabs/PrefabCatalog.h"
#include "platform/Scene.h"

struct LevelData;

// The layer of the activation, clean-up and deadly areas. Dead and frozen things (layer 16)
// meet this layer and nothing else, so they fall through the level and still wake and vanish.
constexpr int kAreaLayer = 2;
// Areas that act on living things only (kill boxes, deadly areas): dead things pass them.
constexpr int kHazardLayer = 3;
// The width of each of the camera's triggers.
constexpr float kCameraTriggerWidth = 1.0f;

// The camera's three triggers ("Activator", "SweepingShredder", "LeftShredder", placed by the
// level controller on creation), the removal areas below the level (one under each pit in the
// bottom row, which also kills the player, and one along the whole level for knocked-out
// enemies), and the layer contacts of dead things. Called once the main camera exists.
void buildActivationAreas(leap::Scene& scene, const LevelData& level);

// Catalog entries of the areas a level file places: "Player_Killer", "KillMonsterBox" and
// "bottomShredder", each a trigger box of its `width` x `height` cells (1 x 1 by default).
ObjectType playerKillerObjectType();
ObjectType killMonsterBoxObjectType();
ObjectType bottomShredderObjectType();
// An area that keeps its `target` object hidden until the activator reaches it.
ObjectType objectActivationTriggerObjectType();
