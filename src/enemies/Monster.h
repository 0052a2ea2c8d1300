#pragma once

#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Physics.h"
#include "platform/SpriteRenderer.h"

class GameManager;
class GameSoundManager;
class LevelManager;
class PlayerController;

// The walking enemy, and the base of every enemy kind. It lives on the enemy object, the child
// of a holder that carries the physics body and is mirrored to face the walking direction.
// It waits frozen until the activation trigger reaches it, then walks under gravity, turns at
// walls and at its patrol markers, and dies by a stomp (flattened, then faded) or a knock-out
// (flung up and out of the level).
class Monster : public leap::Behaviour {
public:
    // Layers fixed by code.
    static constexpr int kWalkingLayer = 12;
    static constexpr int kDeadLayer = 16;
    static constexpr int kFlyingLayer = 20;
    static constexpr float kWallRayLength = 0.075f;
    static constexpr float kThrowGravityScale = 0.85f;
    static constexpr float kThrowSpeed = 9.5f;

    leap::Animator* anim = nullptr;
    leap::Body* rb2D = nullptr;
    leap::SpriteRenderer* spriteRend = nullptr;
    leap::BoxShape* boxCol = nullptr;
    leap::GameObject* trans = nullptr;
    leap::Vec3 vectorZero;
    leap::Color color;
    LevelManager* levelManager = nullptr;
    GameManager* gameManager = nullptr;
    GameSoundManager* gameSoundManager = nullptr;
    PlayerController* player = nullptr;
    leap::Body* playerRb2D = nullptr;
    float MoveSpeed = -1.5f;
    bool appeared = false;
    bool isDying = false;
    bool frozen = false;
    leap::Vec2 velocityBeforeFreeze;
    bool isSmart = false;
    bool canHarmPlayer = true;
    leap::GameObject* leftmost = nullptr;
    leap::GameObject* rightmost = nullptr;
    bool isColliding = false;
    leap::GameObject* castStartPoint = nullptr;
    leap::GameObject* castEndPoint = nullptr;
    leap::LayerMask layermask = 0;
    bool stompable = true;
    leap::GameObject* stompLevel = nullptr;
    float PlayerBounceForce = 12.0f;
    bool isStomped = false;
    bool isFading = false;
    float WaitSecBeforeFade = 0.5f;
    float WaitSecBeforeFadeLeft = 0.0f;
    float FadeRate = 0.05f;
    float FadeLeft = 1.0f;
    int KillScoreValue = 100;
    int isKilled_hash = leap::Animator::stringToHash("isKilled");
    int isStomped_hash = leap::Animator::stringToHash("isStomped");

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(leap::Shape& other) override;

    virtual void Initialization();
    virtual void DetectSideCollide();
    virtual void GotHit();
    virtual void StompedByPlayer(leap::Shape& col);
    virtual void Freeze();
    virtual void Unfreeze();

    void DetectFadeWait();
    void Fading();
    void Disable();
    void ThrowDown();

    // The holder: the object the body is on (the enemy object's parent in practice).
    leap::GameObject& holder() const;

    // Takes Update out of the frame's pass while it has nothing to do, and puts it back:
    // called wherever what the enemy waits for may have come. A level holds hundreds of
    // enemies waiting out of view.
    void refreshUpdating() { setUpdating(!updateWaits()); }

protected:
    // The references every enemy kind takes on creation: its own parts and the scene's
    // controllers.
    void findCollaborators();
    // Turns at the patrol markers `leftmost` and `rightmost`.
    void PatrolTurn();
    void Turn();
    bool inGame() const;
    // The every-frame work of an enemy that is waiting, dying or frozen: the stomp-to-fade
    // countdown and the fade. True when the enemy is not a living, moving one.
    bool WaitOrFade();
    // True while this kind's Update would do nothing: unseen, waiting for the activation
    // trigger (WaitOrFade with nothing to count down).
    virtual bool updateWaits() const { return !appeared && !isStomped && !isFading; }

    // The layer a living enemy returns to when unfrozen; flying and swimming kinds set 20.
    int aliveLayer = kWalkingLayer;
};
