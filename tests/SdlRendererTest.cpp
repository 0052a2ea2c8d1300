#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/sdl/SdlRenderer.h"

namespace {

// One frame of a text widget and a toast, drawn into a small picture with the shipped sprites.
std::vector<std::uint32_t> drawn(const std::string& widgetText, const std::string& toastText) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 360, 32, SDL_PIXELFORMAT_RGBA8888);
    EXPECT_NE(surface, nullptr) << SDL_GetError();
    if (!surface) return {};
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    EXPECT_NE(renderer, nullptr) << SDL_GetError();
    std::vector<std::uint32_t> pixels;
    if (renderer) {
        leap::Log log;
        leap::LogCapture capture;
        log.setSink(capture.sink());
        {
            leap::sdl::SdlRenderer r(renderer, log);
            r.loadSprites(std::filesystem::path(LEAP_ASSET_DIR) / "sprites");
            leap::DrawList list;
            leap::DrawList::Widget text;
            text.kind = leap::DrawList::Widget::Kind::Text;
            text.rect = {{640.0f, 360.0f}, {600.0f, 80.0f}};
            text.text = widgetText;
            text.fontSize = 64.0f;
            text.color = {1.0f, 1.0f, 1.0f, 1.0f};
            list.widgets.push_back(text);
            r.draw(list, {{toastText, 1.0f}}, nullptr);
        }
        pixels.resize(static_cast<std::size_t>(surface->w) * surface->h);
        for (int y = 0; y < surface->h; ++y)
            std::memcpy(&pixels[static_cast<std::size_t>(y) * surface->w],
                        static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch,
                        static_cast<std::size_t>(surface->w) * 4);
        SDL_DestroyRenderer(renderer);
    }
    SDL_FreeSurface(surface);
    return pixels;
}

}  // namespace

// The ready card's "Level N" and the toasts come in mixed case; on screen they read in the
// same capitals as the rest of the interface.
TEST(SdlRenderer, TextAndToastsAreDrawnInThePixelFontsCapitals) {
    const auto capitals = drawn("LEVEL 7", "NO INTERNET CONNECTION");
    ASSERT_FALSE(capitals.empty());
    EXPECT_EQ(drawn("Level 7", "No Internet Connection"), capitals);
    EXPECT_NE(drawn("LEVEL 8", "NO INTERNET CONNECTION"), capitals);
    EXPECT_NE(drawn("LEVEL 7", "NO INTERNET"), capitals);
}
