#pragma once

#include "core/MovableWorldObject.h"
#include "platform/Math.h"

class PlayerController;

// A platform shuttling between its two end points. A rider is carried by the platform's
// vertical move only: a platform moving sideways slides under it.
class MovingPlatform : public MovableWorldObject {
public:
    leap::GameObject* Position1 = nullptr;
    leap::GameObject* Position2 = nullptr;
    leap::GameObject* targetPosition = nullptr;
    leap::Vec3 oldPos;
    leap::Vec3 newPos;
    float moveSpeed = 2.0f;
    bool isMoving = false;
    bool isPlayerAttached = false;
    PlayerController* player = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(leap::Shape& other) override;
    void OnTriggerExit2D(leap::Shape& other) override;
    void Freeze() override;
    void Unfreeze() override;
};
