#pragma once

#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace leap {

// What to draw for an object. Sprites are named (assets/sprites/NAME...); a negative scale on
// the object mirrors the picture.
class SpriteRenderer : public Component {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string sprite_, int order = 0)
        : sprite(std::move(sprite_)), sortingOrder(order) {}

    std::string sprite;
    bool enabled = true;
    Color color;
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    // Drawn size in world units; zero means the sprite's own size.
    Vec2 size;
};

}  // namespace leap
