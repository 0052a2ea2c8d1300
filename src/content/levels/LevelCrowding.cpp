#include "content/levels/LevelCrowding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

namespace {

using Limits = LevelLimits;

struct Cell {
    int x = 0;
    int y = 0;
};

std::uint64_t keyOf(int x, int y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
}

Cell cellOf(std::uint64_t key) {
    return {static_cast<int>(static_cast<std::uint32_t>(key >> 32)),
            static_cast<int>(static_cast<std::uint32_t>(key))};
}

void count(const ObjectSpec& spec, std::unordered_map<std::uint64_t, int>& cells) {
    // Positions are checked finite and near the grid before this runs.
    cells[keyOf(static_cast<int>(std::floor(spec.x)), static_cast<int>(std::floor(spec.y)))]++;
    if (spec.target) count(*spec.target, cells);
}

// The fullest place, the lowest x then y among equals, and how many places hold more than `limit`.
struct Fullest {
    Cell at;
    int objects = 0;
    std::size_t over = 0;
};

Fullest fullest(const std::unordered_map<std::uint64_t, int>& places, int limit) {
    Fullest f;
    for (const auto& [key, n] : places) {
        if (n <= limit) continue;
        ++f.over;
        const Cell c = cellOf(key);
        if (n > f.objects || (n == f.objects && (c.x < f.at.x || (c.x == f.at.x && c.y < f.at.y))))
            f = {c, n, f.over};
    }
    return f;
}

std::string span(int from, int cells) {
    return std::to_string(from) + ".." + std::to_string(from + cells);
}

std::string others(std::size_t over, const char* what) {
    return over > 1 ? "; " + std::to_string(over) + " " + what + " hold more" : std::string();
}

}  // namespace

std::vector<LevelProblem> crowdingProblems(const LevelData& level, const std::string& file) {
    std::unordered_map<std::uint64_t, int> cells;
    cells.reserve(level.objects.size());
    for (const ObjectSpec& spec : level.objects) count(spec, cells);

    // Each square is named by its lowest cell; a cell counts in the squares that hold it, up to
    // what a cell may hold, so a square is named only for crowding a cell's problem does not
    // already explain.
    constexpr int kSide = Limits::kCrowdSide;
    std::unordered_map<std::uint64_t, int> squares;
    squares.reserve(cells.size() * kSide * kSide);
    for (const auto& [key, n] : cells) {
        const Cell c = cellOf(key);
        const int counted = std::min(n, Limits::kMaxObjectsPerCell);
        for (int dx = 0; dx < kSide; ++dx)
            for (int dy = 0; dy < kSide; ++dy) squares[keyOf(c.x - dx, c.y - dy)] += counted;
    }

    std::vector<LevelProblem> problems;
    if (const Fullest f = fullest(cells, Limits::kMaxObjectsPerCell); f.over > 0)
        problems.push_back({file, "objects",
                            std::to_string(f.objects) + " placed objects in the cell x " + span(f.at.x, 1) +
                                ", y " + span(f.at.y, 1) + " (at most " +
                                std::to_string(Limits::kMaxObjectsPerCell) + " in one cell" +
                                others(f.over, "cells") + ")"});
    if (const Fullest f = fullest(squares, Limits::kMaxObjectsPerSquare); f.over > 0)
        problems.push_back({file, "objects",
                            std::to_string(f.objects) + " placed objects in the " + std::to_string(kSide) +
                                " x " + std::to_string(kSide) + " cells x " + span(f.at.x, kSide) + ", y " +
                                span(f.at.y, kSide) + " (at most " +
                                std::to_string(Limits::kMaxObjectsPerSquare) + " in any " +
                                std::to_string(kSide) + " x " + std::to_string(kSide) + " cells" +
                                others(f.over, "such squares") + ")"});
    return problems;
}
