#pragma once

#include <map>
#include <string>

#include "platform/Json.h"

class PrefabCatalog;

// What a level designer opens in Tiled (assets/tiled/), made from the game's own tables so
// it never drifts from them: the tileset of the grid's characters, the object types with
// their props, and the project that ties them together.
inline constexpr const char* kTiledTilesetImage = "leapling-tiles.png";
inline constexpr const char* kTiledObjectTypes = "objecttypes.json";
inline constexpr const char* kTiledProject = "leapling.tiled-project";
inline constexpr int kTiledTilesetColumns = 16;

// One tile per character '!' .. '~', each with its character and what the default legend
// makes of it.
leap::Json tiledTileset(const std::map<char, std::string>& legend);
// Every level-file type with its props, the "Player" entry and the "Marker" object.
leap::Json tiledObjectTypes(const PrefabCatalog& catalog);
leap::Json tiledProject();
