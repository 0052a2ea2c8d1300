/*
 * Checks the difficulty curve of the levels: how it is computed from level files and a table of
 * ideas, how it is written into the README, and which steps between levels count as breaks. Two
 * tests run on the shipped levels and so fail when those change without the README table, or climb
 * unevenly. The others use small levels in a temporary folder, or curves built by hand from bands,
 * so that each expected number can be worked out from the test itself.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/levels/LevelCurve.h"
#include "core/GameManager.h"
#include "platform/TextFile.h"

namespace fs = std::filesystem;

namespace {

// Relies on LEAP_TEST_DIR having no slash at its end: with one, parent_path() would give the tests
// folder itself.
const fs::path kLevels = fs::path(LEAP_TEST_DIR).parent_path() / "assets" / "levels";

// The process id keeps test processes running side by side out of each other's folder. Two of
// these alive in one process would share it, and the first to go would delete it for both.
struct TempLevels {
    TempLevels() : dir(fs::temp_directory_path() / ("leapling-curve-" + std::to_string(::getpid()))) {
        // Clears what an earlier process with the same id may have left behind, since a stray
        // level or ideas file would change the result.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~TempLevels() { fs::remove_all(dir); }
    // Replaces a file of the same name. The stream is a temporary, so the file is closed and
    // complete when the call returns.
    void write(const std::string& name, const std::string& text) const { std::ofstream(dir / name) << text; }
    fs::path dir;
};

// A level 20 cells long: a walker on the ground, and what `objects` adds.
std::string level(int number, const std::string& objects) {
    // `objects` is pasted between the brackets, so it is a comma-separated run of JSON objects, or
    // empty for none. The g in the middle row is the walker.
    return R"({"format": 1, "number": )" + std::to_string(number) +
           R"(, "world": "green", "theme": "overworld", "timeLimit": 100, "music": 1, "isWater": false,
  "tiles": ["....................", "..g................F", "####################"],
  "player": {"x": 1.5, "y": 1.5}, "objects": [)" +
           objects + "]}";
}

}  // namespace

// The table in assets/levels/README.md is the one the levels and their ideas give today.
TEST(LevelCurve, TheShippedTableIsUpToDate) {
    const LevelCurve curve = levelCurve(kLevels, GameManager::levelCount, makeGameCatalog());
    ASSERT_TRUE(curve.error.empty()) << curve.error;
    ASSERT_EQ(curve.rows.size(), static_cast<std::size_t>(GameManager::levelCount));
    const leap::TextFileResult readme = leap::TextFile::read(kLevels / "README.md", 1 << 20);
    ASSERT_TRUE(readme.text) << readme.error;
    // Puts a fresh table into the README's own text and compares the whole with what was read, so
    // any difference lies in the table.
    const auto expected = withLevelCurveTable(*readme.text, levelCurveTable(curve));
    ASSERT_TRUE(expected) << "no curve markers in assets/levels/README.md";
    EXPECT_EQ(*readme.text, *expected) << "the curve is stale: run build/dev/leapling-level-curve";
}

// Enemies and hazards per 100 cells of length, targets too, bands of 3; a kind is new once.
TEST(LevelCurve, CountsThreatsPerHundredCellsAndNamesEachNewKindOnce) {
    TempLevels t;
    t.write("ideas.txt", "# ideas\n1: one walker\n\n2:  walker, spikes and a hidden cannon \n");
    t.write("1.json", level(1, ""));
    // The walker, two spikes and the trigger's cannon make 4 threats; the bubble, the coin and the
    // trigger itself do not count. Over 20 cells that is 20 per hundred, and 20 / 3 rounds down to
    // band 6. The trigger at x 30.5 does not lengthen the level. Monster was new in level 1, so
    // only Spike and Cannon are new here, Spike once although there are two.
    t.write("2.json", level(2, R"({"type": "Spike", "x": 5.5, "y": 1}, {"type": "Spike", "x": 7.5, "y": 1},
        {"type": "Bubble", "x": 9.5, "y": 1.5}, {"type": "CollectableCoin", "x": 3.5, "y": 1.5},
        {"type": "ObjectActivationTrigger", "x": 30.5, "y": 1, "target": {"type": "Cannon", "x": 12.5, "y": 1}})"));
    const LevelCurve curve = levelCurve(t.dir, 2, makeGameCatalog());
    ASSERT_TRUE(curve.error.empty()) << curve.error;
    ASSERT_EQ(curve.rows.size(), 2u);
    EXPECT_EQ(curve.rows[0].threats, 1);
    EXPECT_DOUBLE_EQ(curve.rows[0].density, 5.0);
    EXPECT_EQ(curve.rows[0].band, 1);
    EXPECT_EQ(curve.rows[0].newKinds, std::vector<std::string>{"Monster"});
    EXPECT_EQ(curve.rows[1].idea, "walker, spikes and a hidden cannon");
    EXPECT_EQ(curve.rows[1].threats, 4);
    EXPECT_DOUBLE_EQ(curve.rows[1].density, 20.0);
    EXPECT_EQ(curve.rows[1].band, 6);
    EXPECT_EQ(curve.rows[1].newKinds, (std::vector<std::string>{"Spike", "Cannon"}));
    const std::string table = levelCurveTable(curve);
    EXPECT_NE(table.find("| 2 | walker, spikes and a hidden cannon | Spike, Cannon | 20.0 | 6 |\n"),
              std::string::npos)
        << table;
}

// A number given twice is reported at its second line, and an idea of blanks alone counts as
// malformed. A | is refused because it separates the columns of the table.
TEST(LevelCurve, RefusesAMalformedIdeasTableNamingTheLine) {
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {"1: fine\nno colon here\n", "ideas.txt:2:"},
        {"x: not a number\n", "ideas.txt:1:"},
        {"0: before the first level\n", "ideas.txt:1:"},
        {"1: once\n1: twice\n", "ideas.txt:2:"},
        {"1:   \n", "ideas.txt:1:"},
        {"1: a | breaks the table\n", "ideas.txt:1:"},
        {"1x: trailing letters\n", "ideas.txt:1:"},
    };
    TempLevels t;
    for (const auto& c : cases) {
        t.write("ideas.txt", c.text);
        std::string error;
        EXPECT_FALSE(readLevelIdeas(t.dir / "ideas.txt", error)) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << c.text << " -> " << error;
    }
    // A level without an idea is named too.
    t.write("ideas.txt", "2: only the second\n");
    // The ideas file is well formed this time, so the error has to come from matching it with the
    // levels.
    t.write("1.json", level(1, ""));
    const LevelCurve curve = levelCurve(t.dir, 1, makeGameCatalog());
    EXPECT_TRUE(curve.rows.empty());
    EXPECT_NE(curve.error.find("1.json: no idea"), std::string::npos) << curve.error;
}

namespace {

// A curve of rows by band alone; `kinds` gives the new kinds of a row by its index.
LevelCurve curveOf(const std::vector<int>& bands, std::map<std::size_t, std::vector<std::string>> kinds = {},
                   std::size_t boss = 0) {
    // `kinds` counts rows from 0 but `boss` is a level number from 1, with 0 for no boss. So boss
    // 3 marks the row at index 2, while kinds under key 1 belong to level 2.
    LevelCurve curve;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        LevelCurveRow row;
        row.level = static_cast<int>(i + 1);
        row.band = bands[i];
        // Indexing the map adds an empty list for a row that has no entry, which works because
        // `kinds` is a copy.
        row.newKinds = kinds[i];
        row.boss = boss != 0 && i + 1 == boss;
        curve.rows.push_back(row);
    }
    return curve;
}

}  // namespace

// Each rule of a smooth curve, broken once and kept once.
TEST(LevelCurve, NamesEveryBreakOfASmoothCurve) {
    // Staying on a band is not a break in itself: the first row repeats band 2 and passes, while a
    // repeated 4 does not. In the last row CoinBox and StarBox arrive together with Monster and
    // still do not count as several new kinds at once.
    const struct {
        const char* what;
        LevelCurve curve;
        const char* expected;  // the one break, or none
    } cases[] = {
        {"a gentle rise", curveOf({0, 1, 2, 2, 3, 2}), nullptr},
        {"a jump of two bands", curveOf({1, 3, 2}), "levels 1 and 2 (bands 1, 3): more than one band apart"},
        {"a fall of two bands", curveOf({3, 1}), "levels 1 and 2 (bands 3, 1): more than one band apart"},
        {"a peak held", curveOf({3, 4, 4}), "levels 2 and 3 (bands 4, 4): no breather after a level in the top bands"},
        {"a peak and a breather", curveOf({3, 4, 3}), nullptr},
        {"the boss as hard as the level before", curveOf({1, 2, 2}, {}, 3),
         "levels 2 and 3 (bands 2, 2): no breather before the boss"},
        {"a breather before the boss", curveOf({2, 1, 2}, {}, 3), nullptr},
        {"two new kinds", curveOf({1, 1}, {{1, {"Snail", "Wasp"}}}), "level 2 brings 2 new kinds at once"},
        {"the blocks and boxes with the first walker", curveOf({1}, {{0, {"CoinBox", "StarBox", "Monster"}}}),
         nullptr},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> breaks = levelCurveBreaks(c.curve);
        if (!c.expected) {
            // The streamed text is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(breaks.empty()) << c.what << ": " << breaks.front();
        } else {
            // Exactly one break is required, so a row also fails when a second rule objects to its
            // curve. Stopping here on a wrong count also protects front() below.
            ASSERT_EQ(breaks.size(), 1u) << c.what;
            EXPECT_EQ(breaks.front(), c.expected) << c.what;
        }
    }
}

// The shipped sixty climb smoothly, with breathers before the bosses.
TEST(LevelCurve, TheShippedCurveIsSmooth) {
    const LevelCurve curve = levelCurve(kLevels, GameManager::levelCount, makeGameCatalog());
    // Checked first because a failed curve can come back without rows, as it does for a missing
    // idea, and would then say nothing about the levels.
    ASSERT_TRUE(curve.error.empty()) << curve.error;
    std::string all;
    // Joins the breaks into one text so that a failure shows them all at once.
    for (const std::string& line : levelCurveBreaks(curve)) all += line + "\n";
    EXPECT_EQ(all, "");
}
