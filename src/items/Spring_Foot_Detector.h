#pragma once

#include "platform/Animator.h"
#include "platform/Behaviour.h"

class PlayerController;
class SpringJumper;

// The spring's sensor for the player's feet: starts the squash, at most once per lock-out of
// unfrozen, unpaused time, and tells the spring whether the feet are still on it.
class Spring_Foot_Detector : public leap::Behaviour {
public:
    leap::Animator* parentAnimator = nullptr;
    SpringJumper* parent = nullptr;
    float inactiveTime = 0.0f;
    PlayerController* player = nullptr;
    int isStepped_hash = leap::Animator::stringToHash("isStepped");

    static constexpr float kLockOut = 0.5f;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(leap::Shape& other) override;
    void OnTriggerExit2D(leap::Shape& other) override;
};
