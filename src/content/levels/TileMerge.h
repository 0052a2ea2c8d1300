#pragma once

#include <functional>
#include <string>
#include <vector>

// A block of solid cells in grid coordinates: row 0 is the bottom row (y), col 0 the left.
struct TileRect {
    int col = 0;
    int row = 0;
    int w = 0;
    int h = 0;
    bool operator==(const TileRect&) const = default;
};

// Covers every solid cell exactly once with few rectangles, so bodies slide over tile seams:
// maximal horizontal runs per row, then runs stacked with the same columns are joined.
// Sorted by row, then column. Rows may differ in length; missing cells are empty.
std::vector<TileRect> mergeSolidTiles(const std::vector<std::string>& rowsTopFirst,
                                      const std::function<bool(char)>& isSolid);
