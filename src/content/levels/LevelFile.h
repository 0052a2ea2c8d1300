#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/JsonReader.h"
#include "platform/Math.h"

class PrefabCatalog;

// One object a level places: from its `objects` list or from a tile character.
struct ObjectSpec {
    std::string type;
    float x = 0;
    float y = 0;
    nlohmann::json props = nlohmann::json::object();
    // The cell of a tile-spawned object, 0-based, row 0 the top row; -1 otherwise.
    int row = -1;
    int col = -1;
    // The level's world and theme, filled in when the level is built, so an object can take
    // the level's look.
    std::string world;
    std::string theme;
    // The object this one keeps hidden until it is reached, for types that take one (its
    // `target` field in the file).
    std::shared_ptr<const ObjectSpec> target;
    // Every marker of the type, in world units: where the file's `markers` puts it, or its
    // default place beside the object.
    std::map<std::string, leap::Vec2, std::less<>> markers;
};

// A level file, checked: every value is in range and every type is in the catalog.
struct LevelData {
    int format = 1;
    int number = 0;
    std::string world;
    std::string theme;
    int timeLimit = 0;
    int music = 0;
    bool isWater = false;
    // A room for tests and tools: the checker does not ask it for a way to win.
    bool testRoom = false;
    std::vector<std::string> tiles;      // top row first, all of one width
    std::map<char, std::string> legend;  // effective: defaults and the file's own entries
    std::vector<ObjectSpec> objects;     // the `objects` list, then tile objects row by row
    ObjectSpec player;
    bool hasPlayer = false;
    // Of the file's bytes: what a best run's ghost was run on.
    std::string fingerprint;

    int width() const { return tiles.empty() ? 0 : static_cast<int>(tiles.front().size()); }
    int height() const { return static_cast<int>(tiles.size()); }
    // A ground or stone cell, row 0 the top; nothing solid outside the grid.
    bool solidAt(int row, int col) const;
};

struct LevelProblem {
    std::string file;
    std::string where;  // "tiles row 3 col 17", "objects[2].props.MoveSpeed"; empty for the whole file
    std::string what;
};

// "FILE: WHERE: WHAT"
std::string formatProblem(const LevelProblem& problem);

// The level when the file has no problem at all; otherwise every problem found.
struct LevelLoadResult {
    std::optional<LevelData> level;
    std::vector<LevelProblem> problems;
    bool unreadable = false;  // the file itself could not be read (missing, a folder, too large)
};

// What a level file may hold: beyond these it is refused before anything is built.
struct LevelLimits {
    static constexpr std::size_t kMaxFileBytes = 8 << 20;
    static constexpr int kMaxWidth = 20000;  // cells
    static constexpr int kMaxHeight = 500;
    static constexpr int kMaxCells = 1000000;
    static constexpr int kMaxObjects = 50000;  // entries and tile objects together
    // Placed objects (targets included) on one spot: one cell, and any square of cells.
    static constexpr int kMaxObjectsPerCell = 8;
    static constexpr int kCrowdSide = 4;
    static constexpr int kMaxObjectsPerSquare = 32;
    // How far outside the tile grid a position (object, marker, prop) may stand, in cells.
    static constexpr int kMargin = 64;
    static constexpr std::size_t kMaxProblems = 100;  // reported; the rest are counted
    // Deep enough for a target inside a target inside ..., a dozen times over.
    static constexpr leap::JsonLimits kJson{20, 128, 1 << 16};
};

// A level file's text: the game's own JSON form, or a Tiled JSON map.
LevelLoadResult parseLevel(const std::string& text, std::string fileLabel, const PrefabCatalog& catalog);
// A level in the game's own form, already parsed.
LevelLoadResult checkLevelJson(const nlohmann::json& root, std::string fileLabel,
                               const PrefabCatalog& catalog);
// `text`, when given, receives what was read, so a caller never reads the file a second time.
LevelLoadResult loadLevelFile(const std::filesystem::path& path, const PrefabCatalog& catalog,
                              std::string* text = nullptr);
