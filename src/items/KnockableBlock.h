#pragma once

#include "platform/Animator.h"
#include "platform/Behaviour.h"

// Sits on a block's animated body: ends the bump when its animation says so, and removes the
// whole block once the view has left it behind.
class KnockableBlock : public leap::Behaviour {
public:
    int isJump_hash = leap::Animator::stringToHash("isJump");
    leap::Animator* anim = nullptr;

    void Awake() override;
    void OnTriggerEnter2D(leap::Shape& other) override;

    void SetIsJumpBool();
    void DestroyIt();
};
