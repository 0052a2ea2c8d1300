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

    void Awake() override;
    void OnEnable() override;
    void Freeze() override;
    void Unfreeze() override;

    // Animation events of the squash.
    void PlayerDrops1();
    void PlayerDrops2();
    void PlayerDrops3();
    void PlayerBounces();

private:
    void dropPlayer(float distance);
};
