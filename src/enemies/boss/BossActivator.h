#pragma once

#include "platform/Behaviour.h"
#include "platform/Camera.h"

class Boss;
class LevelManager;
class PlayerController;

// The point of a boss level where the boss comes in: once the player is past it, the boss is
// placed just off the right edge of the view, its walk bounded by the view as it is then, its
// health panel fades in and the level's clock stops for good.
class BossActivator : public leap::Behaviour {
public:
    leap::GameObject* bossHolder = nullptr;
    Boss* boss = nullptr;
    PlayerController* player = nullptr;
    LevelManager* levelManager = nullptr;
    leap::GameObject* playerTransform = nullptr;
    leap::Camera* mainCam = nullptr;

    void Awake() override;
    void Update() override;

private:
    void bringBossIn();
};
