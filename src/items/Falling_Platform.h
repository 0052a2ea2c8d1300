#pragma once

#include "core/MovableWorldObject.h"

class PlayerController;

// A platform that starts falling, at a constant speed and for good, once the feet arrive.
class Falling_Platform : public MovableWorldObject {
public:
    bool isFalling = false;
    bool isFrozen = false;
    float YVelocity = -3.0f;
    PlayerController* player = nullptr;
    bool isPlayerAttached = false;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(leap::Shape& other) override;
    void OnTriggerExit2D(leap::Shape& other) override;
    void Freeze() override;
    void Unfreeze() override;
};
