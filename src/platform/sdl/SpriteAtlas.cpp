/*
 * Turns the text and PNG sprites of a folder into SDL textures and looks frames up by name. load
 * parses the texts, lets PNGs replace their pixels and hands the sheets to loadSheets, which drops
 * oversized ones, keeps the font's source pixels and calls pack. pack lays the frames out on pages
 * in memory, uploads the pages and fills m_sheets. resolve then answers from m_sheets and caches
 * each answer, found or not, so loading has to come before the first lookup.
 */
#include "platform/sdl/SpriteAtlas.h"

#include <SDL_image.h>

#include <algorithm>
#include <charconv>

#include "platform/Log.h"
#include "platform/TextFile.h"

namespace leap::sdl {

namespace {

// The PNG's pixels as 0xRRGGBBAA, cut into frames of the text sheet's size when it has one.
std::optional<SpriteSheet> loadPng(const std::filesystem::path& path, const std::optional<SpriteSheet>& text,
                                   Log& log) {
    const TextFileResult file = TextFile::read(path, SpriteText::kMaxFileBytes);
    if (!file.text) {
        log.error(path.string() + ": " + file.error);
        return std::nullopt;
    }
    // SDL_RWFromConstMem reads the bytes in place without copying, so file must stay alive until
    // decoding ends. The final 1 makes IMG_Load_RW close the stream even on failure.
    SDL_Surface* loaded =
        IMG_Load_RW(SDL_RWFromConstMem(file.text->data(), static_cast<int>(file.text->size())), 1);
    if (!loaded) {
        log.error(path.string() + ": cannot be read as PNG: " + SDL_GetError());
        return std::nullopt;
    }
    // One 32-bit format whatever the PNG used, so that a pixel read as uint32_t is 0xRRGGBBAA.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        log.error(path.string() + ": cannot convert: " + SDL_GetError());
        return std::nullopt;
    }
    SpriteSheet sheet;
    sheet.name = path.stem().string();
    int fw = text ? text->frameWidth : rgba->w;
    int fh = text ? text->frameHeight : rgba->h;
    if (fw > SpriteText::kMaxFrameSide || fh > SpriteText::kMaxFrameSide) {
        log.error(path.string() + ": a frame of " + std::to_string(fw) + "x" + std::to_string(fh) +
                  " is larger than an atlas page allows (" + std::to_string(SpriteText::kMaxFrameSide) +
                  " a side)");
        SDL_FreeSurface(rgba);
        return std::nullopt;
    }
    // At least one whole frame has to fit, or the loops below would yield a sheet without frames.
    if (fw > rgba->w || fh > rgba->h) {
        log.error(path.string() + ": " + std::to_string(rgba->w) + "x" + std::to_string(rgba->h) +
                  " is smaller than one frame of its text sprite");
        SDL_FreeSurface(rgba);
        return std::nullopt;
    }
    sheet.frameWidth = fw;
    sheet.frameHeight = fh;
    if (text) sheet.slice = text->slice;
    SDL_LockSurface(rgba);
    // Frames are cut left to right, then top to bottom, and a partial one at the right or bottom
    // edge is dropped: a 50x16 image with 16x16 frames gives three frames and ignores the last two
    // columns.
    for (int fy = 0; fy + fh <= rgba->h; fy += fh)
        for (int fx = 0; fx + fw <= rgba->w; fx += fw) {
            SpriteFrame f;
            std::size_t index = sheet.frames.size();
            // Frames beyond those of the text sheet are named by their index.
            f.name = text && index < text->frames.size() ? text->frames[index].name : std::to_string(index);
            f.width = fw;
            f.height = fh;
            f.pixels.resize(static_cast<std::size_t>(fw * fh));
            for (int y = 0; y < fh; ++y) {
                // pitch counts bytes and may include padding after each row, so the row is found
                // on a byte pointer before the cast to pixels.
                auto* row = reinterpret_cast<const std::uint32_t*>(
                    static_cast<const std::uint8_t*>(rgba->pixels) + (fy + y) * rgba->pitch);
                std::copy(row + fx, row + fx + fw, f.pixels.begin() + y * fw);
            }
            sheet.frames.push_back(std::move(f));
        }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return sheet;
}

}  // namespace

// The atlas owns its page textures. It has to go before its renderer does, as destroying an SDL
// renderer frees the renderer's textures too.
SpriteAtlas::~SpriteAtlas() {
    for (SDL_Texture* t : m_pages) SDL_DestroyTexture(t);
}

void SpriteAtlas::load(SDL_Renderer* renderer, const std::filesystem::path& dir, Log& log) {
    m_log = &log;
    // Ordered maps make the packing order depend on the names, not on the order the directory
    // lists them in.
    std::map<std::string, std::filesystem::path> texts, pngs;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const auto& p = entry.path();
        if (p.extension() == ".txt") texts[p.stem().string()] = p;
        if (p.extension() == ".png") pngs[p.stem().string()] = p;
    }
    if (ec) log.error(dir.string() + ": sprites cannot be listed: " + ec.message());

    std::vector<SpriteSheet> sheets;
    std::map<std::string, std::optional<SpriteSheet>> parsed;
    for (const auto& [name, path] : texts) {
        auto result = SpriteText::load(path);
        if (!result.sheet) log.error(result.error);
        // A text that failed leaves an empty entry, so a PNG of the same name is then cut as a
        // single frame.
        parsed[name] = std::move(result.sheet);
    }
    for (const auto& [name, path] : pngs) {
        auto it = parsed.find(name);
        auto sheet = loadPng(path, it == parsed.end() ? std::nullopt : it->second, log);
        // A PNG that fails leaves the entry alone, so the text's own pixels are still used.
        if (sheet) parsed[name] = std::move(sheet);
    }
    for (auto& [name, sheet] : parsed)
        if (sheet) sheets.push_back(std::move(*sheet));
    loadSheets(renderer, std::move(sheets), log);
}

void SpriteAtlas::loadSheets(SDL_Renderer* renderer, std::vector<SpriteSheet> sheets, Log& log) {
    m_log = &log;
    // The text reader refuses such frames already; a sheet built any other way is held to it too,
    // since a page never grows to fit.
    std::erase_if(sheets, [&](const SpriteSheet& s) {
        // Limit is 1022 a side: with the clear pixel before and after it, such a frame fills a
        // 1024 page exactly.
        const bool tooLarge =
            s.frameWidth > SpriteText::kMaxFrameSide || s.frameHeight > SpriteText::kMaxFrameSide;
        if (tooLarge)
            log.error("sprite '" + s.name + "': a frame of " + std::to_string(s.frameWidth) + "x" +
                      std::to_string(s.frameHeight) + " is larger than an atlas page allows");
        return tooLarge;
    });
    for (const auto& s : sheets)
        if (s.name == "font") m_font = s;
    pack(renderer, sheets, log);
}

void SpriteAtlas::pack(SDL_Renderer* renderer, std::vector<SpriteSheet>& sheets, Log& log) {
    struct Item {
        // Points into the sheets vector and also serves as the key in placed, so the vector must
        // not grow or be reordered until pack is done.
        SpriteSheet* sheet;
        std::size_t frame;
        int w, h;
    };
    std::vector<Item> items;
    for (auto& s : sheets)
        for (std::size_t f = 0; f < s.frames.size(); ++f)
            items.push_back({&s, f, s.frameWidth, s.frameHeight});
    // Tallest first, so the first frame on a shelf sets its height and later ones waste little
    // above or below. Equal heights keep their order.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.h > b.h; });

    // Shelves, one pixel of clear space around each frame so neighbours never bleed in.
    struct Page {
        int size;
        std::vector<std::uint32_t> pixels;
        int x = 1, y = 1, shelf = 0;
    };
    std::vector<Page> pages;
    struct Placement {
        std::size_t page;
        SDL_Rect rect;
    };
    std::map<std::pair<SpriteSheet*, std::size_t>, Placement> placed;
    for (const Item& it : items) {
        Page* page = pages.empty() ? nullptr : &pages.back();
        // Starts a new shelf when the frame and its right border do not fit. With 16-wide frames x
        // goes 1, 18, 35 and so on; the 60th starts at 1004 and fits, while the next would start
        // at 1021 and wraps.
        if (page && page->x + it.w + 1 > page->size) {
            page->x = 1;
            page->y += page->shelf + 1;
            page->shelf = 0;
        }
        // Only the last page is tried; earlier ones are never returned to. push_back may move the
        // pages, so the pointer is taken again afterwards.
        if (!page || page->y + it.h + 1 > page->size) {
            pages.push_back(
                {kPageSize, std::vector<std::uint32_t>(static_cast<std::size_t>(kPageSize) * kPageSize, 0u)});
            page = &pages.back();
        }
        const SpriteFrame& f = it.sheet->frames[it.frame];
        // Relies on the frame holding exactly w * h pixels, as its rows are found by multiples of
        // w.
        for (int y = 0; y < it.h; ++y)
            std::copy(f.pixels.begin() + y * it.w, f.pixels.begin() + (y + 1) * it.w,
                      page->pixels.begin() + static_cast<std::size_t>(page->y + y) * page->size + page->x);
        placed[{it.sheet, it.frame}] = {pages.size() - 1, {page->x, page->y, it.w, it.h}};
        page->x += it.w + 1;
        page->shelf = std::max(page->shelf, it.h);
    }

    for (const Page& p : pages) {
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, p.size, p.size);
        if (!t) {
            log.error(std::string("sprite atlas texture cannot be made: ") + SDL_GetError());
            // The failed page keeps its slot, so the page numbers in placed still match. resolve
            // treats frames with a null texture as not found.
            m_pages.push_back(nullptr);
            continue;
        }
        // The pitch is in bytes, four to a pixel.
        SDL_UpdateTexture(t, nullptr, p.pixels.data(), p.size * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // Nearest scaling keeps pixel edges hard when sprites are enlarged.
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        m_pages.push_back(t);
    }
    for (auto& s : sheets) {
        Sheet sheet;
        sheet.width = s.frameWidth;
        sheet.height = s.frameHeight;
        sheet.slice = s.slice;
        for (std::size_t f = 0; f < s.frames.size(); ++f) {
            const Placement& pl = placed[{&s, f}];
            sheet.frames.push_back({m_pages[pl.page], pl.rect});
            sheet.names.push_back(s.frames[f].name);
        }
        m_sheets[s.name] = std::move(sheet);
    }
}

SpriteAtlas::Resolved SpriteAtlas::resolve(const std::string& reference) {
    // The cached pointers lead into m_sheets, whose map nodes stay in place when other sheets are
    // added.
    if (auto it = m_cache.find(reference); it != m_cache.end()) return it->second;
    Resolved r;
    auto ref = SpriteText::splitReference(reference);
    auto sheetIt = m_sheets.find(ref.sheet);
    if (sheetIt == m_sheets.end() && !ref.frame.empty()) {
        // A name with a colon of its own and no frame part.
        sheetIt = m_sheets.find(reference);
        ref.frame = {};
    }
    if (sheetIt != m_sheets.end()) {
        const Sheet& sheet = sheetIt->second;
        int index = -1;
        if (ref.frame.empty()) {
            index = sheet.frames.empty() ? -1 : 0;
        } else {
            // Names come before numbers: a frame named "2" wins over the frame at index 2, and the
            // first of two equal names is taken.
            for (std::size_t i = 0; i < sheet.names.size() && index < 0; ++i)
                if (sheet.names[i] == ref.frame) index = static_cast<int>(i);
            int n = -1;
            auto [end, ec] = std::from_chars(ref.frame.data(), ref.frame.data() + ref.frame.size(), n);
            // The whole text must be a number within range, so "3x" or an index past the last
            // frame finds nothing.
            if (index < 0 && ec == std::errc() && end == ref.frame.data() + ref.frame.size() && n >= 0 &&
                n < static_cast<int>(sheet.frames.size()))
                index = n;
        }
        if (index >= 0 && sheet.frames[static_cast<std::size_t>(index)].texture) {
            r.sheet = &sheet;
            r.frame = &sheet.frames[static_cast<std::size_t>(index)];
        }
    }
    if (!r.frame && m_log && m_reported.insert(reference).second)
        m_log->warning("sprite '" + reference + "' is not in the sprites folder; drawn as a placeholder");
    // Failures are cached as well, so an unknown name costs one search and not one per draw.
    m_cache[reference] = r;
    return r;
}

}  // namespace leap::sdl
