#pragma once

#include "platform/Animator.h"
#include "platform/Behaviour.h"

#include <vector>

class FinishBloom;
class LevelManager;
class PlayerController;

// The finish flag: the level is won the moment the player's horizontal position reaches it,
// at any height.
class WinningFlag : public leap::Behaviour {
public:
    LevelManager* levelManager = nullptr;
    PlayerController* player = nullptr;
    leap::Animator* anim = nullptr;
    bool reached = false;
    leap::GameObject* playerTransform = nullptr;
    // The pictures that open when it is reached; they wait for it out of the frame's pass.
    std::vector<FinishBloom*> blooms;

    void Awake() override;
    void Update() override;
    void Freeze();
    void Unfreeze();
};
