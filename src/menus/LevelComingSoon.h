#pragma once

#include <string>

#include "platform/Behaviour.h"

// Stands in for a level scene that cannot be built (its file is not there yet, or is damaged):
// it tells the player with a toast and goes back to the level selection at once, so a NEXT or
// a level button never leaves a black screen.
class LevelComingSoon : public leap::Behaviour {
public:
    std::string message;

    void Start() override;
};
