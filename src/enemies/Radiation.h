#pragma once

#include "platform/Behaviour.h"

// Spins its own object at a constant rate, held world or not.
class Radiation : public leap::Behaviour {
public:
    bool isRight = true;

    static constexpr float kDegreesPerSecond = 80.0f;

    void Update() override;
};
