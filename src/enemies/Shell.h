#pragma once

#include "core/MovableWorldObject.h"
#include "platform/Physics.h"

class GameSoundManager;
class LevelManager;
class PlayerController;

// A cannon ball: flies straight along its own horizontal axis, moved by code so nothing
// deflects it. Stomped from above (or touched by an invincible player) it drops out of the
// level; from the side it hurts a player who is not blinking.
class Shell : public MovableWorldObject {
public:
    static constexpr int kFlyingLayer = 12;
    static constexpr int kDroppingLayer = 16;

    PlayerController* player = nullptr;
    LevelManager* levelManager = nullptr;
    GameSoundManager* gameSoundManager = nullptr;
    leap::GameObject* stompPos = nullptr;
    leap::Shape* BoxCol = nullptr;
    bool isFrozen = false;
    bool isFalling = false;
    float moveSpeed = -4.0f;
    float fallSpeed = -8.0f;
    float PlayerBounceForce = 12.0f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(leap::Shape& other) override;
    void Freeze() override;
    void Unfreeze() override;
};
