/*
 * Builds the JSON that Tiled opens: a tileset, a list of object types and a project. The tileset
 * numbers its tiles in character order, and the map conversion turns tile numbers back into
 * characters by the same order, so the two must change together. Each prop of a catalog type
 * becomes a Tiled property, with a starting value taken from its kind and range.
 */
#include "content/levels/TiledAssets.h"

#include <algorithm>

#include "content/levels/LevelLegend.h"
#include "content/levels/TiledMap.h"
#include "content/prefabs/PrefabCatalog.h"

using leap::Json;

namespace {

// Both ends count: 126 - 33 + 1 = 94 tiles, the space character being left out.
constexpr int kTileCount = '~' - '!' + 1;

const char* tiledKind(PropSpec::Kind kind) {
    switch (kind) {
        case PropSpec::Kind::Float:
            return "float";
        case PropSpec::Kind::Int:
            return "int";
        case PropSpec::Kind::Bool:
            return "bool";
        case PropSpec::Kind::String:
            return "string";
    }
    return "string";
}

// Tiled shows a type's value until the designer sets one; the nearest allowed value to
// nothing, since the game's own default lives in the prefab.
Json shownValue(const PropSpec& spec) {
    // Zero is clamped into the prop's range: 2 to 10 shows 2, and -5 to 5 shows 0. std::clamp
    // needs min not to exceed max.
    switch (spec.kind) {
        case PropSpec::Kind::Bool:
            return false;
        case PropSpec::Kind::String:
            return "";
        case PropSpec::Kind::Int:
            return static_cast<std::int64_t>(std::clamp(0.0, spec.min, spec.max));
        case PropSpec::Kind::Float:
            return std::clamp(0.0, spec.min, spec.max);
    }
    return nullptr;
}

Json objectType(const std::string& name, const char* colour, Json properties) {
    return {{"name", name}, {"color", colour}, {"properties", std::move(properties)}};
}

Json propsOf(const ObjectType& type) {
    Json properties = Json::array();
    for (const auto& [name, spec] : type.props)
        properties.push_back({{"name", name}, {"type", tiledKind(spec.kind)}, {"value", shownValue(spec)}});
    // Only types that can hide an object get a `target`; its 0 stands for no object chosen.
    if (type.attachTarget) properties.push_back({{"name", "target"}, {"type", "object"}, {"value", 0}});
    return properties;
}

}  // namespace

Json tiledTileset(const std::map<char, std::string>& legend) {
    Json tiles = Json::array();
    for (int i = 0; i < kTileCount; ++i) {
        // The tile's id is the offset from '!', so '#' has id 2.
        const char c = static_cast<char>('!' + i);
        const auto meaning = legend.find(c);
        Json properties = Json::array();
        properties.push_back({{"name", "char"}, {"type", "string"}, {"value", std::string(1, c)}});
        // Characters the legend lacks keep their tile, with an empty meaning, so the ids after
        // them do not shift.
        properties.push_back({{"name", "meaning"},
                              {"type", "string"},
                              {"value", meaning == legend.end() ? "" : meaning->second}});
        tiles.push_back({{"id", i}, {"properties", std::move(properties)}});
    }
    // Rounds up to whole rows: (94 + 16 - 1) / 16 = 6, of which the last holds 14 tiles.
    const int rows = (kTileCount + kTiledTilesetColumns - 1) / kTiledTilesetColumns;
    return {{"type", "tileset"},
            {"version", "1.8"},
            {"name", "leapling"},
            {"tilewidth", kTiledTileSize},
            {"tileheight", kTiledTileSize},
            {"tilecount", kTileCount},
            {"columns", kTiledTilesetColumns},
            {"margin", 0},
            {"spacing", 0},
            {"image", kTiledTilesetImage},
            {"imagewidth", kTiledTilesetColumns * kTiledTileSize},
            {"imageheight", rows * kTiledTileSize},
            {"tiles", std::move(tiles)}};
}

Json tiledObjectTypes(const PrefabCatalog& catalog) {
    Json types = Json::array();
    for (const std::string& name : catalog.typeNames()) {
        const ObjectType* type = catalog.find(name);
        // Only the Player object places the player.
        if (name == kPlayerType) {
            // The catalog's player type is listed under the name the map reader looks for, with
            // the same props.
            types.push_back(objectType("Player", "#ff3f7fff", propsOf(*type)));
            continue;
        }
        types.push_back(objectType(name, "#ffffaa3f", propsOf(*type)));
    }
    // A marker points at its object through `owner`, the property the map reader follows to nest
    // it.
    types.push_back(objectType("Marker", "#ff7fff7f",
                               Json::array({{{"name", "owner"}, {"type", "object"}, {"value", 0}}})));
    return types;
}

Json tiledProject() {
    return {{"automappingRulesFile", ""},           {"commands", Json::array()},
            {"extensionsPath", "extensions"},       {"folders", Json::array({".", "../levels"})},
            {"objectTypesFile", kTiledObjectTypes}, {"propertyTypes", Json::array()}};
}
