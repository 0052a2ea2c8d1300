#pragma once

#include <SDL.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/sdl/SpriteText.h"

namespace leap {
class Log;
}

namespace leap::sdl {

// Every sprite of the sprites folder, packed into a few textures at start. NAME.txt is
// pixel art as text; NAME.png beside it replaces its pixels (cut into the text's frame size)
// and a PNG alone is one frame.
class SpriteAtlas {
public:
    struct Frame {
        SDL_Texture* texture = nullptr;
        SDL_Rect src{};
    };
    struct Sheet {
        std::vector<Frame> frames;
        std::vector<std::string> names;
        int width = 0;
        int height = 0;
        std::optional<SpriteSlice> slice;
    };
    struct Resolved {
        const Sheet* sheet = nullptr;
        const Frame* frame = nullptr;
    };

    SpriteAtlas() = default;
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // Damaged files are reported (file and line) and left out; the rest loads.
    void load(SDL_Renderer* renderer, const std::filesystem::path& dir, Log& log);
    // Packs sheets already read; one with a frame larger than a page is reported and left out.
    void loadSheets(SDL_Renderer* renderer, std::vector<SpriteSheet> sheets, Log& log);

    // "NAME" or "NAME:FRAME"; empty for an unknown sprite (reported once).
    Resolved resolve(const std::string& reference);
    // The source pixels of a sheet kept for the font.
    const SpriteSheet* fontSheet() const { return m_font ? &*m_font : nullptr; }
    std::size_t sheetCount() const { return m_sheets.size(); }

private:
    static constexpr int kPageSize = SpriteText::kPageSize;
    void pack(SDL_Renderer* renderer, std::vector<SpriteSheet>& sheets, Log& log);

    std::vector<SDL_Texture*> m_pages;
    std::map<std::string, Sheet, std::less<>> m_sheets;
    std::unordered_map<std::string, Resolved> m_cache;
    std::unordered_set<std::string> m_reported;
    std::optional<SpriteSheet> m_font;
    Log* m_log = nullptr;
};

}  // namespace leap::sdl
