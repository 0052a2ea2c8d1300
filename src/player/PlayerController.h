#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/GameStates.h"
#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/UI.h"

class GameManager;
class GameSoundManager;
class LevelManager;

// The player: works out its own velocity every frame, shortens the frame's displacement with
// ray queries against the level and moves by what is left. Physics serves only the rays, the
// ground test and the trigger contacts through which other objects notice the player.
// Movement lives in PlayerController.cpp, power states, damage and death in PlayerPower.cpp.
class PlayerController : public leap::Behaviour {
public:
    enum class PlayerStates : std::int32_t { Normal = 1, Normal2Super = 2, Super = 3, Super2Normal = 4 };

    struct RaycastOrigin {
        leap::Vec2 topLeft, topRight;
        leap::Vec2 bottomLeft, bottomRight;
    };

    // Layers fixed by code.
    static constexpr int kPlayerLayer = 8;
    static constexpr int kHurtInvincibleLayer = 9;
    static constexpr int kDeadLayer = 16;

    leap::Animator* anim = nullptr;
    leap::BoxShape* boxCol = nullptr;
    leap::BoxShape* boxColStompBox = nullptr;
    leap::GameObject* myTransform = nullptr;
    GameManager* gameManager = nullptr;
    LevelManager* levelManager = nullptr;
    GameSoundManager* gameSoundManager = nullptr;
    leap::GameObject* stompBox = nullptr;
    leap::Camera* mainCam = nullptr;
    bool isDying = false;
    bool isTransitionFrozen = false;
    bool isPauseFrozen = false;
    bool isInvincible = false;
    bool isInvincibleEnding = false;
    float InvincibleDuration = 10.0f;
    float InvincibleTimeLeft = 0.0f;
    float initialNoJumpTime = 0.0f;
    float HurtInvincibleDuration = 2.0f;
    float HurtInvincibleTimeLeft = 0.0f;
    float CannotKnockBlockDuration = 0.2f;
    float CannotKnockBlockTimeLeft = 0.0f;
    PlayerStates playerState = PlayerStates::Normal;
    float TransitDuration = 1.0f;
    float TransitTimeLeft = 0.0f;
    float gravity = -45.0f;
    leap::Vec2 playerVelocity;
    leap::Vec2 newVelocity;
    leap::Vec3 deltaPosition;
    bool anyHit = false;
    bool isMoveLeft = false;
    bool isMoveRight = false;
    bool lastMoveLeft = false;
    leap::Vec3 moveRightVector{1.0f, 1.0f, 1.0f};
    leap::Vec3 moveLeftVector{-1.0f, 1.0f, 1.0f};
    float maxMoveSpeed = 7.0f;
    float initialMoveSpeed = 2.0f;
    float accRate = 12.0f;
    float maxFallSpeed = -20.0f;
    float jumpSpeed = 19.5f;
    bool JumpButtonPressed = false;
    float earlyJumpEndModifier = 0.5f;
    float directionX = 0.0f;
    float directionY = 0.0f;
    float rayLength = 0.0f;
    int horizontalRayCount = 4;
    int verticalRayCount = 3;
    leap::Bounds bounds;
    leap::Vec2 raycastOrigin;
    leap::Vec2 rayOrigin;
    leap::RayHit hit;
    float horizontalRaySpacing = 0.0f;
    float verticalRaySpacing = 0.0f;
    RaycastOrigin raycastOrigins;
    static constexpr float skinWidth = 0.01f;
    leap::LayerMask collisionMask = 0;
    leap::LayerMask bottomCollisionMask = 0;
    bool isInWater = false;
    float SwimJumpModifier = 0.3f;
    float WaterGravityModifier = 0.25f;
    float maxSwimSpeedWater = 3.5f;
    float WaterWalkSpeedModifier = 0.6f;
    float maxFallSpeedWater = -3.0f;
    leap::GameObject* groundCheck = nullptr;
    float CollisionRadius = 0.25f;
    leap::LayerMask WhatIsGround = 0;
    bool isGrounded = false;
    // Slippery ice under the feet: how many slabs the foot sensor touches, and the grip of the
    // last one it met (the share of `accRate` left for speeding up, braking and turning).
    int slipperyGroundContacts = 0;
    float slipperyGroundGrip = 1.0f;
    leap::Vec3 leftViewportVector3;
    leap::Vec3 rightViewportVector3;
    leap::Vec3 leftVector3{0.0f, 0.0f, 0.0f};
    leap::Vec3 rightVector3{1.0f, 0.0f, 0.0f};
    int projectileCount = 10;
    leap::Prefab projectile;
    std::vector<leap::GameObject*> projectiles;
    leap::GameObject* projectileSpawnPos = nullptr;
    float ShootGapDuration = 0.3f;
    float ShootGapTimeLeft = 0.0f;
    leap::Button* _shootButton = nullptr;
    leap::Image* _shootButtonImg = nullptr;
    float DieFreezeDuration = 0.5f;
    float DieFreezeTimeLeft = 0.0f;
    float DieJumpVelocity = 15.0f;
    float DieGravity = -40.0f;
    bool isDieFalling = false;
    int isInWater_hash = leap::Animator::stringToHash("isInWater");
    int isJumping_hash = leap::Animator::stringToHash("isJumping");
    int isWalking_hash = leap::Animator::stringToHash("isWalking");
    int isBlinking_hash = leap::Animator::stringToHash("isBlinking");
    int isDying_hash = leap::Animator::stringToHash("isDying");
    int isTransitingSuper_hash = leap::Animator::stringToHash("isTransitingSuper");
    int isTransitingNormal_hash = leap::Animator::stringToHash("isTransitingNormal");
    int isInvincible_hash = leap::Animator::stringToHash("isInvincible");
    int isInvincibleEnding_hash = leap::Animator::stringToHash("isInvincibleEnding");

    // Fixed figures of the movement rules.
    static constexpr float kScreenEdgeMargin = 0.52f;
    static constexpr float kBrakeFactor = 2.85f;
    static constexpr float kLandedRayLength = 0.029f;
    static constexpr float kNoJumpPoseTime = 0.12f;
    static constexpr float kInvincibleWarningTime = 1.99f;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    // Input, from the on-screen buttons (through the level controller) and the keyboard.
    void JumpButtonDown();
    void JumpButtonUp();
    void ShootButtonDown();
    void ShootButtonUp();
    void SetIsMoveLeft();
    void SetIsMoveRight();
    void SetNotMoveLeft();
    void SetNotMoveRight();
    // Called by the swim stroke's animation when it ends.
    void NotSwimming();

    // Movement steps, run by the per-frame schedule.
    void CalculateRaySpacing();
    void SetVerticalVelocity();
    void SetPlayerMovement();
    void Move();
    void UpdateRaycastOrigins();
    void HorizontalCollisions();
    // How far the player can be pushed straight down, up to `distance`, before its feet meet
    // solid ground; the shapes of `carrier`, which pushes it, do not count.
    float FreeDropDistance(float distance, const leap::GameObject* carrier);
    void VerticalCollisions();
    void DetectKeyPress();
    void ForgetMoveKeysReleasedWhileFrozen();

    // Told by the ice pieces as the feet arrive on them and leave.
    void StepsOnSlipperyGround(float grip);
    void StepsOffSlipperyGround();
    // The share of `accRate` the ground under the feet leaves: below 1 only while standing on
    // slippery ice on land.
    float GroundGrip() const;

    // Power states, damage, invincibility, death and winning.
    void GotHit();
    void UpgradeToSuper();
    void Degrade();
    void SetInvincible();
    void Starts_Dying();
    void Won();
    void FreezeOnPause();
    void UnfreezeAfterPause();
    void FreezeOnTransition();
    void UnfreezeAfterTransition();
    void SetPlayerSkin();
    void DetectTransition();
    void DetectInvincibility();
    void DetectHurtInvincibility();
    void FireProjectile();

    // The resting state of a skin (GameManager::skinSelected 0-5) and form; empty for others.
    static std::string restingStateName(int skin, bool super);

private:
    bool inState(GameStates state) const;
    leap::LayerMask verticalMask() const;
    void setShootButton(bool enabled);
    void DieJump();
    leap::GameObject* footTrigger = nullptr;
    bool keyMovesLeft = false;  // the move flags the keyboard set, and which a release clears
    bool keyMovesRight = false;
    leap::Vec2 spacedForSize;  // the body box size the ray spacing was worked out for
};
