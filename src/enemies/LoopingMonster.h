#pragma once

#include "enemies/Monster.h"

// A flyer or swimmer shuttling between two markers at a constant speed (MoveSpeed, positive
// here). A stomp knocks it out rather than flattening it.
class LoopingMonster : public Monster {
public:
    leap::GameObject* Position1 = nullptr;
    leap::GameObject* Position2 = nullptr;
    leap::GameObject* targetPosition = nullptr;

    static constexpr float kAtMarker = 0.00001f;

    LoopingMonster() {
        MoveSpeed = 2.0f;
        aliveLayer = kFlyingLayer;
    }

    void Start() override;
    void Update() override;
    void Unfreeze() override;
    void StompedByPlayer(leap::Shape& col) override;

protected:
    // It steps between its end markers even while unseen.
    bool updateWaits() const override { return false; }
    // Called on the frame the enemy stands on an end marker, which it then heads away from.
    virtual void ReachedEnd(bool first) { (void)first; }
};
