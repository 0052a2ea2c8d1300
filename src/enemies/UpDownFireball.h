#pragma once

#include "core/MovableWorldObject.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Math.h"

class GameSoundManager;
class LevelManager;
class PlayerController;

// A fireball that leaps from its lowest marker up past its highest one and falls back,
// waiting at the bottom between leaps. Upside down while it falls.
class UpDownFireball : public MovableWorldObject {
public:
    leap::GameObject* lowestPosition = nullptr;
    leap::GameObject* highestPosition = nullptr;
    bool isMoving = false;
    bool isToHighest = true;
    float moveSpeed = 7.0f;
    LevelManager* levelManager = nullptr;
    leap::Animator* anim = nullptr;
    PlayerController* player = nullptr;
    GameSoundManager* gameSoundManager = nullptr;
    float waitDuration = 1.5f;
    float waitLeft = 0.0f;
    leap::Camera* cam = nullptr;
    leap::Vec3 zeroPos{0.0f, 0.0f, 0.0f};

    static constexpr float kFirstLeapDelay = 0.1f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(leap::Shape& other) override;
    void Freeze() override;
    void Unfreeze() override;
};
