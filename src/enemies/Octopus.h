#pragma once

#include "enemies/Monster.h"

// A swimmer that rises in a burst to one of two heights, picked at random each time it has
// sunk slowly back to its bottom marker, drifting left all the while.
class Octopus : public Monster {
public:
    bool HeadingTop = false;
    leap::GameObject* highestPosition = nullptr;
    leap::GameObject* highestpositionA = nullptr;
    leap::GameObject* highestpositionB = nullptr;
    leap::GameObject* lowestPosition = nullptr;

    static constexpr float kRiseSpeed = 9.0f;
    static constexpr float kSinkSpeed = -1.5f;
    static constexpr float kRiseDrift = -3.0f;
    static constexpr float kSinkDrift = -1.2f;

    Octopus() { aliveLayer = kFlyingLayer; }

    void Start() override;
    void Update() override;
    void Unfreeze() override;
};
