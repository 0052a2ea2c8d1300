#pragma once

#include "platform/Math.h"

namespace leap::sdl {

// Where the game picture goes in the window. The world is drawn at the view's own size in art
// pixels (the sprites' 16 pixels a unit), then enlarged once by a whole factor: when that factor
// fills the window well the picture is shown as is (crisp pixels, thin black bars), otherwise
// the enlarged picture is smoothed down to fill the window.
struct ScreenLayout {
    static constexpr int kPixelsPerUnit = 16;

    struct Rect {
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;  // window pixels, y down
    };

    int logicalWidth = 0;  // art pixels: the view's own size
    int logicalHeight = 0;
    int wholeScale = 1;   // window pixels per art pixel, or, when smooth, the sharp picture's
    bool smooth = false;  // the sharp picture is scaled by a fraction on its way to the window
    Rect game;            // the letterboxed picture

    static ScreenLayout compute(int windowWidth, int windowHeight, float viewHeight, float aspect);

    // The world's picture: one art pixel wider and taller than the view, so a camera between
    // two art pixels still has a whole picture to shift by its remainder.
    int worldWidth() const { return logicalWidth + 1; }
    int worldHeight() const { return logicalHeight + 1; }
    // The view enlarged by the whole factor (the sharp picture of a smooth layout).
    int sharpWidth() const { return logicalWidth * wholeScale; }
    int sharpHeight() const { return logicalHeight * wholeScale; }

    // Window pixels to canvas units (origin bottom-left) and back.
    Vec2 windowToCanvas(Vec2 window, Vec2 canvasSize) const;
    Rect canvasToWindow(const Bounds& canvasRect, Vec2 canvasSize) const;
};

}  // namespace leap::sdl
