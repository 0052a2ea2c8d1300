#pragma once

#include "platform/Behaviour.h"

class LevelManager;

// The game-over panel; once it has appeared it offers the end-of-game advertisement.
class GameOverPanel : public leap::Behaviour {
public:
    LevelManager* levelManager = nullptr;

    void Awake() override;
    void ShowEndGameAd();
};
