#pragma once

#include "items/RiddenPlatform.h"
#include "platform/Math.h"

// A platform shuttling between its two end points. A rider is carried by the platform's
// vertical move only: a platform moving sideways slides under it.
class MovingPlatform : public RiddenPlatform {
public:
    leap::GameObject* Position1 = nullptr;
    leap::GameObject* Position2 = nullptr;
    leap::GameObject* targetPosition = nullptr;
    leap::Vec3 oldPos;
    leap::Vec3 newPos;
    float moveSpeed = 2.0f;
    bool isMoving = false;

    void Start() override;
    void Update() override;
    void Freeze() override;
    void Unfreeze() override;

protected:
    // Passes the frame's move on to an attached rider: its vertical part only.
    virtual void carryRiderBy(leap::Vec2 move) { carryRider(move.y); }
};
