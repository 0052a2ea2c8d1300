#pragma once

#include "core/MovableWorldObject.h"
#include "platform/Animator.h"

// The sparkle a collected coin leaves where it was; its animation switches it off at the end.
class Coin_Glitter : public MovableWorldObject {
public:
    leap::Animator* anim = nullptr;

    static constexpr const char* kGlitterState = "coin_glitter";

    void Awake() override;
    void OnEnable() override;
    void Freeze() override;
    void Unfreeze() override;

    void DestroyIt();
};
