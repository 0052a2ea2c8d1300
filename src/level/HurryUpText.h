#pragma once

#include "platform/Behaviour.h"

class LevelManager;

// The hurry-up banner: hides itself when its flash is over.
class HurryUpText : public leap::Behaviour {
public:
    LevelManager* levelMan = nullptr;

    void Awake() override;
    void Start() override;

    void StopFlashing();
};
