#pragma once

#include <string_view>
#include <vector>

#include "platform/sdl/SpriteText.h"

namespace leap::sdl {

// A bitmap font drawn from a sprite sheet whose frames are named by their character.
// Letters are spaced by their inked width; digits keep one width so counters do not jitter.
class PixelFont {
public:
    struct Glyph {
        int frame = -1;   // frame of the sheet
        int offsetX = 0;  // first inked column
        int width = 0;    // inked columns
        int advance = 0;  // pen movement, spacing included
    };
    struct Placed {
        int frame;
        int srcX;  // columns of the frame to draw
        int width;
        int x;     // pen position in font pixels from the line's start
        int line;  // 0 for the first line
    };

    PixelFont() = default;
    explicit PixelFont(const SpriteSheet& sheet);

    bool valid() const { return m_cellHeight > 0; }
    int cellHeight() const { return m_cellHeight; }
    int lineHeight() const { return m_cellHeight + 2; }
    // Lowercase falls back to uppercase, anything else unknown to '?'.
    const Glyph* glyph(char c) const;

    int lineWidth(std::string_view line) const;
    // Glyphs of every line ('\n' separates), each line starting at x 0.
    std::vector<Placed> layout(std::string_view text) const;
    std::vector<int> lineWidths(std::string_view text) const;

private:
    std::vector<Glyph> m_glyphs = std::vector<Glyph>(128);
    int m_cellHeight = 0;
    int m_spaceAdvance = 3;
};

}  // namespace leap::sdl
