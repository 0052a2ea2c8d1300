#pragma once

#include "platform/Behaviour.h"
#include "platform/Physics.h"

// Switches its own object off once the left shredder reaches it.
class Shreddable : public leap::Behaviour {
public:
    void OnTriggerEnter2D(leap::Shape& other) override;
};
