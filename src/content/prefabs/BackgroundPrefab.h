#pragma once

#include <cstdint>
#include <string>

#include "platform/Camera.h"
#include "platform/Scene.h"

struct LevelData;

// The parallax layers behind a level, from the art of its world and theme
// (assets/sprites/bg_WORLD_THEME_PART.txt): each layer a row of tiles that loops to the right.
void buildBackground(leap::Scene& scene, const LevelData& level, const leap::Camera* camera);

// The colour behind every layer, as 0xRRGGBB: one of the palette's soft background tones (the
// world's own sky above an overworld), so the backgrounds stay quieter than the play.
std::uint32_t skyOf(const std::string& world, const std::string& theme);
// The same as a colour for the camera to clear to.
leap::Color skyColourOf(const std::string& world, const std::string& theme);
