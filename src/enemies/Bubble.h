#pragma once

#include "core/MovableWorldObject.h"
#include "platform/SpriteRenderer.h"

// A rising air bubble in water levels, for the look only: it rises at its own speed and starts
// again from below the level once it has passed the top.
class Bubble : public MovableWorldObject {
public:
    bool isMoving = false;
    float moveSpeed = 0.0f;
    float startingAlpha = 1.0f;
    float alphaFadeRate = 0.05f;
    float startingX = 0.0f;
    float startingY = 0.0f;
    float bSize = 1.0f;
    leap::SpriteRenderer* spriteRend = nullptr;
    leap::Color color;

    static constexpr float kTop = 13.0f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter2D(leap::Shape& other) override;
    void Freeze() override;
    void Unfreeze() override;
};
