#pragma once

class PlayerController;
namespace leap {
class GameObject;
}

// Moves a platform's rider by the platform's vertical move of the frame. The rider is stopped
// by the level as its own rays would stop it: never carried into a ceiling, nor down into the
// ground the platform itself passes through (the platform's own layer is not in the way).
void carryRider(PlayerController& player, const leap::GameObject& platform, float dy);
