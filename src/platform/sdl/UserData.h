#pragma once

#include <filesystem>

namespace leap::sdl {

// The user's data folder for the game (the platform's preference path).
std::filesystem::path userDataDir();

}  // namespace leap::sdl
