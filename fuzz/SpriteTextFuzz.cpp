// The sprite text reader on arbitrary bytes, and what it accepts packed into atlas pages.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Log.h"
#include "platform/sdl/SpriteAtlas.h"
#include "platform/sdl/SpriteText.h"

using leap::sdl::SpriteText;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A software renderer on a small surface: the atlas needs no window or video driver.
    static SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA8888);
    static SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) __builtin_trap();

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto result = SpriteText::parse(text, "fuzz.txt", "fuzz");
    if (!result.sheet) {
        if (!result.error.starts_with("fuzz.txt:")) __builtin_trap();
        return 0;
    }
    const auto& sheet = *result.sheet;
    if (sheet.frameWidth > SpriteText::kMaxFrameSide || sheet.frameHeight > SpriteText::kMaxFrameSide)
        __builtin_trap();
    leap::Log log;
    log.setSink([](leap::LogLevel, std::string_view) {});
    leap::sdl::SpriteAtlas atlas;
    atlas.loadSheets(renderer, {std::move(*result.sheet)}, log);
    if (!atlas.resolve("fuzz").frame) __builtin_trap();
    return 0;
}
