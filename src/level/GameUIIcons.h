#pragma once

#include "platform/Animator.h"
#include "platform/Behaviour.h"

// An animated HUD icon (the clock, the coin), held still while the world is frozen.
class GameUIIcons : public leap::Behaviour {
public:
    leap::Animator* anim = nullptr;

    void Awake() override;

    void Freeze();
    void Unfreeze();
};
