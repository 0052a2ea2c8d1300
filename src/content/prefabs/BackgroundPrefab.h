#pragma once

#include "platform/Camera.h"
#include "platform/Scene.h"

struct LevelData;

// The parallax layers behind a level, from the art of its world and theme
// (assets/sprites/bg_WORLD_THEME_PART.txt): each layer a row of tiles that loops to the right.
void buildBackground(leap::Scene& scene, const LevelData& level, const leap::Camera* camera);
