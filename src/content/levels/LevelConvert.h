#pragma once

#include <filesystem>
#include <iosfwd>

class PrefabCatalog;

// Converts a level between the game's own JSON form (.json) and a Tiled map (.tmj), the
// form chosen by OUT's ending. The level is checked first; a map's tileset is referred to
// where it lives in `tiledDir`. 0 when written, 1 for a bad level, 2 for a file that cannot
// be read or written; one line each on `err`.
int convertLevelFile(const std::filesystem::path& in, const std::filesystem::path& out,
                     const std::filesystem::path& tiledDir, const PrefabCatalog& catalog, std::ostream& err);
