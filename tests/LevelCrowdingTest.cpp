/*
 * Checks that parsing refuses a level with too many placed objects in one cell or in four by four
 * cells, and that the message names the place and the count. Each row supplies tiles and objects,
 * the shared test body wraps them in an otherwise fixed level, and a small catalog provides the
 * types and the tile letter that the rows use.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/levels/LevelFile.h"
#include "content/prefabs/PrefabCatalog.h"

using leap::Json;

namespace {

// TestHider is the one with a function over two objects, and the one the rows give a target. The
// letter t lets a tile row place a TestThing.
PrefabCatalog crowdCatalog() {
    PrefabCatalog catalog;
    catalog.add({"TestThing", {}, {}, {}, {}});
    catalog.add({"TestHider", {}, {}, [](leap::GameObject&, leap::GameObject&) {}, {}});
    catalog.setLegend('t', "TestThing");
    return catalog;
}

Json thing(double x, double y) {
    return {{"type", "TestThing"}, {"x", x}, {"y", y}};
}

// `n` things in the cell x 4..5, y 2..3.
Json pile(int n) {
    Json list = Json::array();
    for (int i = 0; i < n; ++i) list.push_back(thing(4.5, 2.5));
    return list;
}

// `n` things spread over the 4 x 4 cells x 2..6, y 1..5, at most 3 on a cell.
Json spread(int n) {
    Json list = Json::array();
    // Fills sixteen cells in turn, so 33 things put two on each cell and a third on the first.
    // Every cell stays under its own limit of 8, which leaves the square's limit of 32 as the one
    // being tested.
    for (int i = 0; i < n; ++i) list.push_back(thing(2.25 + i % 4, 1.75 + (i / 4) % 4));
    return list;
}

struct CrowdCase {
    const char* name;
    std::vector<std::string> tiles;
    Json objects;
    const char* says;  // empty: the level loads
};

class LevelCrowding : public ::testing::TestWithParam<CrowdCase> {};

TEST_P(LevelCrowding, OneCellAndOneSquareHoldOnlySoMany) {
    const CrowdCase& c = GetParam();
    Json level = {{"format", 1},          {"number", 1},
                  {"world", "green"},     {"theme", "overworld"},
                  {"timeLimit", 300},     {"music", 1},
                  {"isWater", false},     {"tiles", c.tiles},
                  {"objects", c.objects}, {"player", {{"x", 0.5}, {"y", 1.5}}}};
    // The file name passed here heads the expected message in ACellPastItsLimit.
    const LevelLoadResult result = parseLevel(level.dump(), "crowd.json", crowdCatalog());
    std::string text;
    for (const auto& p : result.problems) text += formatProblem(p) + "\n";
    if (!*c.says) {
        EXPECT_TRUE(result.level) << text;
        return;
    }
    EXPECT_FALSE(result.level);
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
}

// Rows run from the top down, so the ground is the cells at y 0..1.
const std::vector<std::string> kOpen = {"........", "........", "........",
                                        "........", "........", "########"};

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelCrowding,
    ::testing::Values(
        CrowdCase{"ACellAtItsLimit", kOpen, pile(8), ""},
        CrowdCase{"ACellPastItsLimit", kOpen, pile(9),
                  "crowd.json: objects: 9 placed objects in the cell x 4..5, y 2..3 (at most 8 in one cell)"},
        CrowdCase{"TheFullestCellIsNamedAndTheRestCounted", kOpen,
                  [] {
                      // The cell x 4..5, y 2..3 holds 10 and the cell x 0..1, y 4..5 holds 9. Both
                      // exceed 8, so the message names the first and counts 2.
                      Json list = pile(10);
                      for (int i = 0; i < 9; ++i) list.push_back(thing(0.5, 4.5));
                      return list;
                  }(),
                  "10 placed objects in the cell x 4..5, y 2..3 (at most 8 in one cell; 2 cells hold more)"},
        // A hidden target stands on its own place and counts there.
        CrowdCase{"TargetsCount", kOpen,
                  [] {
                      // Four things, three hiders and three targets make 10. Without the targets
                      // the cell would hold 7, which is within the limit.
                      Json list = pile(4);
                      for (int i = 0; i < 3; ++i)
                          list.push_back(
                              {{"type", "TestHider"}, {"x", 4.5}, {"y", 2.5}, {"target", thing(4.5, 2.5)}});
                      return list;
                  }(),
                  "10 placed objects in the cell x 4..5, y 2..3"},
        // Tile objects and entries share their cells.
        CrowdCase{"TilesCount",
                  {"........", "........", "........", "....t...", "........", "########"},
                  pile(8),
                  "9 placed objects in the cell x 4..5, y 2..3"},
        CrowdCase{"ASquareAtItsLimit", kOpen, spread(32), ""},
        CrowdCase{"ASquarePastItsLimit", kOpen, spread(33),
                  "33 placed objects in the 4 x 4 cells x 2..6, y 1..5 (at most 32 in any 4 x 4 cells)"},
        // Any four by four cells, not only squares on a grid of their own.
        CrowdCase{"ASquareAcrossTwoOthers", kOpen,
                  [] {
                      // The 33 things share eight cells in columns 0 and 3, at most 5 on each, so
                      // only the square is over. The player stands in it too, at 0.5, 1.5, and is
                      // not counted.
                      Json list = Json::array();
                      for (int i = 0; i < 33; ++i)
                          list.push_back(thing(0.5 + (i % 2) * 3, 0.5 + (i / 2) % 4));
                      return list;
                  }(),
                  "33 placed objects in the 4 x 4 cells x 0..4, y 0..4"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
