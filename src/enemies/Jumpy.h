#pragma once

#include "enemies/Monster.h"

// A hopper: it rests, jumps forward, ignores the ground for a moment, then lands on the
// first frame its ground test succeeds. It turns at walls only in the air.
class Jumpy : public Monster {
public:
    leap::GameObject* groundCheck = nullptr;
    float CollisionRadius = 0.15f;
    leap::LayerMask WhatIsGround = 0;
    bool isGrounded = false;
    float idleDuration = 1.0f;
    float idleLeft = 0.0f;
    float jumpForce = 9.0f;
    bool isJump = false;
    float minJumpDuration = 0.2f;
    float minJumpLeft = 0.0f;

    void Awake() override;
    void Update() override;
};
