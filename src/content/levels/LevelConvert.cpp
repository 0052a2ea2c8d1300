/*
 * Converts one level between the game's JSON and a Tiled map in three stages: check the input,
 * bring it to the game's form, then write that form or a map built from it. Whichever form comes
 * in, the middle stage ends in game JSON, so a .tmj input written as .tmj is rebuilt too. The
 * output is written last, so a failed check or conversion leaves it alone.
 */
#include "content/levels/LevelConvert.h"

#include <ostream>

#include "content/levels/LevelFile.h"
#include "content/levels/TiledMap.h"
#include "platform/TextFile.h"

namespace fs = std::filesystem;
using leap::Json;

int convertLevelFile(const fs::path& in, const fs::path& out, const fs::path& tiledDir,
                     const PrefabCatalog& catalog, std::ostream& err) {
    const std::string ending = out.extension().string();
    if (ending != ".json" && ending != ".tmj") {
        err << "leapling: " << out.string() << ": write a level as .json or a Tiled map as .tmj\n";
        return 2;
    }
    // The checker reads it first: nothing is converted that the game would not play.
    std::string text;
    const LevelLoadResult checked = loadLevelFile(in, catalog, &text);
    if (!checked.level) {
        for (const auto& p : checked.problems) err << formatProblem(p) << '\n';
        return checked.unreadable ? 2 : 1;
    }
    Json level = Json::parse(text, nullptr, false);
    if (isTiledMap(level)) {
        level = *levelFromTiled(level, in.string()).level;
    } else if (ending == ".json") {
        // Through a map and back, so a file written by hand takes the form a round trip keeps
        // (numbers as the map writes them, 154.0 rather than 154).
        TiledConversion map = tiledFromLevel(level, kTiledTileset, in.string());
        // If either leg of the round trip fails, the level stays as parsed and is written from
        // that.
        if (map.level) {
            TiledConversion back = levelFromTiled(*map.level, in.string());
            if (back.level) level = std::move(*back.level);
        }
    }

    std::string written;
    if (ending == ".tmj") {
        // The map names its tileset relative to its own folder: a map in /g/maps with tiledDir
        // /g/tiled gets a path starting ../tiled/. OUT is made absolute first, since a bare file
        // name has no parent folder.
        const fs::path outDir = fs::absolute(out).parent_path();
        const fs::path tileset = fs::absolute(tiledDir / kTiledTileset).lexically_normal();
        TiledConversion map =
            tiledFromLevel(level, tileset.lexically_relative(outDir).generic_string(), in.string());
        if (!map.level) {
            for (const auto& p : map.problems) err << formatProblem(p) << '\n';
            return 1;
        }
        written = map.level->dump() + "\n";
    } else {
        written = writeLevelJson(level);
    }
    if (std::string why; !leap::TextFile::write(out, written, why)) {
        err << "leapling: cannot write " << out.string() << " (" << why << ")\n";
        return 2;
    }
    return 0;
}
