#pragma once

#include "core/MovableWorldObject.h"
#include "platform/Animator.h"
#include "platform/Physics.h"
#include "platform/SpriteRenderer.h"

class GameSoundManager;
class LevelManager;
class PlayerController;

// A trap living in a tube: its animation raises it out and lowers it back. It hurts a player
// who is not blinking; a fireball or an invincible player destroys it, and it fades away.
class TubeTrap : public MovableWorldObject {
public:
    leap::BoxShape* boxCol = nullptr;
    leap::SpriteRenderer* spriteRend = nullptr;
    LevelManager* levelManager = nullptr;
    PlayerController* player = nullptr;
    GameSoundManager* gameSoundManager = nullptr;
    leap::Animator* anim = nullptr;
    bool isFading = false;
    float FadeRate = 0.05f;  // opacity per frame
    float FadeLeft = 0.0f;
    int ScoreValue = 200;
    bool frozen = false;
    leap::Color color;

    static constexpr float kFadeStart = 0.8f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(leap::Shape& other) override;
    void Freeze() override;
    void Unfreeze() override;
    void GotHit() override;
};
