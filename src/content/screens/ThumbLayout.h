#pragma once

#include <array>

#include "platform/Math.h"

// The thumb buttons of play as the HUD places them: each at its corner of the screen (anchor
// and pivot alike), offset from it. The player may move and resize them (GameOptions).
struct ThumbSpec {
    const char* name;
    const char* sprite;
    leap::Vec2 corner;
    leap::Vec2 position;
};

// They sit in the band of the floor (the bottom two rows of the view), clear of the lane above
// it where the player and the enemies walk.
inline constexpr float kThumbFloorBand = 6.0f;
inline constexpr leap::Vec2 kThumbSize{96, 96};
inline constexpr std::array<ThumbSpec, 4> kThumbs{{
    {"LeftButton", "ui_button_left", {0.0f, 0.0f}, {24, kThumbFloorBand}},
    {"RightButton", "ui_button_right", {0.0f, 0.0f}, {160, kThumbFloorBand}},
    {"JumpButton", "ui_button_jump", {1.0f, 0.0f}, {-24, kThumbFloorBand}},
    {"ShootButton", "ui_button_shoot", {1.0f, 0.0f}, {-160, kThumbFloorBand}},
}};
