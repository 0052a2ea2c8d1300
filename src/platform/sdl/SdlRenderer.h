#pragma once

#include <SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/DrawList.h"
#include "platform/sdl/PixelFont.h"
#include "platform/sdl/ScreenLayout.h"
#include "platform/sdl/SpriteAtlas.h"

namespace leap {
class Log;
}

namespace leap::sdl {

// Draws one frame's DrawList: the world at the view's own pixel size into an offscreen picture,
// that picture enlarged once into the letterbox (shifted by the camera's part of an art pixel,
// so scrolling stays smooth), then the widgets and toasts on top at the window's size.
class SdlRenderer {
public:
    struct Toast {
        std::string text;
        float opacity = 1.0f;
    };

    SdlRenderer(SDL_Renderer* renderer, Log& log);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void loadSprites(const std::filesystem::path& dir);

    // Into `target` (null: the window). The layout follows the output size and the view.
    void draw(const DrawList& list, const std::vector<Toast>& toasts, SDL_Texture* target);
    // The layout of the last draw, for turning pointer positions into canvas units.
    const ScreenLayout& layout() const { return m_layout; }
    Vec2 canvasSize() const { return m_canvasSize; }

private:
    // Into the world picture; gives the camera's remainder past the art pixel it was snapped
    // to, in art pixels (x right, y down, each in [0, 1)).
    Vec2 drawWorld(const DrawList& list);
    // The world picture enlarged by the whole factor into the current target, `area` its place.
    void copyWorld(const SDL_Rect& area, Vec2 remainder);
    void drawWidget(const DrawList::Widget& w, Vec2 canvasSize);
    void drawImage(const SpriteAtlas::Resolved& r, const ScreenLayout::Rect& rect, float uiPixel);
    void drawText(const std::string& text, const ScreenLayout::Rect& rect, float glyphHeight, int align,
                  Color color);
    void drawToasts(const std::vector<Toast>& toasts, Vec2 canvasSize);
    void ensureTargets();

    SDL_Renderer* m_renderer;
    Log& m_log;
    SpriteAtlas m_atlas;
    PixelFont m_font;
    ScreenLayout m_layout;
    Vec2 m_canvasSize{1280.0f, 720.0f};
    SDL_Texture* m_world = nullptr;  // the view's art pixels, one more each way
    SDL_Texture* m_sharp = nullptr;  // a smooth layout's whole-factor picture, smoothed into the window
    ScreenLayout m_made;             // the layout the pictures were made for
};

}  // namespace leap::sdl
