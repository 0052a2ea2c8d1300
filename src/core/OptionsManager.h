#pragma once

#include "core/GameOptions.h"
#include "platform/Behaviour.h"

// Owns the player's options for the run: read from their own file when the first one is
// created, put into force (volumes, bindings, full screen) and written back at each change.
// It sits with the GameManager and, like it, survives every scene load.
class OptionsManager : public leap::Behaviour {
public:
    OptionsManager* instance = nullptr;
    GameOptions options;

    void Awake() override;
    // Stores the options as they now are and puts them into force.
    void Save();

private:
    void apply();
    bool m_fullScreenApplied = false;
};

// The options in force in the scene: the defaults when it has no OptionsManager.
const GameOptions& currentOptions(const leap::Behaviour& from);
