/*
 * Wraps a pixel array in an SDL surface and saves it through SDL_image, returning the error text
 * or an empty string.
 */
#include "platform/sdl/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

namespace leap::sdl {

std::string writePng(const std::filesystem::path& file, int width, int height,
                     const std::vector<std::uint32_t>& pixels) {
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height)
        return "the picture's size and its pixels do not match";
    // The surface borrows this buffer through a non-const pointer and does not copy it, so it must
    // live until SDL_FreeSurface.
    std::vector<std::uint32_t> copy = pixels;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(copy.data(), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_RGBA8888);
    if (!surface) return SDL_GetError();
    const bool saved = IMG_SavePNG(surface, file.string().c_str()) == 0;
    std::string error = saved ? std::string() : std::string(SDL_GetError());
    SDL_FreeSurface(surface);
    return error;
}

}  // namespace leap::sdl
