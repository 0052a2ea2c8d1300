/*
 * Checks the game's colours against the palette file: those of the sprite files, the README table
 * and the sky tones from skyOf(). palette() turns the file into a map from lower-case hex to name,
 * and the other checks look colours up in it, so hex digits must be lowered before any comparison.
 * looseColours() reads one sprite file and returns what the palette lacks. The last two tests also
 * compare the worlds with one another, so that they do not share a look.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/prefabs/BackgroundPrefab.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSprites = fs::path(LEAP_ASSET_DIR) / "sprites";

// A file that cannot be opened reads as an empty string, not as an error. That is why callers
// check that the palette is not empty or that the README markers were found.
std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char may hold.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// RRGGBB -> name, from palette.colours.
std::map<std::string, std::string> palette() {
    std::map<std::string, std::string> colours;
    std::istringstream in(readAll(kSprites / "palette.colours"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.starts_with("//")) continue;
        std::istringstream words(line);
        std::string name, hex, material;
        words >> name >> hex >> material;
        // Keyed by colour, so if two lines give the same hex the later name wins.
        colours[lower(hex)] = name;
    }
    return colours;
}

// Each "FILE: CHAR RRGGBB" of a sprite file's palette section whose colour (alpha aside) is
// not in the palette.
std::vector<std::string> looseColours(const fs::path& file, const std::map<std::string, std::string>& colours) {
    std::vector<std::string> loose;
    std::istringstream in(readAll(file));
    std::string line;
    // Colour lines count only between a "palette" line and the next "frame" line. Without this,
    // pixel rows could be taken for colours.
    bool inPalette = false;
    while (std::getline(in, line)) {
        if (line == "palette") {
            inPalette = true;
        } else if (line.starts_with("frame")) {
            inPalette = false;
        } else if (inPalette && line.size() >= 8 && line[1] == ' ') {
            // A colour line has a character, a space and at least six hex digits. For "b 123456cc"
            // the lookup uses 123456 and ignores the alpha cc, while the report keeps all eight
            // digits. A line such as "slice 1 1 1 1" is passed over because its second character
            // is not a space.
            if (!colours.contains(lower(line.substr(2, 6))))
                loose.push_back(file.filename().string() + ": " + line.substr(0, 1) + " " + line.substr(2));
        }
    }
    return loose;
}

}  // namespace

TEST(SpritePalette, LooseColoursAreNamedByFileCharacterAndColour) {
    const fs::path dir = fs::temp_directory_path() / "leap_palette_test";
    fs::create_directories(dir);
    std::ofstream(dir / "mixed.txt") << "// one loose colour\npalette\na 1b1726\nb 123456cc\nc ffffff80\nslice 1 1 1 1\n"
                                        "frame 0\nabc\n";
    // Character c passes although it carries alpha 80, since ffffff is in the palette; b alone is
    // loose.
    EXPECT_EQ(looseColours(dir / "mixed.txt", palette()), std::vector<std::string>{"mixed.txt: b 123456cc"});
    fs::remove_all(dir);
}

TEST(SpritePalette, EverySpriteKeepsToThePalette) {
    const auto colours = palette();
    // Guards against an unreadable palette, which would otherwise show up as a long list of loose
    // colours.
    ASSERT_FALSE(colours.empty());
    std::vector<std::string> loose;
    for (const auto& entry : fs::directory_iterator(kSprites))
        if (entry.path().extension() == ".txt")
            for (auto& l : looseColours(entry.path(), colours)) loose.push_back(l);
    // Directory order is unspecified, so sorting keeps the report the same from run to run.
    std::sort(loose.begin(), loose.end());
    std::string report;
    for (const auto& l : loose) report += "\n  " + l;
    EXPECT_TRUE(loose.empty()) << "colours outside assets/sprites/palette.colours:" << report;
}

TEST(SpritePalette, TheReadmeTableListsThePaletteFile) {
    const std::string readme = readAll(kSprites / "README.md");
    const auto start = readme.find("<!-- palette:");
    const auto end = readme.find("<!-- end of palette -->");
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const std::string table = readme.substr(start, end - start);
    std::set<std::string> listed;
    // Matches a table entry of six hex digits in backquotes, a space and a name in lower-case
    // letters and underscores.
    const std::regex entry("`([0-9a-fA-F]{6})` ([a-z_]+)");
    for (auto it = std::sregex_iterator(table.begin(), table.end(), entry); it != std::sregex_iterator(); ++it)
        listed.insert(lower((*it)[1]) + " " + (*it)[2].str());
    std::set<std::string> expected;
    // Built in the same "hex name" form as the listed entries. Comparing sets ignores the order of
    // rows but fails on a missing, extra or renamed colour.
    for (const auto& [hex, name] : palette()) expected.insert(hex + " " + name);
    EXPECT_EQ(listed, expected) << "run tools/art/sprites.py to write the table again";
}

TEST(SpritePalette, EachSkyIsAPaletteToneAndEachWorldHasItsOwn) {
    const auto colours = palette();
    const auto hex = [](std::uint32_t c) {
        char s[8];
        // The padding keeps leading zeros, so 0x00ff10 becomes "00ff10" like the palette keys. Six
        // digits and the terminator fit in the 8 bytes.
        std::snprintf(s, sizeof s, "%06x", c);
        return std::string(s);
    };
    for (const char* theme : {"overworld", "underground", "castle", "water"}) {
        std::set<std::uint32_t> skies;
        for (const char* world : {"green", "ice", "desert"}) {
            const std::uint32_t sky = skyOf(world, theme);
            EXPECT_TRUE(colours.contains(hex(sky))) << world << " " << theme << " sky " << hex(sky);
            skies.insert(sky);
        }
        // Underground and water skies may be shared between worlds; they need only be palette
        // tones.
        if (std::string(theme) == "overworld" || std::string(theme) == "castle") {
            EXPECT_EQ(skies.size(), 3u) << theme << ": every world its own";
        }
    }
}

TEST(SpritePalette, EachWorldHasItsOwnCloudsAndCastleWall) {
    for (const char* part : {"overworld_clouds", "overworld_far", "castle_near", "castle_far"}) {
        std::set<std::string> looks;
        for (const char* world : {"green", "ice", "desert"})
            looks.insert(readAll(kSprites / ("bg_" + std::string(world) + "_" + part + ".txt")));
        EXPECT_EQ(looks.size(), 3u) << part << " is shared between worlds";
    }
}
