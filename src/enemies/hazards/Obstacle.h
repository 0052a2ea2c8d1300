#pragma once

#include "platform/Animator.h"
#include "platform/Behaviour.h"

class LevelManager;

// A static animated obstacle with no game logic in play. Its operations are its own, not the
// world freeze's, and nothing in the game calls them.
class Obstacle : public leap::Behaviour {
public:
    leap::Animator* anim = nullptr;
    LevelManager* levelManager = nullptr;
    bool Killable = false;  // declared, not a prop: no fireball or player ever kills an obstacle
    bool frozen = false;
    int ScoreValue = 100;

    void Start() override;

    virtual void GotHit();
    virtual void Freeze();
    virtual void Unfreeze();
};
