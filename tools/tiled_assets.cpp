// Writes what a level designer opens in Tiled: the tileset (its picture drawn from the game's
// own sprites), the object types with their props, and the project.
//   leapling-tiled-assets [OUT_DIR]      (default: the game's assets/tiled)

#include <algorithm>
#include <iostream>
#include <map>

#include "content/GameContent.h"
#include "content/levels/LevelLegend.h"
#include "content/levels/TiledAssets.h"
#include "content/levels/TiledMap.h"
#include "platform/TextFile.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/SpriteText.h"

namespace fs = std::filesystem;

namespace {

// The art a tile shows for what the default legend makes of its character.
const std::map<std::string, std::string> kArt{
    {"ground", "tiles_green_overworld_ground:0"},
    {"stone", "tiles_green_overworld_stone"},
    {"BreakableBlock", "block_brick"},
    {"CoinBox", "block_coinbox"},
    {"MultiCoinBox", "block_coinbox"},
    {"GrowthBox", "block_coinbox"},
    {"StarBox", "block_coinbox"},
    {"HiddenCoinBox", "block_hidden"},
    {"CollectableCoin", "item_coin"},
    {"Monster", "enemy_walker_green"},
    {"Spike", "hazard_spike"},
    {"WinningFlag", "flag"},
    {"player", "player_default_small"},
};

// A canvas stored row by row from the top, one 0xRRGGBBAA value per pixel. The caller must size
// pixels to width * height before the first put; main does this with assign.
struct Picture {
    int width, height;
    std::vector<std::uint32_t> pixels;
    // Drops pixels outside the canvas and fully transparent ones, so whatever was drawn before
    // shows through. Anything with a nonzero alpha replaces the old pixel outright; nothing is
    // blended. The check is against the whole picture, not one tile, so callers must keep their
    // drawing within its tile.
    void put(int x, int y, std::uint32_t rgba) {
        if (x < 0 || y < 0 || x >= width || y >= height || (rgba & 0xff) == 0) return;
        pixels[static_cast<std::size_t>(y) * width + x] = rgba;
    }
    void fill(int x0, int y0, int w, int h, std::uint32_t rgba) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) put(x, y, rgba);
    }
};

// Shrunk by a whole factor to fit the tile, centred.
void drawFrame(Picture& pic, int x0, int y0, const leap::sdl::SpriteFrame& frame) {
    // Rounds the longer side up to whole tiles, so the result always fits. With a tile size of 16,
    // a 20x32 frame gives (32 + 15) / 16 = 2 and is drawn 10x16, while a 12x12 frame gives 1 and
    // keeps its size.
    const int factor =
        std::max(1, (std::max(frame.width, frame.height) + kTiledTileSize - 1) / kTiledTileSize);
    const int w = frame.width / factor;
    const int h = frame.height / factor;
    const int ox = x0 + (kTiledTileSize - w) / 2;
    const int oy = y0 + (kTiledTileSize - h) / 2;
    // Takes the top left pixel of each factor x factor block instead of averaging, which keeps the
    // sprite's own colours. As w and h were rounded down, x * factor and y * factor stay inside
    // the frame.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pic.put(ox + x, oy + y,
                    frame.pixels[static_cast<std::size_t>(y * factor) * frame.width + x * factor]);
}

// Draws the outline for the whole glyph first and the ink second. In a single pass, the outline of
// a later pixel would cover ink already laid beside it. The outline reaches one pixel beyond the
// glyph on every side, so callers leave that much room.
void drawGlyph(Picture& pic, int x0, int y0, const leap::sdl::SpriteFrame& glyph, std::uint32_t ink) {
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            if (glyph.pixels[static_cast<std::size_t>(y) * glyph.width + x] & 0xff) {
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (dx || dy) pic.put(x0 + x + dx, y0 + y + dy, 0x101018ff);
            }
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            if (glyph.pixels[static_cast<std::size_t>(y) * glyph.width + x] & 0xff)
                pic.put(x0 + x, y0 + y, ink);
}

// Looks up a "sheet:frame" reference; without a frame part it takes the sheet's first frame.
// Returns null for a sheet that isn't loaded or a frame it doesn't have. The pointer leads into
// sheets, so it lasts only as long as that map's entry.
const leap::sdl::SpriteFrame* frameOf(const std::map<std::string, leap::sdl::SpriteSheet>& sheets,
                                      const std::string& reference) {
    const auto ref = leap::sdl::SpriteText::splitReference(reference);
    const auto sheet = sheets.find(std::string(ref.sheet));
    if (sheet == sheets.end()) return nullptr;
    const int index = ref.frame.empty() ? 0 : sheet->second.findFrame(ref.frame);
    return index < 0 ? nullptr : &sheet->second.frames[static_cast<std::size_t>(index)];
}

bool writeJson(const fs::path& file, const leap::Json& json) {
    std::string why;
    if (leap::TextFile::write(file, json.dump(2) + "\n", why)) return true;
    std::cerr << "leapling-tiled-assets: cannot write " << file.string() << " (" << why << ")\n";
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path assets = LEAP_ASSET_DIR;
    // Only the output moves with the argument; sprites and game content still come from assets.
    const fs::path outDir = argc > 1 ? fs::path(argv[1]) : assets / "tiled";
    std::error_code ec;
    fs::create_directories(outDir, ec);

    const GameContent content(assets);
    const std::map<char, std::string> legend = content.catalog.legend();
    // The && stops at the first file that fails, but the picture is still attempted; ok carries
    // the failure to the exit code.
    bool ok = writeJson(outDir / kTiledTileset, tiledTileset(legend)) &&
              writeJson(outDir / kTiledObjectTypes, tiledObjectTypes(content.catalog)) &&
              writeJson(outDir / kTiledProject, tiledProject());

    std::map<std::string, leap::sdl::SpriteSheet> sheets;
    std::vector<std::string> names{"font"};
    for (const auto& [meaning, art] : kArt)
        names.emplace_back(leap::sdl::SpriteText::splitReference(art).sheet);
    // Several meanings share a sheet, so a name can come up more than once; emplace keeps the
    // first copy.
    for (const std::string& name : names) {
        auto loaded = leap::sdl::SpriteText::load(assets / "sprites" / (name + ".txt"));
        if (!loaded.sheet) {
            std::cerr << loaded.error << '\n';
            return 1;
        }
        sheets.emplace(name, std::move(*loaded.sheet));
    }

    // '!' to '~' is 94 characters, the printable ASCII range without the space. Rows are rounded
    // up: 16 columns would need (94 + 15) / 16 = 6.
    const int count = '~' - '!' + 1;
    const int rows = (count + kTiledTilesetColumns - 1) / kTiledTilesetColumns;
    Picture pic{kTiledTilesetColumns * kTiledTileSize, rows * kTiledTileSize, {}};
    // Zero has no alpha, so pixels nobody draws stay transparent.
    pic.pixels.assign(static_cast<std::size_t>(pic.width) * pic.height, 0);
    for (int i = 0; i < count; ++i) {
        const char c = static_cast<char>('!' + i);
        const int x0 = (i % kTiledTilesetColumns) * kTiledTileSize;
        const int y0 = (i / kTiledTilesetColumns) * kTiledTileSize;
        const auto meaning = legend.find(c);
        // kArt.end() covers both a character the legend lacks and a meaning without art. Past the
        // art check below, meaning is therefore known to be valid.
        const auto art = meaning == legend.end() ? kArt.end() : kArt.find(meaning->second);
        const leap::sdl::SpriteFrame* glyph = frameOf(sheets, "font:" + std::string(1, c));
        if (art != kArt.end()) {
            if (const auto* frame = frameOf(sheets, art->second)) drawFrame(pic, x0, y0, *frame);
            // Boxes look alike: the character tells them apart.
            if (glyph && !isSolidTileKind(meaning->second))
                drawGlyph(pic, x0 + kTiledTileSize - glyph->width - 1, y0 + 1, *glyph, 0xffffffff);
        } else {
            // Characters a level's own legend may give a meaning: shown as themselves.
            pic.fill(x0 + 1, y0 + 1, kTiledTileSize - 2, kTiledTileSize - 2,
                     meaning == legend.end() ? 0x3c3c4cff : 0x6a3c8cff);
            if (glyph) drawGlyph(pic, x0 + (kTiledTileSize - glyph->width) / 2, y0 + 3, *glyph, 0xffffffff);
        }
    }
    // An empty string means the picture was written.
    const std::string error =
        leap::sdl::writePng(outDir / kTiledTilesetImage, pic.width, pic.height, pic.pixels);
    if (!error.empty()) {
        std::cerr << "leapling-tiled-assets: cannot write the tileset picture: " << error << '\n';
        return 1;
    }
    return ok ? 0 : 1;
}
