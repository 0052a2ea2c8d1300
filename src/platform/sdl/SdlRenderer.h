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

// Draws one frame's DrawList: the world at its logical resolution into an offscreen picture,
// that picture letterboxed into the window, then the widgets and toasts on top.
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
    void drawWorld(const DrawList& list);
    void drawWidget(const DrawList::Widget& w, Vec2 canvasSize);
    void drawImage(const SpriteAtlas::Resolved& r, const ScreenLayout::Rect& rect, float uiPixel);
    void drawText(const std::string& text, const ScreenLayout::Rect& rect, float glyphHeight, int align,
                  Color color);
    void drawToasts(const std::vector<Toast>& toasts, Vec2 canvasSize);
    void ensureWorldTarget();

    SDL_Renderer* m_renderer;
    Log& m_log;
    SpriteAtlas m_atlas;
    PixelFont m_font;
    ScreenLayout m_layout;
    Vec2 m_canvasSize{1280.0f, 720.0f};
    SDL_Texture* m_world = nullptr;
    int m_worldW = 0, m_worldH = 0;
    bool m_worldSmooth = false;
};

}  // namespace leap::sdl
