#pragma once

#include "platform/Animator.h"
#include "platform/Behaviour.h"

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

    void Awake() override;
    void Update() override;
    void Freeze();
    void Unfreeze();
};
