#pragma once

#include <string>

#include "core/MovableWorldObject.h"
#include "platform/Physics.h"
#include "platform/SpriteRenderer.h"

class LevelManager;

// A bar of fire turning about its pivot (the object's position), short or long, on land or
// under water. It turns every physics step unless frozen; frozen, it still burns.
class RotatingFireStick : public MovableWorldObject {
public:
    float rotateVelocity = 90.0f;  // degrees per second
    LevelManager* levelManager = nullptr;
    leap::SpriteRenderer* spriteRend = nullptr;
    bool isFrozen = false;
    bool isLong = false;
    bool isSea = false;
    bool isClockWise = true;
    std::string long_ground;
    std::string short_ground;
    std::string long_sea;
    std::string short_sea;
    float longColOffset = 1.35f;
    float longColSize = 2.7f;
    float shortColOffset = 0.85f;
    float shortColSize = 1.7f;
    leap::BoxShape* boxCol = nullptr;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(leap::Shape& other) override;
    void Freeze() override;
    void Unfreeze() override;
};
