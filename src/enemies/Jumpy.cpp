/*
 * Alternates between resting and jumping, with isJump choosing the branch in Update and two
 * countdowns timing it. The rest countdown launches the jump, and a successful ground test ends
 * it.
 */
#include "enemies/Jumpy.h"

#include "platform/Engine.h"

void Jumpy::Awake() {
    Initialization();
    isJump = false;
    idleLeft = idleDuration;
}

void Jumpy::Update() {
    // No game-state test: the world's freeze alone holds the hopper.
    if (WaitOrFade() || !rb2D) return;
    const float dt = engine().time().deltaTime;
    const leap::Vec2 v = rb2D->velocity();
    if (isJump) {
        rb2D->setVelocity({MoveSpeed, v.y});
        // Right after take-off the feet are still near the ground, so testing at once would end
        // the jump before it began.
        if (minJumpLeft > 0.0f) {
            minJumpLeft -= dt;
        } else {
            // The hopper's own box is switched off during the test so that the circle cannot find
            // it and report ground.
            if (boxCol) boxCol->setEnabled(false);
            const leap::Vec2 feet = groundCheck ? groundCheck->position().xy() : trans->position().xy();
            isGrounded = engine().physics().overlapCircle(feet, CollisionRadius, WhatIsGround) != nullptr;
            if (boxCol) boxCol->setEnabled(true);
            if (isGrounded) {
                isJump = false;
                rb2D->setVelocity({0.0f, 0.0f});
                if (anim) anim->setBool("isJump", false);
            }
        }
        DetectSideCollide();
        return;
    }
    rb2D->setVelocity({0.0f, v.y});
    if (idleLeft > 0.0f) {
        idleLeft -= dt;
        // The jump starts only on the frame the countdown runs out, so idleDuration must be above
        // 0 or the hopper rests for good.
        if (idleLeft <= 0.0f) {
            isJump = true;
            rb2D->setVelocity({MoveSpeed, jumpForce});
            if (anim) anim->setBool("isJump", true);
            idleLeft = idleDuration;
            minJumpLeft = minJumpDuration;
        }
    }
}
