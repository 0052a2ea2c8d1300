#pragma once

#include "platform/Animator.h"
#include "platform/Behaviour.h"

// On the boss's health panel: holds the panel's animation, which fades it in ("isFadeIn") and
// hides it while the game is paused ("isHidden").
class BossHPPanel : public leap::Behaviour {
public:
    leap::Animator* anim = nullptr;

    void Awake() override;
};
