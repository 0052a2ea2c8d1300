/*
 * Shifts the layer after the camera each frame, then recycles its tiles as a ring kept by
 * leftIndex and rightIndex. The children must be listed from left to right, since Start takes the
 * first and last as the ends.
 */
#include "player/ScrollingBackground.h"

#include "platform/Camera.h"
#include "platform/Engine.h"

void ScrollingBackground::Start() {
    leap::Camera* cam = engine().mainCamera();
    CameraTransform = cam ? &cam->gameObject() : nullptr;
    BackgroundTransforms = gameObject().children();
    leftIndex = 0;
    rightIndex = static_cast<int>(BackgroundTransforms.size()) - 1;
}

void ScrollingBackground::LateUpdate() {
    if (!CameraTransform || BackgroundTransforms.empty()) return;
    const float cameraX = CameraTransform->position().x;
    deltaX = cameraX - lastCameraX;
    gameObject().translate({deltaX * ParallaxSpeed, 0.0f, 0.0f});
    lastCameraX = cameraX;
    // With the last tile at 24 and viewZone 10, a tile moves once the camera passes 14, one per
    // frame at most.
    if (cameraX > BackgroundTransforms[static_cast<std::size_t>(rightIndex)]->position().x - viewZone)
        Scroll();
}

void ScrollingBackground::Scroll() {
    leap::GameObject* left = BackgroundTransforms[static_cast<std::size_t>(leftIndex)];
    const leap::GameObject* right = BackgroundTransforms[static_cast<std::size_t>(rightIndex)];
    left->setPosition({right->position().x + backgroundLength, left->position().y, 0.0f});
    rightIndex = leftIndex;
    leftIndex = (leftIndex + 1) % static_cast<int>(BackgroundTransforms.size());
}
