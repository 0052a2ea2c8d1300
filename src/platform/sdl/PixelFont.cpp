/*
 * Measures the inked columns of each one-character frame once, in the constructor, and sets text
 * from those measurements. Drawing positions come from layout and widths from lineWidth; both go
 * through glyph and use the same advances, so they must be changed together or aligned text will
 * drift.
 */
#include "platform/sdl/PixelFont.h"

#include <cctype>

namespace leap::sdl {

PixelFont::PixelFont(const SpriteSheet& sheet) {
    m_cellHeight = sheet.frameHeight;
    m_spaceAdvance = sheet.frameWidth / 2 + 1;
    for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
        const SpriteFrame& f = sheet.frames[i];
        if (f.name.size() != 1) continue;
        auto c = static_cast<unsigned char>(f.name[0]);
        if (c >= m_glyphs.size()) continue;
        // Starting values no column can have: if last is still -1 after the scan, the frame has no
        // ink.
        int first = f.width, last = -1;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                if ((f.pixels[static_cast<std::size_t>(y * f.width + x)] & 0xffu) != 0) {
                    if (x < first) first = x;
                    if (x > last) last = x;
                }
        Glyph g;
        g.frame = static_cast<int>(i);
        // Digits and blank frames keep the full frame width. Another letter inked in columns 2 to
        // 5 gets offset 2, width 4 and advance 5.
        if (std::isdigit(c) || last < 0) {
            g.offsetX = 0;
            g.width = f.width;
        } else {
            g.offsetX = first;
            g.width = last - first + 1;
        }
        g.advance = g.width + 1;
        m_glyphs[c] = g;
    }
}

const PixelFont::Glyph* PixelFont::glyph(char c) const {
    auto u = static_cast<unsigned char>(c);
    if (u < m_glyphs.size() && m_glyphs[u].frame >= 0) return &m_glyphs[u];
    auto upper = static_cast<unsigned char>(std::toupper(u));
    if (upper < m_glyphs.size() && m_glyphs[upper].frame >= 0) return &m_glyphs[upper];
    // May be missing from the sheet too; callers then get null and move on by a space.
    if (m_glyphs['?'].frame >= 0) return &m_glyphs['?'];
    return nullptr;
}

std::vector<PixelFont::Placed> PixelFont::layout(std::string_view text) const {
    std::vector<Placed> out;
    int x = 0, line = 0;
    for (char c : text) {
        if (c == '\n') {
            x = 0;
            ++line;
            continue;
        }
        if (c == ' ') {
            x += m_spaceAdvance;
            continue;
        }
        const Glyph* g = glyph(c);
        if (!g) {
            x += m_spaceAdvance;
            continue;
        }
        out.push_back({g->frame, g->offsetX, g->width, x, line});
        x += g->advance;
    }
    return out;
}

int PixelFont::lineWidth(std::string_view line) const {
    int x = 0;
    for (char c : line) {
        if (c == ' ') {
            x += m_spaceAdvance;
        } else if (const Glyph* g = glyph(c)) {
            x += g->advance;
        } else {
            x += m_spaceAdvance;
        }
    }
    return x > 0 ? x - 1 : 0;  // no spacing after the last glyph
}

// Gives one more width than there are newlines, so empty text yields a single 0 and a trailing
// newline adds a final 0.
std::vector<int> PixelFont::lineWidths(std::string_view text) const {
    std::vector<int> widths;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        widths.push_back(lineWidth(
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start)));
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return widths;
}

}  // namespace leap::sdl
