#pragma once

#include "core/MovableWorldObject.h"
#include "platform/Physics.h"

class PlayerController;

// A fixed spike strip: hurts a player who is neither invincible nor blinking. Frozen, its
// shape is off, so it makes no contacts at all.
class Spike : public MovableWorldObject {
public:
    leap::BoxShape* boxCol = nullptr;
    PlayerController* player = nullptr;

    void Awake() override;
    void OnTriggerEnter2D(leap::Shape& other) override;
    void Freeze() override;
    void Unfreeze() override;
};
