#pragma once

#include "core/MovableWorldObject.h"
#include "platform/Animator.h"

// A decorative background piece with an animation of its own that holds still with the world.
class MovingBGObject : public MovableWorldObject {
public:
    leap::Animator* anim = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Freeze() override;
    void Unfreeze() override;
};
