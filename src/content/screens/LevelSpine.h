#pragma once

#include "platform/Scene.h"

struct LevelData;

// The parts every level scene shares: the persistent managers, the sound player, the level
// controller with the level's tunables, and its screens (HUD with the on-screen buttons,
// ready overlay, hurry-up banner, paused panel, fade panel, score pop-ups).
void buildLevelSpine(leap::Scene& scene, const LevelData& level);
