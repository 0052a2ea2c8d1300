#pragma once

#include "core/MovableWorldObject.h"
#include "platform/Animator.h"
#include "platform/Physics.h"

class GameSoundManager;
class LevelManager;
class PlayerController;

// Star food: rises out of its box and waits; touching it makes the player invincible.
class InvincibleFood : public MovableWorldObject {
public:
    PlayerController* player = nullptr;
    leap::BoxShape* boxCol = nullptr;
    leap::GameObject* endPos = nullptr;
    leap::Animator* anim = nullptr;
    LevelManager* levelManager = nullptr;
    GameSoundManager* gameSoundManager = nullptr;
    float appearSpeed = 1.5f;
    bool Appearing = false;

    static constexpr int kScore = 500;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(leap::Shape& other) override;
    void Freeze() override;
    void Unfreeze() override;
};
