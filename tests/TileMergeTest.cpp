/*
 * Runs mergeSolidTiles over a table of small maps and checks the result twice: against the exact
 * list of rectangles, order included, and by counting how often each cell is covered. The count
 * must be one for a solid cell and zero for the rest, whatever rectangles the table expects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/levels/TileMerge.h"

namespace {

// Two characters count as solid, so TwoTallFloor can show that they merge into one rectangle.
bool solid(char c) {
    return c == '#' || c == '=';
}

struct MergeCase {
    const char* name;
    std::vector<std::string> rows;  // top row first
    // Each is {col, row, w, h} with row 0 at the bottom: {0, 1, 1, 2} in LShape is column 0, one
    // wide, rows 1 and 2.
    std::vector<TileRect> expected;
};

class TileMergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(TileMergeTest, CoversEachSolidCellOnce) {
    const MergeCase& c = GetParam();
    const std::vector<TileRect> rects = mergeSolidTiles(c.rows, solid);
    EXPECT_EQ(rects, c.expected);

    const int height = static_cast<int>(c.rows.size());
    std::vector<std::vector<int>> covered(height);
    // Flips the bottom-up y into the top-first rows: with two rows, y 0 reads rows[1]. Each row
    // keeps its own length, as RaggedRows needs.
    for (int y = 0; y < height; ++y) covered[y].assign(c.rows[height - 1 - y].size(), 0);
    for (const TileRect& r : rects)
        for (int y = r.row; y < r.row + r.h; ++y)
            for (int x = r.col; x < r.col + r.w; ++x) {
                // Checked before the count is raised, because a rectangle reaching past the map
                // would write outside the vectors.
                ASSERT_LT(y, height);
                ASSERT_LT(x, static_cast<int>(covered[y].size()));
                ++covered[y][x];
            }
    for (int y = 0; y < height; ++y)
        for (std::size_t x = 0; x < covered[y].size(); ++x)
            EXPECT_EQ(covered[y][x], solid(c.rows[height - 1 - y][x]) ? 1 : 0)
                << "cell col " << x << " row " << y;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TileMergeTest,
    ::testing::Values(MergeCase{"Empty", {}, {}}, MergeCase{"NoSolid", {"....", "...."}, {}},
                      MergeCase{"FlatFloor", {"......", "######"}, {{0, 0, 6, 1}}},
                      MergeCase{"TwoTallFloor", {"....", "#=##", "####"}, {{0, 0, 4, 2}}},
                      MergeCase{"LShape", {"#...", "#...", "####"}, {{0, 0, 4, 1}, {0, 1, 1, 2}}},
                      MergeCase{"FloorWithGap", {"##..###"}, {{0, 0, 2, 1}, {4, 0, 3, 1}}},
                      MergeCase{"Pillars", {"#.#", "#.#"}, {{0, 0, 1, 2}, {2, 0, 1, 2}}},
                      MergeCase{"FloatingLedge", {".##.", "....", "####"}, {{0, 0, 4, 1}, {1, 2, 2, 1}}},
                      MergeCase{"Steps", {"..#", ".##", "###"}, {{0, 0, 3, 1}, {1, 1, 2, 1}, {2, 2, 1, 1}}},
                      MergeCase{"RaggedRows", {"##", "####"}, {{0, 0, 4, 1}, {0, 1, 2, 1}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
