#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

class PrefabCatalog;

// The difficulty curve of the shipped levels. Density is the enemies and hazards a level
// places (targets included) per 100 cells of its length (columns of its tile grid): every
// shipped level is one screen tall, so its length is what the player crosses. Bands are 3
// wide: band 0 below 3, band 1 from 3 to below 6, and so on.
struct LevelCurveRow {
    int level = 0;
    std::string idea;
    // The kinds of enemy, hazard or piece placed here for the first time in the sequence.
    std::vector<std::string> newKinds;
    int threats = 0;  // enemies and hazards
    int length = 0;   // columns
    double density = 0;
    int band = 0;
    bool boss = false;  // holds a boss
};

struct LevelCurve {
    std::vector<LevelCurveRow> rows;
    std::string error;        // a level or the ideas table that is bad or cannot be read; no rows then
    bool unreadable = false;  // the error is a file that cannot be read
};

inline constexpr double kCurveBandWidth = 3.0;

// The side table of ideas, "N: idea" one a line, blank lines and `#` comments skipped.
// Nothing on an unreadable or malformed table; `error` says where, `unreadable` which.
std::optional<std::map<int, std::string>> readLevelIdeas(const std::filesystem::path& path,
                                                         std::string& error, bool* unreadable = nullptr);

// Reads levels 1..`count` from `levels` (N.json) and their ideas (`levels`/ideas.txt).
LevelCurve levelCurve(const std::filesystem::path& levels, int count, const PrefabCatalog& catalog);

// The top two of the six bands the levels were first spread over (densities from 12): the
// level after one of them is a breather.
inline constexpr int kCurveTopBands = 4;

// Where the curve is not smooth, one line each: neighbours more than one band apart, a level
// after one in the top bands or before a boss that is not at least a band lower, and a level
// bringing more than one new kind of enemy, hazard or piece (the blocks and boxes, met in
// the first level, are the game's furniture and not counted).
std::vector<std::string> levelCurveBreaks(const LevelCurve& curve);

// The curve as a Markdown table: level, idea, new thing, density, band.
std::string levelCurveTable(const LevelCurve& curve);

// `text` with the part between the curve's two marker lines replaced by `table`; nothing when
// the markers are missing.
std::optional<std::string> withLevelCurveTable(const std::string& text, const std::string& table);

inline constexpr const char* kCurveBegin = "<!-- level curve: written by leapling-level-curve -->";
inline constexpr const char* kCurveEnd = "<!-- end of level curve -->";
