#pragma once

#include "platform/Behaviour.h"
#include "platform/Physics.h"

// Switches off the parent object once the left shredder reaches this one.
class ParentShredder : public leap::Behaviour {
public:
    void OnTriggerEnter2D(leap::Shape& other) override;
};
