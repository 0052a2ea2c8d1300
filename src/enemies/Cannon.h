#pragma once

#include <string>
#include <vector>

#include "core/MovableWorldObject.h"
#include "platform/Camera.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"

class GameSoundManager;

// Fires cannon balls from a pool of its own at fixed intervals, until it falls behind the view.
class Cannon : public MovableWorldObject {
public:
    int cannonNo = 1;  // 1 the normal look, 2 the ice look
    leap::SpriteRenderer* spriteRend = nullptr;
    std::string normalSprite;
    std::string iceSprite;
    bool isFrozen = false;
    int shellCount = 5;
    leap::Prefab shell;
    std::vector<leap::GameObject*> shells;
    leap::GameObject* shellSpawnPos = nullptr;
    float ShootGapDuration = 3.0f;
    float ShootGapTimeLeft = 0.0f;
    GameSoundManager* gameSoundManager = nullptr;
    bool stopped = false;
    leap::Vec2 stopPosition;
    leap::Vec2 currentPosition;
    leap::Camera* mainCam = nullptr;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Freeze() override;
    void Unfreeze() override;

    void ShootShell();
};
