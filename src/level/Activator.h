#pragma once

#include "platform/Behaviour.h"
#include "platform/Physics.h"

// The camera-attached area just right of the view that wakes what it reaches.
class Activator : public leap::Behaviour {
public:
    leap::BoxShape* boxCol = nullptr;
    bool isActive = true;

    void Awake() override;
    void Pause();
    void unPause();
};
