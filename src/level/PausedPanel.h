#pragma once

#include "platform/Behaviour.h"

class LevelManager;

// The paused panel: reports when it has appeared and hides itself when it has disappeared.
class PausedPanel : public leap::Behaviour {
public:
    LevelManager* levelMan = nullptr;

    void Awake() override;

    void SetPausedCompleted();
    void FadeOoutComplete();
};
