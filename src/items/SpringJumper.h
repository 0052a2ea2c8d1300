#pragma once

#include "core/MovableWorldObject.h"
#include "platform/Animator.h"
#include "platform/Physics.h"

class GameSoundManager;
class PlayerController;

// A spring that squashes under the player in three drops, pushing it down with it, then throws
// it up. Its squash animation calls the drops and the bounce.
class SpringJumper : public MovableWorldObject {
public:
    leap::Animator* anim = nullptr;
    PlayerController* player = nullptr;
    leap::Body* playerRb2D = nullptr;
    GameSoundManager* gameSoundManager = nullptr;
    float dropdistance1 = 0.125f;
    float dropdistance2 = 0.125f;
    float dropdistance3 = 0.125f;
    bool stillStepped = false;
    float jumpForce = 28.0f;
    int isStepped_hash = leap::Animator::stringToHash("isStepped");

    // A bounce too weak to throw the player clear would close the spring's solid top over its
    // feet. Instead the top stays under the feet it pushed down and comes back up at this pace,
    // carrying the player standing on it.
    static constexpr float kRiseSpeed = 2.5f;
    leap::BoxShape* boxCol = nullptr;
    float heldSquash = 0.0f;      // how far below its rest height the top still is after a bounce
    float animatedSquash = 0.0f;  // how far down the squash animation has it
    bool isFrozen = false;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Freeze() override;
    void Unfreeze() override;
    // The squash animation's own depth of the top; a deeper held top wins.
    void SquashTo(float squash);

    // Animation events of the squash.
    void PlayerDrops1();
    void PlayerDrops2();
    void PlayerDrops3();
    void PlayerBounces();

private:
    void dropPlayer(float distance);
    void applySquash();
    // How far the player's feet are below the spring's rest top (negative above it).
    float feetBelowTop() const;
};
