#pragma once

#include <cstdint>

#include "enemies/Monster.h"

// The shell enemy. It walks like the basic enemy, its speed a magnitude and its direction a
// flag; stomped, it withdraws into its shell, stands, backs out and walks on. A shell touched
// after a short grace period is knocked out, as is a snail hit by a fireball, a kill box or an
// invincible player.
class Snail : public Monster {
public:
    enum class SnailStates : std::uint8_t { walking = 1, shelled = 2, swapping = 3, backing = 4, dying = 5 };

    static constexpr float kWallRayLength = 0.25f;
    static constexpr float kShellMass = 9999.0f;

    bool isPurple = false;
    float swapModifier = 3.0f;
    float swapSpeed = 0.0f;
    bool Leftward = true;
    float invincibleDuration = 0.3f;
    float invincibleTimeLeft = 0.0f;
    Monster* monster = nullptr;
    // 0 until the activation trigger reaches the snail.
    SnailStates snailState = static_cast<SnailStates>(0);
    leap::LayerMask layermaskswap = 0;
    leap::GameObject* groundCheck = nullptr;
    float CollisionRadius = 0.2f;
    leap::LayerMask WhatIsGround = 0;
    bool isGrounded = false;
    float ShellDuration = 4.0f;
    float ShellTimeLeft = 0.0f;
    float BackingDuration = 1.5f;
    float BackingTimeLeft = 0.0f;
    int ScoreValueStomp = 100;
    int ScoreValueSwap = 400;
    int ScoreValueShot = 200;
    leap::Vec2 _dir{1.0f, 0.0f};

    Snail() { MoveSpeed = 1.0f; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(leap::Shape& other) override;

    void DetectSideCollide() override;
    void GotHit() override;
    void PlayerStompsWalkorswap(leap::Shape& col);

protected:
    // Frozen until it appears, whatever else holds.
    bool updateWaits() const override { return !appeared && frozen; }

private:
    void setWalkingVelocity(float vy);
};
