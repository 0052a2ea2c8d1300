#pragma once

#include "enemies/Monster.h"

// A fish that swims straight on at MoveSpeed, never turning.
class Fishy : public Monster {
public:
    Fishy() { aliveLayer = kFlyingLayer; }

    void Update() override;
};
