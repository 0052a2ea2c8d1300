#pragma once

#include "core/MovableWorldObject.h"
#include "platform/Animator.h"

class LevelManager;
class PlayerController;

// The coin a coin box throws up for each coin it gives: only a display, back to its box's
// pool when its time is up.
class FlyingCoin : public MovableWorldObject {
public:
    float destroyTime = 0.6f;
    float destroyTimeLeft = 0.0f;
    leap::Animator* anim = nullptr;
    PlayerController* player = nullptr;
    LevelManager* levelMan = nullptr;

    static constexpr const char* kJumpState = "coin_rewarded_jump";

    void Awake() override;
    void Update() override;
    void Freeze() override;
    void Unfreeze() override;

    void SetDestroyTimeLeft();
};
