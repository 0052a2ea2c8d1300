#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// Cells the level builder makes itself instead of spawning an object.
enum class TileKind { Empty, Ground, Stone };

// The legend name that marks the player's start cell.
inline constexpr std::string_view kPlayerStart = "player";

// The catalog type whose props the level's `player` entry may set.
inline constexpr std::string_view kPlayerType = "PlayerController";

// The characters every level file understands without a legend of its own.
std::map<char, std::string> defaultLegend();

// "empty", "ground" and "stone"; nothing for object types.
std::optional<TileKind> tileKindNamed(std::string_view name);
// The kinds of tile that bodies stand on: "ground" and "stone".
bool isSolidTileKind(std::string_view kind);
