#pragma once

#include "platform/Behaviour.h"

class LevelManager;

// On the in-play HUD: its fade-in ends by handing play back to the level controller.
class GameUICanvas : public leap::Behaviour {
public:
    LevelManager* levelManager = nullptr;

    void Awake() override;

    void ResumeGame();
};
