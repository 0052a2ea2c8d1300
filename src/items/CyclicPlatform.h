#pragma once

#include "items/RiddenPlatform.h"
#include "platform/Math.h"

// A platform that keeps sliding down and reappears at the top, one of a column. A rider is
// carried by its vertical move, but not by the jump back to the top.
class CyclicPlatform : public RiddenPlatform {
public:
    float topPos = 16.0f;
    float bottomPos = -4.0f;
    float moveSpeed = -2.0f;
    bool isMoving = false;
    bool isMovingUp = false;
    leap::Vec2 oldPos;
    leap::Vec2 newPos;

    void OnEnable() override;
    void Update() override;
    void Freeze() override;
    void Unfreeze() override;
};
