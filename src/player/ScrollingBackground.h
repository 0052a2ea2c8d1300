#pragma once

#include <vector>

#include "platform/Behaviour.h"

// One parallax layer: follows a fraction of the camera's horizontal movement, and moves its
// left-most tile to the right end as the view comes near the last one, so it never runs out.
class ScrollingBackground : public leap::Behaviour {
public:
    float backgroundLength = 8.0f;
    float ParallaxSpeed = 0.5f;
    leap::GameObject* CameraTransform = nullptr;
    std::vector<leap::GameObject*> BackgroundTransforms;
    float viewZone = 10.0f;
    int leftIndex = 0;
    int rightIndex = 0;
    float lastCameraX = 0.0f;
    float deltaX = 0.0f;

    void Start() override;
    void LateUpdate() override;

    void Scroll();
};
