#pragma once

#include "platform/Math.h"

namespace leap::sdl {

// Where the game picture goes in the window. The world is drawn at a fixed logical size (art
// pixels) times a whole factor; when a whole factor fills the window well it is shown as is
// (crisp pixels, thin black bars), otherwise it is smoothed down to fill the window.
struct ScreenLayout {
    static constexpr int kPixelsPerUnit = 16;

    struct Rect {
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;  // window pixels, y down
    };

    int logicalWidth = 0;  // art pixels
    int logicalHeight = 0;
    int targetScale = 1;  // drawing pixels per art pixel
    bool smooth = false;  // the picture is scaled by a fraction on its way to the window
    Rect game;            // the letterboxed picture

    static ScreenLayout compute(int windowWidth, int windowHeight, float viewHeight, float aspect);

    int targetWidth() const { return logicalWidth * targetScale; }
    int targetHeight() const { return logicalHeight * targetScale; }

    // Window pixels to canvas units (origin bottom-left) and back.
    Vec2 windowToCanvas(Vec2 window, Vec2 canvasSize) const;
    Rect canvasToWindow(const Bounds& canvasRect, Vec2 canvasSize) const;
};

}  // namespace leap::sdl
