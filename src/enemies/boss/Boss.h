#pragma once

#include "enemies/Monster.h"
#include "platform/Animator.h"
#include "platform/Physics.h"
#include "platform/UI.h"

// The boss at the end of a boss level: the bug (1), the bear (2) or the stone boss (3). It waits
// hidden and frozen until its activator brings it in at the right edge of the view, then walks
// back and forth across the view. A stomp or a fireball takes one point of health and leaves
// it harmless for a while; at the last point it dies in place and the level is won.
class Boss : public Monster {
public:
    static constexpr float kWinningSoundDelay = 0.3f;

    int BossNumber = 1;
    leap::GameObject* HPPanel = nullptr;
    leap::Animator* HPPanelAnim = nullptr;
    leap::GameObject* HPBar = nullptr;
    leap::UIRect* rt = nullptr;
    float maxHP = 0.0f;
    float currentHP = 0.0f;
    float maxHPBarWidth = 320.0f;
    float currentHPBarWidth = 0.0f;
    float bugMoveSpeed = -2.0f;
    float bearMoveSpeed = -2.5f;
    float stoneMoveSpeed = -1.5f;
    // Shorter than a stomp's bounce takes to bring the player back down to the boss's top,
    // so the next landing is a fresh contact from above, not one made inside its box.
    float HarmlessDuration = 0.4f;
    float HarmlessTimeLeft = 0.0f;
    leap::BoxShape* parentBoxCol = nullptr;
    float bossHalfSize = 0.0f;
    float bugBossHalfSize = 1.5f;
    float bearBossHalfSize = 1.5f;
    float stoneBossHalfSize = 2.0f;
    float bugColOffsetX = 0.0f;
    float bugColOffsetY = -0.1f;
    float bugColSizeX = 2.8f;
    float bugColSizeY = 1.8f;
    float bearColOffsetX = 0.0f;
    float bearColOffsetY = -0.1f;
    float bearColSizeX = 2.6f;
    float bearColSizeY = 2.8f;
    float stoneColOffsetX = 0.0f;
    float stoneColOffsetY = -0.1f;
    float stoneColSizeX = 3.6f;
    float stoneColSizeY = 3.8f;
    // Kept for level authors' data; the boss does not jump.
    bool isJumper = false;
    float jumpForce = 0.0f;
    float jumpGap = 0.0f;
    float jumpGapLeft = 0.0f;
    leap::GameObject* groundCheck = nullptr;
    float CollisionRadius = 0.0f;
    leap::LayerMask WhatIsGround = 0;

    int isDying_hash = leap::Animator::stringToHash("isDying");
    int isFadeIn_hash = leap::Animator::stringToHash("isFadeIn");

    void Update() override;
    void OnTriggerEnter2D(leap::Shape& other) override;

    void Initialization() override;
    void GotHit() override;

    void DisplayHealth();
    void HPPanelActive();
    void PlayWinningSound();
    // Animation events.
    void NotRed();
    void DyingCompleted();

    // The state the kind plays while it walks, and the one of its red, harmless look; empty for
    // a number outside 1 to 3.
    static const char* walkingState(int bossNumber);
    static const char* hitState(int bossNumber);

private:
    void exposeOperations();
};
