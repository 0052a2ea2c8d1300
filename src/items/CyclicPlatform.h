#pragma once

#include "core/MovableWorldObject.h"
#include "platform/Math.h"

class PlayerController;

// A platform that keeps sliding down and reappears at the top, one of a column. A rider is
// carried by its vertical move, but not by the jump back to the top.
class CyclicPlatform : public MovableWorldObject {
public:
    float topPos = 16.0f;
    float bottomPos = -4.0f;
    float moveSpeed = -2.0f;
    bool isMoving = false;
    bool isPlayerAttached = false;
    bool isMovingUp = false;
    PlayerController* player = nullptr;
    leap::Vec2 oldPos;
    leap::Vec2 newPos;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(leap::Shape& other) override;
    void OnTriggerExit2D(leap::Shape& other) override;
    void Freeze() override;
    void Unfreeze() override;
};
