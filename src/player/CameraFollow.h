#pragma once

#include <limits>

#include "platform/Behaviour.h"
#include "platform/Physics.h"

// Keeps the main camera's x level with the player's, in both directions; y stays put.
class CameraFollow : public leap::Behaviour {
public:
    leap::GameObject* followObject = nullptr;
    leap::GameObject* PlayerTranform = nullptr;
    float offset = 0.0f;
    leap::Body* rb = nullptr;
    leap::Vec3 temp;
    // The view stops at the level's ends, so the screen edge the player is held inside
    // coincides with the level's edge there. Unbounded by default.
    float minX = -std::numeric_limits<float>::infinity();
    float maxX = std::numeric_limits<float>::infinity();

    void Start() override;
    void LateUpdate() override;

    void MoveCamera1();
};
