/*
 * Turns held directions, jumps and gravity into a velocity, cuts each frame's step short with rays
 * and moves the player by the rest. Update() tests the ground first, then sets the vertical and
 * horizontal velocity, and Move() applies them. After that it refreshes the screen edges and reads
 * the keyboard, so a key pressed now moves the body from the next frame on. LateUpdate() then
 * holds the player between those edges. The button methods change the same flags and velocity as
 * the keys do.
 */
#include "player/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "core/GameManager.h"
#include "core/GameSoundManager.h"
#include "level/LevelManager.h"
#include "platform/Engine.h"

namespace {

template <class T>
T* behaviourOn(leap::Scene& scene, std::string_view name) {
    leap::GameObject* o = scene.find(name);
    return o ? o->getComponent<T>() : nullptr;
}

// Zero counts as positive. The result is exactly 1 or -1, so callers can compare it with ==.
float signOf(float v) {
    return v < 0.0f ? -1.0f : 1.0f;
}

}  // namespace

void PlayerController::Awake() {
    expose("NotSwimming", [this] { NotSwimming(); });
    expose("FreezeOnTransition", [this] { FreezeOnTransition(); });
    expose("UnfreezeAfterTransition", [this] { UnfreezeAfterTransition(); });

    // For this first 0.12 s on land VerticalCollisions() keeps isJumping off, so a player not yet
    // settled on the ground does not show the jump pose.
    initialNoJumpTime = kNoJumpPoseTime;

    anim = gameObject().getComponent<leap::Animator>();
    boxCol = gameObject().getComponent<leap::BoxShape>();
    myTransform = &gameObject();
    stompBox = gameObject().findChild("StompBox");
    boxColStompBox = stompBox ? stompBox->getComponent<leap::BoxShape>() : nullptr;
    footTrigger = gameObject().findChild("FootTrigger");

    levelManager = scene().findObjectOfType<LevelManager>();
    gameSoundManager = behaviourOn<GameSoundManager>(scene(), "GameSoundManager");
    gameManager = behaviourOn<GameManager>(scene(), "GameManager");
    mainCam = engine().mainCamera();

    if (projectile) {
        for (int i = 0; i < projectileCount; ++i) {
            leap::GameObject& shot = scene().instantiate(projectile, {});
            // The shots are made once here and wait inactive in projectiles.
            shot.setActive(false);
            projectiles.push_back(&shot);
        }
    }

    if (gameManager && gameManager->superPlayer) {
        playerState = PlayerStates::Super;
        setShootButton(true);
    } else {
        setShootButton(false);
    }
    SetPlayerSkin();

    CalculateRaySpacing();

    isInWater = levelManager && levelManager->isWater;
    if (anim) {
        anim->setBool(isInWater_hash, isInWater);
        anim->setBool(isJumping_hash, isInWater);
    }
}

void PlayerController::CalculateRaySpacing() {
    leap::Bounds b = boxCol ? boxCol->bounds() : leap::Bounds{};
    // The full size is stored, before the skin is taken off, because UpdateRaycastOrigins()
    // compares it with a box that has not been shrunk yet.
    spacedForSize = b.size;
    b.expand(skinWidth * -2.0f);
    // Rays sit on both ends of a side, so n rays leave n - 1 gaps: four rays over a height of 0.9
    // are 0.3 apart. At least two rays are needed or the division would be by zero.
    horizontalRayCount = std::max(horizontalRayCount, 2);
    verticalRayCount = std::max(verticalRayCount, 2);
    horizontalRaySpacing = b.size.y / static_cast<float>(horizontalRayCount - 1);
    verticalRaySpacing = b.size.x / static_cast<float>(verticalRayCount - 1);
}

bool PlayerController::inState(GameStates state) const {
    return levelManager && levelManager->gameState == state;
}

void PlayerController::Update() {
    const float dt = engine().time().deltaTime;

    if (inState(GameStates::InGame)) {
        if (!isTransitionFrozen) {
            if (initialNoJumpTime > 0.0f) initialNoJumpTime -= dt;
            const leap::Vec2 feet = groundCheck ? groundCheck->position().xy() : myTransform->position().xy();
            // Comes before the velocity steps, since the grip on ice and the walking cap under
            // water both depend on isGrounded.
            isGrounded = engine().physics().overlapCircle(feet, CollisionRadius, WhatIsGround) != nullptr;
            SetVerticalVelocity();
            SetPlayerMovement();
            DetectInvincibility();
            DetectHurtInvincibility();
            if (CannotKnockBlockTimeLeft > 0.0f) CannotKnockBlockTimeLeft -= dt;
            if (ShootGapTimeLeft > 0.0f) ShootGapTimeLeft -= dt;
            Move();
        }
        // Stays outside the freeze test, so it still runs in frames where isTransitionFrozen holds
        // the movement back.
        DetectTransition();
    }
    if (inState(GameStates::Winning)) {
        DetectInvincibility();
        DetectHurtInvincibility();
    }
    if (inState(GameStates::Dying)) DieJump();

    if (mainCam) {
        // Worked out after the move: LateUpdate() uses this frame's edges, while
        // SetPlayerMovement() sees those of the frame before.
        leftViewportVector3 = mainCam->viewportToWorldPoint(leftVector3);
        rightViewportVector3 = mainCam->viewportToWorldPoint(rightVector3);
    }
    DetectKeyPress();
}

void PlayerController::SetVerticalVelocity() {
    const float dt = engine().time().deltaTime;
    newVelocity = playerVelocity;
    float step = gravity * dt;
    if (isInWater) step *= WaterGravityModifier;
    // Gravity acts on the ground too. With a 0.02 s frame it adds -0.9 (-0.225 in water), which
    // keeps a standing player's step non-zero, so VerticalCollisions() runs, finds the floor again
    // and resets the speed to 0.
    newVelocity.y += step;
    const float floor = isInWater ? maxFallSpeedWater : maxFallSpeed;
    if (newVelocity.y < floor) newVelocity.y = floor;
    playerVelocity.y = newVelocity.y;
}

void PlayerController::StepsOnSlipperyGround(float grip) {
    // Counted and not flagged, because the feet can reach the next slab before leaving the last;
    // going from 1 to 2 and back to 1 keeps the ice in force.
    ++slipperyGroundContacts;
    slipperyGroundGrip = grip;
}

void PlayerController::StepsOffSlipperyGround() {
    if (slipperyGroundContacts > 0) --slipperyGroundContacts;
}

float PlayerController::GroundGrip() const {
    // slipperyGroundGrip keeps its last value after the feet leave, so it counts only while a
    // contact remains.
    return !isInWater && isGrounded && slipperyGroundContacts > 0 ? slipperyGroundGrip : 1.0f;
}

void PlayerController::SetPlayerMovement() {
    if (isDying) return;
    const float dt = engine().time().deltaTime;
    const float edge = leftViewportVector3.x + kScreenEdgeMargin;
    float& vx = playerVelocity.x;
    // On ice every change of speed comes slower; off it the rates are the usual ones exactly.
    const float grip = GroundGrip();
    const bool slippery = grip < 1.0f;
    // A grip of 0.25 turns the rate of 12 into 3, and braking from 34.2 into 8.55 units per second
    // squared.
    const float acc = slippery ? accRate * grip : accRate;

    if (isMoveRight) {
        lastMoveLeft = false;
        myTransform->setLocalScale(moveRightVector);
        if (slippery && vx < 0.0f) {
            // No snap round on ice: the old way slides on, braked as a release brakes it.
            vx = std::min(vx + kBrakeFactor * acc * dt, 0.0f);
        } else {
            // Off ice a turn is immediate: pressing right at -5 jumps to 2, and the same frame's
            // acceleration is added on top.
            if (vx <= initialMoveSpeed) vx = initialMoveSpeed;
            if (isInWater) {
                // Walking on the bottom is slower than swimming: 3.5 * 0.6 = 2.1. A faster swimmer
                // who touches down is cut to that at once.
                const float cap = isGrounded ? maxSwimSpeedWater * WaterWalkSpeedModifier : maxSwimSpeedWater;
                if (vx < cap) vx += acc * dt;
                if (vx > cap) vx = cap;
            } else if (vx < maxMoveSpeed) {
                vx = std::min(vx + acc * dt, maxMoveSpeed);
            }
        }
        if (anim) anim->setBool(isWalking_hash, true);
    } else if (isMoveLeft) {
        lastMoveLeft = true;
        myTransform->setLocalScale(moveLeftVector);
        if (slippery && vx > 0.0f) {
            vx = std::max(vx - kBrakeFactor * acc * dt, 0.0f);
        } else {
            if (vx >= -initialMoveSpeed) vx = -initialMoveSpeed;
            // At the left screen edge no further speed builds up; LateUpdate() would only cancel
            // it.
            if (myTransform->position().x > edge) {
                if (isInWater) {
                    const float cap =
                        -(isGrounded ? maxSwimSpeedWater * WaterWalkSpeedModifier : maxSwimSpeedWater);
                    if (vx > cap) vx = std::max(vx - acc * dt, cap);
                } else if (vx > -maxMoveSpeed) {
                    vx = std::max(vx - acc * dt, -maxMoveSpeed);
                }
            }
        }
        if (anim) anim->setBool(isWalking_hash, true);
    } else {
        // Covers a stop that did not come from braking, such as a wall that zeroed the speed.
        if (vx == 0.0f && anim) anim->setBool(isWalking_hash, false);
        const float brake = kBrakeFactor * acc * dt;
        // Only a velocity along the last held direction is braked.
        if (lastMoveLeft) {
            if (vx < 0.0f) {
                vx += brake;
                if (vx > 0.0f) {
                    vx = 0.0f;
                    if (anim) anim->setBool(isWalking_hash, false);
                }
            }
        } else if (vx > 0.0f) {
            // Braking stops at zero and does not reverse: with a 0.02 s frame the brake is 0.684,
            // so a speed of 0.5 would become -0.184 and is set to 0.
            vx -= brake;
            if (vx < 0.0f) {
                vx = 0.0f;
                if (anim) anim->setBool(isWalking_hash, false);
            }
        }
    }
}

void PlayerController::UpdateRaycastOrigins() {
    // Without a box the rays all start from the player's position.
    bounds = boxCol ? boxCol->bounds() : leap::Bounds{myTransform->position().xy(), {}};
    // Growing and shrinking change the box: the rays are spread over whatever it is now.
    if (boxCol && bounds.size != spacedForSize) CalculateRaySpacing();
    bounds.expand(skinWidth * -2.0f);
    const leap::Vec2 lo = bounds.min();
    const leap::Vec2 hi = bounds.max();
    raycastOrigins.bottomLeft = {lo.x, lo.y};
    raycastOrigins.bottomRight = {hi.x, lo.y};
    raycastOrigins.topLeft = {lo.x, hi.y};
    raycastOrigins.topRight = {hi.x, hi.y};
}

void PlayerController::Move() {
    UpdateRaycastOrigins();
    const float dt = engine().time().deltaTime;
    deltaPosition = leap::Vec3{playerVelocity.x * dt, playerVelocity.y * dt, 0.0f};
    if (deltaPosition.x != 0.0f) HorizontalCollisions();
    // The vertical rays start where the shortened horizontal move leaves the body.
    if (deltaPosition.y != 0.0f) VerticalCollisions();
    // The two passes only edit deltaPosition; the body itself moves here, once.
    myTransform->translate(deltaPosition);
}

void PlayerController::HorizontalCollisions() {
    directionX = signOf(deltaPosition.x);
    // The rays start skinWidth inside the box, so that much is added here and taken off each hit
    // again. For a step of 0.14 the ray is 0.15 long; a wall hit at 0.05 leaves a step of 0.04.
    rayLength = std::fabs(deltaPosition.x) + skinWidth;
    leap::Physics& physics = engine().physics();
    for (int i = 0; i < horizontalRayCount; ++i) {
        raycastOrigin = directionX == -1.0f ? raycastOrigins.bottomLeft : raycastOrigins.bottomRight;
        rayOrigin = raycastOrigin + leap::Vec2{0.0f, horizontalRaySpacing * static_cast<float>(i)};
        hit = physics.raycast(rayOrigin, {directionX, 0.0f}, rayLength, collisionMask);
        if (hit) {
            deltaPosition.x = (hit.distance - skinWidth) * directionX;
            // Later rays reach no further than the nearest hit so far, so a farther hit cannot
            // lengthen the step again.
            rayLength = hit.distance;
            playerVelocity.x = 0.0f;
        }
    }
}

void PlayerController::VerticalCollisions() {
    anyHit = false;
    directionY = signOf(deltaPosition.y);
    rayLength = std::fabs(deltaPosition.y) + skinWidth;
    const leap::LayerMask mask = verticalMask();
    leap::Physics& physics = engine().physics();
    for (int i = 0; i < verticalRayCount; ++i) {
        raycastOrigin = directionY == -1.0f ? raycastOrigins.bottomLeft : raycastOrigins.topLeft;
        rayOrigin =
            raycastOrigin + leap::Vec2{verticalRaySpacing * static_cast<float>(i) + deltaPosition.x, 0.0f};
        hit = physics.raycast(rayOrigin, {0.0f, directionY}, rayLength, mask);
        if (hit) {
            anyHit = true;
            deltaPosition.y = (hit.distance - skinWidth) * directionY;
            rayLength = hit.distance;
            // A hit overhead ends a jump's rise in the same way as a floor ends a fall.
            playerVelocity.y = 0.0f;
        }
    }
    // rayLength now holds the nearest hit distance: 0.01 when standing, so landed, but 0.1 still
    // counts as airborne for this frame. anyHit is needed because a tiny fall of 0.005 casts a ray
    // of just 0.015, which is short enough even with nothing below.
    const bool landed = rayLength <= kLandedRayLength && directionY != 1.0f && anyHit;
    const bool settling = !isInWater && initialNoJumpTime > 0.0f;
    if (anim) anim->setBool(isJumping_hash, !(landed || settling));
}

// Shared with FreeDropDistance(), so moving and being pushed agree on what is a floor.
leap::LayerMask PlayerController::verticalMask() const {
    // While blinking after a hit, the vertical rays see only what the horizontal ones see.
    return HurtInvincibleTimeLeft > 0.0f ? collisionMask : bottomCollisionMask;
}

float PlayerController::FreeDropDistance(float distance, const leap::GameObject* carrier) {
    // Move() took the origins before its translate, so they no longer match the body.
    UpdateRaycastOrigins();
    const leap::LayerMask mask = verticalMask();
    leap::Physics& physics = engine().physics();
    // With no floor in reach the whole distance is free. For a distance of 0.5, a hit at 0.21
    // leaves 0.2, and one at 0.005 gives 0 rather than a negative drop.
    float free = distance;
    for (int i = 0; i < verticalRayCount; ++i) {
        const leap::Vec2 origin =
            raycastOrigins.bottomLeft + leap::Vec2{verticalRaySpacing * static_cast<float>(i), 0.0f};
        const leap::RayHit below = physics.raycast(origin, {0.0f, -1.0f}, distance + skinWidth, mask);
        // The carrier goes down with the player, so its own top is no floor.
        if (below && &below.shape->gameObject() != carrier)
            free = std::min(free, std::max(0.0f, below.distance - skinWidth));
    }
    return free;
}

void PlayerController::LateUpdate() {
    const float left = leftViewportVector3.x + kScreenEdgeMargin;
    const float right = rightViewportVector3.x - kScreenEdgeMargin;
    const leap::Vec3 p = myTransform->position();
    if (p.x < left) {
        // Without this the speed would keep pushing against the edge and the player would be set
        // back every frame.
        playerVelocity.x = 0.0f;
        myTransform->setPosition({left, p.y, 0.0f});
    } else if (p.x > right) {
        playerVelocity.x = 0.0f;
        myTransform->setPosition({right, p.y, 0.0f});
    }
}

void PlayerController::JumpButtonDown() {
    if (!inState(GameStates::InGame) || isTransitionFrozen) return;
    if (isInWater) {
        // One press gives one stroke: the flag stays set until JumpButtonUp(), and the jump on
        // land obeys it too.
        if (JumpButtonPressed) return;
        // A stroke needs no ground: every press gives a new one.
        playerVelocity.y = jumpSpeed * SwimJumpModifier;
        if (anim) anim->setBool("isSwimming", true);
        JumpButtonPressed = true;
        return;
    }
    if (!JumpButtonPressed && isGrounded) {
        playerVelocity.y = jumpSpeed;
        JumpButtonPressed = true;
        if (gameSoundManager) gameSoundManager->Play("playerJumps");
    }
}

void PlayerController::JumpButtonUp() {
    // Letting go early makes a lower jump: a rise of 12 drops to 6. A fall is left alone, and so
    // is a swim stroke.
    if (playerVelocity.y > 0.0f && !isInWater) playerVelocity.y *= earlyJumpEndModifier;
    JumpButtonPressed = false;
}

void PlayerController::ShootButtonDown() {
    if (!inState(GameStates::InGame) || isTransitionFrozen) return;
    if (playerState != PlayerStates::Super || ShootGapTimeLeft > 0.0f) return;
    FireProjectile();
    // Update() counts this down only in unfrozen play, so a form change does not use up the gap.
    ShootGapTimeLeft = ShootGapDuration;
}

void PlayerController::ShootButtonUp() {}

void PlayerController::SetIsMoveLeft() {
    isMoveLeft = true;
    isMoveRight = false;
    // Clears the keyboard's claim on the movement; DetectKeyPress() sets its own flag again after
    // calling this.
    keyMovesLeft = keyMovesRight = false;
}

void PlayerController::SetIsMoveRight() {
    isMoveLeft = false;
    isMoveRight = true;
    keyMovesLeft = keyMovesRight = false;
}

void PlayerController::SetNotMoveLeft() {
    isMoveLeft = false;
    keyMovesLeft = false;
}

void PlayerController::SetNotMoveRight() {
    isMoveRight = false;
    keyMovesRight = false;
}

void PlayerController::NotSwimming() {
    if (anim) anim->setBool("isSwimming", false);
}

void PlayerController::DetectKeyPress() {
    if (isTransitionFrozen) return;
    const leap::Input& in = engine().input();
    if (in.getKeyDown(leap::Key::Right)) {
        SetIsMoveRight();
        // Must follow the call, which clears both key flags.
        keyMovesRight = true;
    }
    // Read after Right, so when both keys go down in one frame the player moves left.
    if (in.getKeyDown(leap::Key::Left)) {
        SetIsMoveLeft();
        keyMovesLeft = true;
    }
    if (in.getKeyUp(leap::Key::Right)) isMoveRight = keyMovesRight = false;
    if (in.getKeyUp(leap::Key::Left)) isMoveLeft = keyMovesLeft = false;
    if (in.getKeyDown(leap::Key::Up) && (isInWater || isGrounded)) JumpButtonDown();
    if (in.getKeyUp(leap::Key::Up)) JumpButtonUp();
    if (in.getKeyDown(leap::Key::Space) || in.getKeyDown(leap::Key::Shoot)) ShootButtonDown();
}

void PlayerController::ForgetMoveKeysReleasedWhileFrozen() {
    // The keyboard is not read during a form change, so a release then went unseen.
    const leap::Input& in = engine().input();
    // Asks whether the key is held now, as the release event itself has passed. The key flag
    // limits this to moves begun on the keyboard; one held by an on-screen button goes on.
    if (keyMovesRight && !in.getKey(leap::Key::Right)) isMoveRight = keyMovesRight = false;
    if (keyMovesLeft && !in.getKey(leap::Key::Left)) isMoveLeft = keyMovesLeft = false;
}
