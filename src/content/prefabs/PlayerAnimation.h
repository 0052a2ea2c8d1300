#pragma once

#include <memory>
#include <string>

#include "platform/Animator.h"
#include "platform/Math.h"

// The player's body box in each form, relative to the player object (the centre of its
// 1 x 2 unit picture; the feet are 1 unit below it). The animation puts the box of the form
// it shows, so growing raises the head and keeps the feet where they are.
struct PlayerBodyBox {
    leap::Vec2 size;
    leap::Vec2 offset;
};
inline constexpr PlayerBodyBox kSmallBodyBox{{0.75f, 0.9f}, {0.0f, -0.55f}};
inline constexpr PlayerBodyBox kSuperBodyBox{{0.75f, 1.8f}, {0.0f, -0.1f}};
// From the player object down to its feet.
inline constexpr float kPlayerFeetBelowCentre = 1.0f;

// The player's animation controller: for each of the six skins and both forms, the poses
// (resting, walking, jumping, swimming, floating) in each look (plain, blinking after a hit,
// star invincibility and its warning), the growing and shrinking, dying and the winning fade.
std::shared_ptr<const leap::AnimatorController> makePlayerAnimatorController();

// The sprite sheet of a skin and form, e.g. "player_pirate_big".
std::string playerSheet(int skin, bool super);
