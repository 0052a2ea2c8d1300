/*
 * Follows sprites from text to use: text is parsed into a sheet of equally sized frames, files are
 * loaded through the same result type of sheet or error, sheets are packed into an atlas, and one
 * sheet serves as the pixel font. Made-up texts check the exact results and messages, while the
 * shipped files check that the real art keeps the rules the game draws by. A failed parse gives no
 * sheet and an error that starts with the file. The atlas tests need a renderer, which has to be
 * made before the atlas and destroyed after it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/sdl/PixelFont.h"
#include "platform/sdl/SpriteAtlas.h"
#include "platform/sdl/SpriteText.h"

using leap::sdl::PixelFont;
using leap::sdl::SpriteAtlas;
using leap::sdl::SpriteSheet;
using leap::sdl::SpriteText;

namespace {

const std::filesystem::path kSprites = std::filesystem::path(LEAP_ASSET_DIR) / "sprites";

// A failure is recorded but does not stop the test: the caller gets an empty sheet, so it must
// check the frame count before it indexes any frame.
SpriteSheet parseOk(std::string_view text) {
    auto r = SpriteText::parse(text, "good.txt", "good");
    EXPECT_TRUE(r.sheet) << r.error;
    return r.sheet ? *r.sheet : SpriteSheet{};
}

// Takes the name without ".txt". As in parseOk, a file that does not load comes back as a sheet
// with no frames.
SpriteSheet loadAsset(const std::string& name) {
    auto r = SpriteText::load(kSprites / (name + ".txt"));
    EXPECT_TRUE(r.sheet) << r.error;
    return r.sheet ? *r.sheet : SpriteSheet{};
}

}  // namespace

TEST(SdlSpriteText, ReadsPaletteFramesAndSlice) {
    // Pixels are stored row by row from the top, so the row "r.h" fills indexes 0 to 2. Six hex
    // digits give RGB and eight give RGBA with alpha in the lowest byte. A blank line may stand
    // between frames.
    SpriteSheet s = parseOk(
        "// two frames\n"
        "palette\n"
        "r ff0000\n"
        "h 00ff0080\n"
        "slice 1 0 1 0\n"
        "frame\n"
        "r.h\n"
        "hr.\n"
        "\n"
        "frame walk\n"
        "...\n"
        "rrr\n");
    ASSERT_EQ(s.frames.size(), 2u);
    EXPECT_EQ(s.frameWidth, 3);
    EXPECT_EQ(s.frameHeight, 2);
    EXPECT_EQ(s.frames[0].pixels[0], 0xff0000ffu);  // RGB gets full alpha
    EXPECT_EQ(s.frames[0].pixels[1], 0u);           // '.' is transparent
    EXPECT_EQ(s.frames[0].pixels[2], 0x00ff0080u);
    ASSERT_TRUE(s.slice);
    EXPECT_EQ(s.slice->left, 1);
    // An empty name means the first frame. A frame can be found by its number even when it has a
    // name, so "walk" and "1" are the same frame; "2" is past the end and gives -1.
    EXPECT_EQ(s.findFrame(""), 0);
    EXPECT_EQ(s.findFrame("0"), 0);
    EXPECT_EQ(s.findFrame("walk"), 1);
    EXPECT_EQ(s.findFrame("1"), 1);
    EXPECT_EQ(s.findFrame("2"), -1);
    EXPECT_EQ(s.findFrame("run"), -1);
}

TEST(SdlSpriteText, SplitsReferencesIntoSheetAndFrame) {
    auto a = SpriteText::splitReference("tiles_green_overworld_ground:13");
    EXPECT_EQ(a.sheet, "tiles_green_overworld_ground");
    EXPECT_EQ(a.frame, "13");
    // Without a colon the frame part is empty, which findFrame takes as frame 0, so a plain sheet
    // name shows its first frame.
    auto b = SpriteText::splitReference("ui_panel");
    EXPECT_EQ(b.sheet, "ui_panel");
    EXPECT_EQ(b.frame, "");
}

// A frame of `rows` rows of `width` pixels, after a palette and a frame line (lines 1-3).
std::string frameOf(std::size_t width, std::size_t rows) {
    std::string text = "palette\na 112233\nframe\n";
    for (std::size_t r = 0; r < rows; ++r) text += std::string(width, 'a') + "\n";
    return text;
}

std::string framesOf(int count) {
    std::string text = "palette\na 112233\n";
    for (int i = 0; i < count; ++i) text += "frame\na\n";
    return text;
}

TEST(SdlSpriteText, DamagedFilesNameTheFileAndLine) {
    // `line` counts from 1. A null `says` marks a text that must parse, and its `line` is not
    // looked at.
    struct Case {
        const char* what;
        std::string text;
        int line;
        const char* says;
    };
    const std::string longLine(100000, 'z');
    const Case cases[] = {
        {"unknown palette char", "palette\na 112233\nframe\naa\naz\n", 5, "unknown palette character 'z'"},
        {"ragged rows", "palette\na 112233\nframe\naaa\naa\n", 5, "row is 2 wide"},
        {"frames of different size", "palette\na 112233\nframe\naa\naa\nframe b\naaa\naaa\n", 6,
         "frame 'b' is 3x2"},
        {"bad hex", "palette\na 11zz33\nframe\na\n", 2, "bad colour '11zz33'"},
        {"short hex", "palette\na 1122\nframe\na\n", 2, "bad colour"},
        {"a good file (control)", "palette\na 112233\nframe\na\n", 0, nullptr},
        {"pixels outside a frame", "aaa\n", 1, "expected 'palette'"},
        {"duplicate palette char", "palette\na 112233\na 445566\nframe\na\n", 3, "defined twice"},
        {"empty frame", "palette\na 112233\nframe x\nframe y\na\n", 3, "frame 'x' has no rows"},
        {"no frames", "palette\na 112233\n", 2, "no frames"},
        // Frames an atlas page cannot hold: once written past the page, or a page of 131072².
        {"a frame wider than a page", frameOf(1100000, 1), 4,
         "row is 1100000 pixels wide; a frame is at most 1022 (an atlas page)"},
        {"a frame as wide as a page allows", frameOf(1022, 1), 0, nullptr},
        {"a frame taller than a page", frameOf(1, 70000), 1026,
         "frame '0' is taller than 1022 rows (an atlas page)"},
        {"too many frames", framesOf(1025), 2051, "more than 1024 frames"},
        {"a long line is quoted short", longLine, 1, "found 'zzzzzzzzzz"},
    };
    for (const Case& c : cases) {
        auto r = SpriteText::parse(c.text, "bad.txt", "bad");
        // The control cases must leave the loop here, because the search below needs a text that
        // is not null.
        if (!c.says) {
            EXPECT_TRUE(r.sheet) << c.what << ": " << r.error;
            continue;
        }
        EXPECT_FALSE(r.sheet) << c.what;
        EXPECT_EQ(r.error.rfind("bad.txt:" + std::to_string(c.line) + ": ", 0), 0u)
            << c.what << ": " << r.error;
        EXPECT_NE(r.error.find(c.says), std::string::npos) << c.what << ": " << r.error;
        EXPECT_LT(r.error.size(), 200u) << c.what;
    }
}

// Only regular files are read: a pipe nobody writes to would block the start for ever.
class SdlSpriteFiles : public ::testing::Test {
protected:
    // The process id in the name keeps test programs running side by side out of each other's
    // folder. Anything left under that name is removed first, since mkfifo fails when the file
    // already exists.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("leap-sprites-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
        ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
        // Creates an empty file, because resize_file needs one to exist. It is then grown to one
        // byte over the limit without writing four megabytes of data.
        std::ofstream(dir / "big.txt");
        std::filesystem::resize_file(dir / "big.txt", SpriteText::kMaxFileBytes + 1);
    }
    // GoogleTest calls this even after a failed ASSERT, so the pipes and the large file do not
    // stay behind.
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(SdlSpriteFiles, FilesThatCannotBeReadSaySo) {
    // Compared as whole messages. /dev/zero has no end, so its kind must be found out before
    // anything tries to read it to the end.
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {"/dev/zero", "cannot be read (a device)"},
        {kSprites, "cannot be read (a folder)"},
        {dir / "pipe.txt", "cannot be read (a named pipe)"},
        {dir / "big.txt", "is larger than 4194304 bytes; not read"},
    };
    for (const auto& [path, says] : cases)
        EXPECT_EQ(SpriteText::load(path).error, path.string() + ": " + says);
}

TEST_F(SdlSpriteFiles, APipeInTheSpriteFolderIsReportedAndLeftOut) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA8888);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    // Leaves the two pipes as the only bad files in the folder, beside the good sheet written
    // next.
    std::filesystem::remove(dir / "big.txt");
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // atlas loads the folder.
    std::ofstream(dir / "dot.txt") << "palette\na 112233\nframe\na\n";
    leap::Log log;
    leap::LogCapture capture;
    log.setSink(capture.sink());
    {
        // The inner block ends the atlas's life before the renderer it was loaded with is
        // destroyed; the renderer in turn goes before the surface it draws on.
        SpriteAtlas atlas;
        atlas.load(renderer, dir, log);
        EXPECT_TRUE(capture.contains((dir / "pipe.txt").string() + ": cannot be read (a named pipe)"));
        EXPECT_TRUE(capture.contains((dir / "pipe.png").string() + ": cannot be read (a named pipe)"));
        EXPECT_TRUE(atlas.resolve("dot").frame);
        EXPECT_FALSE(atlas.resolve("pipe").frame);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// A sheet made some other way (a PNG) is held to the same size: reported, left out, and the rest
// still packs.
TEST(SdlSpriteAtlas, ASheetLargerThanAPageIsLeftOutAndReported) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA8888);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    // Builds a sheet of one opaque black frame directly, passing by the parser and its own size
    // limits, so the atlas's check is the one under test. The cast makes the product a size_t.
    auto sheetOf = [](const char* name, int w, int h) {
        SpriteSheet sheet;
        sheet.name = name;
        sheet.frameWidth = w;
        sheet.frameHeight = h;
        sheet.frames.push_back(
            {"0", w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0xffu)});
        return sheet;
    };
    leap::Log log;
    leap::LogCapture capture;
    log.setSink(capture.sink());
    {
        SpriteAtlas atlas;
        // The bad sheet comes first, so the two after it show that packing goes on. 1022x1022 is
        // exactly the largest frame allowed.
        atlas.loadSheets(renderer,
                         {sheetOf("wide", 2000, 1), sheetOf("big", 1022, 1022), sheetOf("dot", 1, 1)}, log);
        EXPECT_EQ(atlas.sheetCount(), 2u);
        EXPECT_TRUE(capture.contains("sprite 'wide': a frame of 2000x1 is larger than an atlas page allows"));
        EXPECT_TRUE(atlas.resolve("big").frame);
        EXPECT_TRUE(atlas.resolve("dot").frame);
        EXPECT_FALSE(atlas.resolve("wide").frame);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

TEST(SdlSpriteText, MissingFileIsAnErrorNamingIt) {
    auto r = SpriteText::load(kSprites / "no_such_sprite.txt");
    EXPECT_FALSE(r.sheet);
    EXPECT_NE(r.error.find("no_such_sprite.txt"), std::string::npos);
}

TEST(SdlSpriteText, EveryShippedSpriteParses) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kSprites)) {
        if (entry.path().extension() != ".txt") continue;
        auto r = SpriteText::load(entry.path());
        EXPECT_TRUE(r.sheet) << r.error;
        ++count;
    }
    // Without this an empty folder would pass, as the loop would have checked nothing.
    EXPECT_GT(count, 0);
}

TEST(SdlSpriteText, GroundTilesJoinOnEverySolidSide) {
    std::vector<std::string> grounds;
    for (const char* world : {"green", "ice", "desert"})
        for (const char* theme : {"overworld", "underground", "castle", "water"})
            grounds.push_back(std::string("tiles_") + world + "_" + theme + "_ground");
    for (const std::string& name : grounds) {
        SpriteSheet s = loadAsset(name);
        // Must stop the test on failure: with fewer frames findFrame could return -1, which the
        // cast below would turn into a huge index.
        ASSERT_EQ(s.frames.size(), 16u) << name;
        ASSERT_EQ(s.frameWidth, 16);
        ASSERT_EQ(s.frameHeight, 16);
        // The frame number is a set of bits for the solid sides: 1 top, 2 right, 4 bottom, 8 left.
        // Frame 5 is 1 + 4, so its top and bottom rows must be fully opaque, while nothing is
        // asked of its open sides.
        for (int mask = 0; mask < 16; ++mask) {
            const auto& px = s.frames[static_cast<std::size_t>(s.findFrame(std::to_string(mask)))].pixels;
            auto opaque = [&](int x, int y) {
                return (px[static_cast<std::size_t>(y * 16 + x)] & 0xffu) == 0xffu;
            };
            // A solid neighbour means the whole shared edge is covered: no holes at seams.
            for (int i = 0; i < 16; ++i) {
                if (mask & 1) {
                    EXPECT_TRUE(opaque(i, 0)) << name << " mask " << mask;
                }
                if (mask & 2) {
                    EXPECT_TRUE(opaque(15, i)) << name << " mask " << mask;
                }
                if (mask & 4) {
                    EXPECT_TRUE(opaque(i, 15)) << name << " mask " << mask;
                }
                if (mask & 8) {
                    EXPECT_TRUE(opaque(0, i)) << name << " mask " << mask;
                }
            }
        }
    }
    for (const char* name : {"tiles_green_overworld_stone", "tiles_green_underground_stone", "ui_button_left",
                             "ui_button_right", "ui_button_jump", "ui_button_shoot", "ui_button_pause",
                             "ui_coin_icon", "ui_clock_icon", "ui_panel"})
        EXPECT_FALSE(loadAsset(name).frames.empty()) << name;
    EXPECT_TRUE(loadAsset("ui_panel").slice);
}

TEST(SdlPixelFont, HasEveryCharacterTheUiNeeds) {
    SpriteSheet sheet = loadAsset("font");
    PixelFont font(sheet);
    ASSERT_TRUE(font.valid());
    const std::string needed = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz:.,!?-+x/'()%";
    for (char c : needed) {
        // A glyph that is not null proves little, as unknown characters get the one for '?'. The
        // frame's name shows that the character has a picture of its own; `frame` is an index into
        // the sheet the font was built from.
        const PixelFont::Glyph* g = font.glyph(c);
        ASSERT_NE(g, nullptr) << c;
        EXPECT_EQ(sheet.frames[static_cast<std::size_t>(g->frame)].name, std::string(1, c)) << c;
    }
}

TEST(SdlPixelFont, DigitsKeepOneWidthAndLettersTheirOwn) {
    PixelFont font(loadAsset("font"));
    // Counters such as "000100" must not shift as their digits change.
    EXPECT_EQ(font.lineWidth("111111"), font.lineWidth("888888"));
    EXPECT_LT(font.lineWidth("i"), font.lineWidth("m"));
    EXPECT_EQ(font.lineWidths("ab\nabc").size(), 2u);
    // The line break places no glyph: it moves on to the next line and sets x back to 0.
    auto placed = font.layout("a\nb");
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1].line, 1);
    EXPECT_EQ(placed[1].x, 0);
    // Unknown characters stand in as '?', so missing text is visible rather than silent.
    EXPECT_EQ(font.glyph('@'), font.glyph('?'));
}
