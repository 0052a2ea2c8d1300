#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace leap {

class Engine;

// What one frame shows, in plain values: the back end draws it and interpolates between two.
struct DrawList {
    struct View {
        Vec2 position;
        float height = 14.0f;
        float aspect = 16.0f / 9.0f;
        Color background;
    };
    struct Sprite {
        std::uint64_t id = 0;  // stable across frames: the renderer's object
        std::string sprite;
        Vec2 position;
        Vec2 scale{1.0f, 1.0f};  // negative mirrors
        Vec2 size;               // zero: the sprite's own size
        float rotation = 0.0f;
        Color color;
        int sortingOrder = 0;
    };
    struct Widget {
        enum class Kind { Image, Text } kind = Kind::Image;
        std::uint64_t id = 0;
        Bounds rect;  // canvas units
        std::string sprite;
        std::string text;
        float fontSize = 0.0f;
        int align = 1;  // 0 left, 1 centre, 2 right
        Color color;
        int canvasOrder = 0;
    };

    // The ring drawn around the focused button: its sprite, margin and id bit.
    static constexpr const char* kFocusRingSprite = "ui_focus";
    static constexpr float kFocusRingMargin = 8.0f;
    static constexpr std::uint64_t kFocusRingBit = 1ull << 62;

    View view;
    bool hasView = false;
    Vec2 canvasSize{1280.0f, 720.0f};
    std::vector<Sprite> sprites;   // back to front
    std::vector<Widget> widgets;   // back to front

    static DrawList collect(Engine& engine);
};

}  // namespace leap
