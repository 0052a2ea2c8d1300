/*
 * Merges solid cells into rectangles by sweeping the grid from the bottom row up, keeping the
 * rectangles that touch the row just handled in a map by column range so the next row can extend
 * them.
 */
#include "content/levels/TileMerge.h"

#include <algorithm>
#include <map>
#include <utility>

std::vector<TileRect> mergeSolidTiles(const std::vector<std::string>& rowsTopFirst,
                                      const std::function<bool(char)>& isSolid) {
    std::vector<TileRect> done;
    // Rectangles that reached the previous row, by their column range.
    std::map<std::pair<int, int>, TileRect> open;
    const int height = static_cast<int>(rowsTopFirst.size());
    for (int y = 0; y < height; ++y) {
        const std::string& cells = rowsTopFirst[height - 1 - y];
        const int width = static_cast<int>(cells.size());
        std::map<std::pair<int, int>, TileRect> next;
        for (int c = 0; c < width;) {
            if (!isSolid(cells[c])) {
                ++c;
                continue;
            }
            const int start = c;
            while (c < width && isSolid(cells[c])) ++c;
            const std::pair<int, int> span{start, c - start};
            // Only a run with the same start and width extends a rectangle: two equal runs of 3
            // give one 3 x 2 block, while a run of 2 above one of 3 starts its own.
            if (auto below = open.find(span); below != open.end()) {
                TileRect grown = below->second;
                ++grown.h;
                next.emplace(span, grown);
                open.erase(below);
            } else {
                next.emplace(span, TileRect{start, y, c - start, 1});
            }
        }
        // Extended rectangles were erased above, so what is left here ended at the previous row
        // and is stored once.
        for (auto& entry : open) done.push_back(entry.second);
        open = std::move(next);
    }
    for (auto& entry : open) done.push_back(entry.second);
    std::sort(done.begin(), done.end(), [](const TileRect& a, const TileRect& b) {
        return std::pair(a.row, a.col) < std::pair(b.row, b.col);
    });
    return done;
}
