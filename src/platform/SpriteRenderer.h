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

private:
    friend class SpriteIndex;
    void onAttach() override;
    void onDetach() override;
    void onTransformChanged() override;

    // The engine's sprite index: where this renderer stands in it.
    bool m_indexed = false;
    bool m_placed = false;
    bool m_moved = false;
    int m_column = 0;
    std::size_t m_columnSlot = 0;
    std::size_t m_movedSlot = 0;
};

}  // namespace leap
