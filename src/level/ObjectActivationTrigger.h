#pragma once

#include "platform/Behaviour.h"
#include "platform/Physics.h"

// Keeps an object hidden until the activator reaches this trigger, then shows it and retires.
class ObjectActivationTrigger : public leap::Behaviour {
public:
    bool isActiveAtStart = false;
    leap::GameObject* targetObject = nullptr;

    void Start() override;
    void OnTriggerEnter2D(leap::Shape& other) override;

private:
    // Out from under the trigger first, so a target placed under it outlives its switch-off.
    void releaseTarget();
};
