/*
 * Fits the game picture into the window and converts between window pixels and canvas units. Both
 * conversions go through the letterboxed rectangle that compute stores in game, so they need a
 * computed layout: a default one has zero width and height to divide by.
 */
#include "platform/sdl/ScreenLayout.h"

#include <algorithm>
#include <cmath>

namespace leap::sdl {

namespace {

// A whole factor is used when it covers at least this share of the best fit.
constexpr float kWholeScaleShare = 0.85f;

}  // namespace

ScreenLayout ScreenLayout::compute(int windowWidth, int windowHeight, float viewHeight, float aspect) {
    ScreenLayout l;
    l.logicalHeight = std::max(1, static_cast<int>(std::lround(viewHeight * kPixelsPerUnit)));
    l.logicalWidth = std::max(1, static_cast<int>(std::lround(l.logicalHeight * aspect)));
    float w = static_cast<float>(std::max(1, windowWidth));
    float h = static_cast<float>(std::max(1, windowHeight));
    float fit = std::min(w / l.logicalWidth, h / l.logicalHeight);
    float whole = std::floor(fit);
    float shown;
    // A fit of 6.75 keeps the whole factor 6, since 6 / 6.75 is 0.89. A fit of 2.5 gives only 0.8,
    // so the picture is enlarged 3 times and smoothed down. Below 1 the whole factor is 0 and the
    // picture is smoothed too.
    if (whole >= 1.0f && whole / fit >= kWholeScaleShare) {
        l.wholeScale = static_cast<int>(whole);
        l.smooth = false;
        shown = whole;
    } else {
        l.wholeScale = std::max(1, static_cast<int>(std::ceil(fit)));
        l.smooth = true;
        shown = fit;
    }
    l.game.w = std::round(l.logicalWidth * shown);
    l.game.h = std::round(l.logicalHeight * shown);
    l.game.x = std::floor((w - l.game.w) / 2.0f);
    l.game.y = std::floor((h - l.game.h) / 2.0f);
    return l;
}

Vec2 ScreenLayout::windowToCanvas(Vec2 window, Vec2 canvasSize) const {
    return {(window.x - game.x) / game.w * canvasSize.x,
            (1.0f - (window.y - game.y) / game.h) * canvasSize.y};
}

ScreenLayout::Rect ScreenLayout::canvasToWindow(const Bounds& r, Vec2 canvasSize) const {
    float sx = game.w / canvasSize.x, sy = game.h / canvasSize.y;
    Vec2 min = r.min(), max = r.max();
    return {game.x + min.x * sx, game.y + (canvasSize.y - max.y) * sy, r.size.x * sx, r.size.y * sy};
}

}  // namespace leap::sdl
