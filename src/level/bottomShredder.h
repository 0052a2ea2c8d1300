#pragma once

#include "platform/Behaviour.h"
#include "platform/Physics.h"

class Monster;

// An area below the level: enemies falling into it are removed with their holders.
class bottomShredder : public leap::Behaviour {
public:
    Monster* monster = nullptr;

    void OnTriggerEnter2D(leap::Shape& other) override;
};
