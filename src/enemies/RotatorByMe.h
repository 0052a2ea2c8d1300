#pragma once

#include "platform/Behaviour.h"

// Turns an object of its choosing at a constant rate, held world or not; past a full turn it
// starts again from 0.
class RotatorByMe : public leap::Behaviour {
public:
    leap::GameObject* _transform = nullptr;
    float _speed = 60.0f;  // degrees per second

    void Update() override;
};
