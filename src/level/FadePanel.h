#pragma once

#include "platform/Behaviour.h"

class LevelManager;

// The full-screen panel that uncovers the level at its start and covers it before a scene
// change.
class FadePanel : public leap::Behaviour {
public:
    LevelManager* levelManager = nullptr;

    void Awake() override;

    void FadeOutComplete();
    void FadeInComplete();
};
