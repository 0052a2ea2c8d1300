#pragma once

#include "platform/Behaviour.h"
#include "platform/Physics.h"

// An area that knocks out every enemy entering it.
class KillMonsterBox : public leap::Behaviour {
public:
    void OnTriggerEnter2D(leap::Shape& other) override;
};
