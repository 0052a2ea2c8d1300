#pragma once

#include "platform/Behaviour.h"
#include "platform/Physics.h"

class PlayerController;

// A deadly area: the player dies on touching it.
class Player_Killer : public leap::Behaviour {
public:
    PlayerController* player = nullptr;

    void Start() override;
    void OnTriggerEnter2D(leap::Shape& other) override;
};
