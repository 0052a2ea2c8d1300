#pragma once

#include "platform/Behaviour.h"
#include "platform/Scene.h"

// A spawner kept across scene loads that can put up a copy of either rating pop-up layout.
class RateGameCallColtrol : public leap::Behaviour {
public:
    leap::Prefab hc;
    leap::Prefab vc;
    // The spawner in force, found through the running scene (see GameManager::instance).
    RateGameCallColtrol* Instance = nullptr;
    RateGameCallColtrol* instance = nullptr;

    void Awake() override;

    void CallRate(int index);
};
