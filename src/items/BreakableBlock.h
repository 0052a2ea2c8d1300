#pragma once

#include "core/MovableWorldObject.h"
#include "platform/Animator.h"
#include "platform/Physics.h"
#include "platform/SpriteRenderer.h"

class GameSoundManager;
class LevelManager;
class PlayerController;

// The trigger under a brick: a knock from below bumps it, or shatters it when the player is
// grown. Either way the player is sent back down.
class BreakableBlock : public MovableWorldObject {
public:
    int world = 0;
    PlayerController* player = nullptr;
    leap::Body* playerRb2D = nullptr;
    leap::Animator* parentAnim = nullptr;
    LevelManager* levelMan = nullptr;
    leap::BoxShape* boxCol = nullptr;
    leap::SpriteRenderer* spriteRend = nullptr;
    int ScoreValue = 50;
    GameSoundManager* gameSoundManager = nullptr;
    int isBreak_hash = leap::Animator::stringToHash("isBreak");
    int isJump_hash = leap::Animator::stringToHash("isJump");

    // The still state of each `world` look: green, desert, castle, ice, underground.
    static const char* stillState(int world);

    void Awake() override;
    void OnEnable() override;
    void OnTriggerEnter2D(leap::Shape& other) override;
    void Freeze() override;
    void Unfreeze() override;

private:
    bool smashed() const;
};
