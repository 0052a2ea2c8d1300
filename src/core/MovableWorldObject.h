#pragma once

#include "platform/Behaviour.h"

// Base of every freezable world object other than the enemies. The level controller freezes
// and unfreezes them; each kind knows how to stop and restart itself.
class MovableWorldObject : public leap::Behaviour {
public:
    virtual void Freeze();
    virtual void Unfreeze();
    // Hit by a player fireball that this kind reacts to.
    virtual void GotHit();
};
