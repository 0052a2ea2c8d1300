/*
 * Asks SDL for the per-user data folder, falling back to a folder under the working directory.
 */
#include "platform/sdl/UserData.h"

#include <SDL.h>

namespace leap::sdl {

std::filesystem::path userDataDir() {
    char* path = SDL_GetPrefPath("Leapling", "leapling");
    if (!path) return std::filesystem::current_path() / "leapling-data";
    std::filesystem::path result(path);
    SDL_free(path);
    return result;
}

}  // namespace leap::sdl
