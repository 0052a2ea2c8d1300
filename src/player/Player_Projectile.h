#pragma once

#include <string>

#include "core/MovableWorldObject.h"
#include "platform/Animator.h"
#include "platform/Math.h"
#include "platform/Physics.h"

class GameManager;
class GameSoundManager;
class LevelManager;

// A fireball of the player's pool. Launched, it is an ordinary dynamic body that bounces along
// the ground; its first trigger contact ends the flight: an enemy or obstacle it meets is hit,
// the camera's edge triggers take it away silently, anything else makes it burst.
class Player_Projectile : public MovableWorldObject {
public:
    leap::Body* rb2D = nullptr;
    leap::Animator* anim = nullptr;
    leap::CircleShape* circleCol = nullptr;
    GameManager* gameManager = nullptr;
    LevelManager* levelManager = nullptr;
    GameSoundManager* gameSoundManager = nullptr;
    float moveSpeed = 9.0f;
    bool Frozen = false;
    bool exploding = false;
    bool canCollide = false;
    leap::Vec2 velocityBeforeFreeze;
    leap::Vec2 rightVelocity;
    leap::Vec2 leftVelocity;
    leap::Vec2 zeroVector2{0.0f, 0.0f};
    int isExploding_hash = leap::Animator::stringToHash("isExploding");
    int player_fireball_bear = leap::Animator::stringToHash("player_fireball_bear");
    int player_fireball_gentleman = leap::Animator::stringToHash("player_fireball_gentleman");
    int player_fireball_ninja = leap::Animator::stringToHash("player_fireball_ninja");
    int player_fireball_defaultskin = leap::Animator::stringToHash("player_fireball_defaultskin");

    // A solid contact this steep or steeper counts as a wall rather than a floor to bounce on.
    static constexpr float kWallNormal = 0.7f;

    void Awake() override;
    void OnTriggerEnter2D(leap::Shape& other) override;
    void OnCollisionEnter2D(const leap::Collision& collision) override;

    void SetSpeed(bool faceRight);
    void Initialize();
    void DestroyIt();
    void Freeze() override;
    void Unfreeze() override;

    // The flying look of a skin (GameManager::skinSelected).
    static std::string lookStateName(int skin);

private:
    void burst();
};
