#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace leap::sdl {

// Writes RGBA pixels (0xRRGGBBAA, rows top first) as a PNG. Empty on success, else why not.
std::string writePng(const std::filesystem::path& file, int width, int height,
                     const std::vector<std::uint32_t>& pixels);

}  // namespace leap::sdl
