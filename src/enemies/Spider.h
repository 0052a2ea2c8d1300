#pragma once

#include "enemies/Obstacle.h"

// An obstacle that finds nothing before its first frame and does nothing every frame.
class Spider : public Obstacle {
public:
    void Start() override {}
    void Update() override {}
};
