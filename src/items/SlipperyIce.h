#pragma once

#include "platform/Behaviour.h"

class PlayerController;

// The sensor along the top of a slab of slippery ice: while the player's feet are on it, the
// player accelerates and brakes with only `grip` of its usual rate.
class SlipperyIce : public leap::Behaviour {
public:
    // The share of the player's acceleration and braking left on this ice (1: as on ground).
    float grip = 0.25f;
    PlayerController* player = nullptr;
    bool isPlayerAttached = false;

    void Awake() override;
    void OnTriggerEnter2D(leap::Shape& other) override;
    void OnTriggerExit2D(leap::Shape& other) override;
    void OnDisable() override;
};
