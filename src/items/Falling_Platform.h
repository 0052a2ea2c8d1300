#pragma once

#include "items/RiddenPlatform.h"

// A platform that starts falling, at a constant speed and for good, once the feet arrive.
class Falling_Platform : public RiddenPlatform {
public:
    bool isFalling = false;
    bool isFrozen = false;
    float YVelocity = -3.0f;

    void Awake() override;
    void Update() override;
    void Freeze() override;
    void Unfreeze() override;

protected:
    void FeetArrived() override { isFalling = true; }
};
