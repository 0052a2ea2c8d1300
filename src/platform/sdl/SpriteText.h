#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace leap::sdl {

// One picture of a sprite: RGBA pixels packed 0xRRGGBBAA, rows top first.
struct SpriteFrame {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// Nine-slice borders in pixels, for panels stretched to any size.
struct SpriteSlice {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// All frames of one sprite file; every frame has the same size.
struct SpriteSheet {
    std::string name;
    int frameWidth = 0;
    int frameHeight = 0;
    std::vector<SpriteFrame> frames;
    std::optional<SpriteSlice> slice;

    // A frame by index ("3") or by name ("run1"); -1 when there is none.
    int findFrame(std::string_view frame) const;
};

struct SpriteTextResult {
    std::optional<SpriteSheet> sheet;
    std::string error;  // "FILE:LINE: what is wrong" when sheet is empty
};

// Pixel art as text, readable in a diff:
//
//   // a comment
//   palette
//   g 5fbf3f        one character, then RRGGBB or RRGGBBAA
//   slice 3 3 3 3   optional nine-slice borders: left top right bottom
//   frame idle      a frame, named (or just "frame": named by its index)
//   ..gg..
//   .gggg.
//
// '.' is transparent unless the palette says otherwise. Rows contain no spaces.
class SpriteText {
public:
    // Sprites are packed into square texture pages with a pixel of space around each frame, so
    // no frame may be larger than this on either side.
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxFrameSide = kPageSize - 2;
    static constexpr std::size_t kMaxFrames = 1024;
    static constexpr std::size_t kMaxFileBytes = 4 << 20;

    static SpriteTextResult parse(std::string_view text, std::string_view fileName, std::string sheetName);
    // Reads the file; the sheet is named after the file's stem.
    static SpriteTextResult load(const std::filesystem::path& path);

    // "NAME" or "NAME:FRAME" into its two parts (frame empty for frame 0).
    struct Reference {
        std::string_view sheet;
        std::string_view frame;
    };
    static Reference splitReference(std::string_view reference);
};

}  // namespace leap::sdl
