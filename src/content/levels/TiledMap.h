#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/levels/LevelFile.h"
#include "platform/Json.h"

// Tiled's JSON maps (.tmj) and the level file's own form, one into the other, losslessly:
//  - the map's properties hold the level's fields (number, world, theme, timeLimit, music,
//    isWater, format, and the legend as a JSON text);
//  - one tile layer holds the grid: tile N of the game's tileset is the character '!' + N,
//    no tile is '.';
//  - object layers hold the placed objects, in order: the object's type (its class) is the
//    level-file type, its custom properties are the props; a "Player" object is the player
//    entry; a "Marker" object named after a marker, with an object property "owner", places
//    that marker; an object property "target" names the object a trigger keeps hidden.
// Pixel positions are world units times 16, y counted down from the map's top.

inline constexpr int kTiledTileSize = 16;
inline constexpr const char* kTiledTileset = "leapling.tsj";

struct TiledConversion {
    std::optional<leap::Json> level;  // the level file's JSON when the map could be read
    std::vector<LevelProblem> problems;
    // For a map read: how the map names each entry of the level's `objects`, in order.
    std::vector<std::string> objectLabels;
};

// Problems found in a level read from a map, named as the map names its objects.
void nameProblemsAsTheMap(std::vector<LevelProblem>& problems, const std::vector<std::string>& objectLabels);

bool isTiledMap(const leap::Json& root);

// The map as a level file's JSON; problems name the map's objects by their Tiled ids.
TiledConversion levelFromTiled(const leap::Json& map, const std::string& fileLabel);

// A checked level file's JSON as a Tiled map whose tileset lives at `tilesetSource`
// (relative to the map). Problems only for what a map cannot hold.
TiledConversion tiledFromLevel(const leap::Json& level, const std::string& tilesetSource,
                               const std::string& fileLabel);

// The level file's JSON written as the shipped levels are: fields in their usual order, one
// tile row per line.
std::string writeLevelJson(const leap::Json& level);
