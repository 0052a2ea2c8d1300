#pragma once

#include "core/MovableWorldObject.h"
#include "platform/Physics.h"

class GameSoundManager;
class LevelManager;
class PlayerController;

// Growth food: rises out of its box, then slides along the ground under gravity and turns at
// walls; a player in its normal form who touches it grows.
class TransformFood : public MovableWorldObject {
public:
    leap::BoxShape* boxCol = nullptr;
    leap::GameObject* endPos = nullptr;
    leap::Body* rb2D = nullptr;
    int ScoreValue = 1000;
    LevelManager* levelManager = nullptr;
    PlayerController* player = nullptr;
    GameSoundManager* gameSoundManager = nullptr;
    float appearSpeed = 1.5f;
    bool Appearing = false;
    bool Appeared = false;
    float moveSpeed = 2.5f;
    bool frozen = false;
    leap::Vec2 velocityBeforeFreeze;
    leap::LayerMask layermask = 0;

    void Awake() override;
    void Update() override;
    void OnCollisionEnter2D(const leap::Collision& collision) override;
    void OnTriggerEnter2D(leap::Shape& other) override;
    void Freeze() override;
    void Unfreeze() override;

    void DetectSideCollide();

private:
    void eatenBy(leap::GameObject& other);
};
