/*
 * Holds the default meaning of each tile character and the two name tests that part cells built as
 * tiles from everything else.
 */
#include "content/levels/LevelLegend.h"

std::map<char, std::string> defaultLegend() {
    return {
        {'.', "empty"},           {'#', "ground"},         {'=', "stone"},
        {'B', "BreakableBlock"},  {'?', "CoinBox"},        {'C', "MultiCoinBox"},
        {'M', "GrowthBox"},       {'*', "StarBox"},        {'H', "HiddenCoinBox"},
        {'o', "CollectableCoin"}, {'g', "Monster"},        {'s', "Snail"},
        {'^', "Spike"},           {'F', "WinningFlag"},    {'P', std::string(kPlayerStart)},
        {'x', "Player_Killer"},   {'K', "KillMonsterBox"}, {'_', "bottomShredder"},
        {'%', "CrumblingSandstone"},
    };
}

// A name outside these three gives nothing, so the caller can take it for an object type; the
// match is exact, case included.
std::optional<TileKind> tileKindNamed(std::string_view name) {
    if (name == "empty") return TileKind::Empty;
    if (name == "ground") return TileKind::Ground;
    if (name == "stone") return TileKind::Stone;
    return std::nullopt;
}

bool isSolidTileKind(std::string_view kind) {
    return kind == "ground" || kind == "stone";
}
