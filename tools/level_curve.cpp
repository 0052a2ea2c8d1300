// Writes the shipped levels' difficulty curve (level, idea, new thing, density, band) into
// assets/levels/README.md, between its two curve marker lines.
//   leapling-level-curve [LEVELS_DIR]     (default: the game's assets/levels)

#include <iostream>

#include "content/GameContent.h"
#include "content/levels/LevelCurve.h"
#include "core/GameManager.h"
#include "platform/TextFile.h"

namespace fs = std::filesystem;

// Exit status is 0 once the README is written, 2 when a file can't be read or written, and 1 when
// the levels or the README were read but their content won't do.
int main(int argc, char** argv) {
    // The folder given is both source and target: its levels are measured and its own README.md is
    // rewritten. Arguments after the first are ignored.
    const fs::path levels = argc > 1 ? fs::path(argv[1]) : fs::path(LEAP_ASSET_DIR) / "levels";
    const PrefabCatalog catalog = makeGameCatalog();
    const LevelCurve curve = levelCurve(levels, GameManager::levelCount, catalog);
    // Stopping here, before the README is opened, keeps a failed curve from replacing the table
    // already there.
    if (!curve.error.empty()) {
        std::cerr << "leapling-level-curve: " << curve.error << '\n';
        return curve.unreadable ? 2 : 1;
    }
    const fs::path readme = levels / "README.md";
    const leap::TextFileResult text = leap::TextFile::read(readme, 1 << 20);
    if (!text.text) {
        std::cerr << "leapling-level-curve: " << readme.string() << ": " << text.error << '\n';
        return 2;
    }
    // Works on the text in memory, so a README without the markers stays untouched on disk.
    const auto updated = withLevelCurveTable(*text.text, levelCurveTable(curve));
    if (!updated) {
        std::cerr << "leapling-level-curve: " << readme.string() << ": no curve markers (\"" << kCurveBegin
                  << "\" and \"" << kCurveEnd << "\" lines)\n";
        return 1;
    }
    std::string error;
    if (!leap::TextFile::write(readme, *updated, error)) {
        std::cerr << "leapling-level-curve: cannot write " << readme.string() << " (" << error << ")\n";
        return 2;
    }
    std::cout << readme.string() << ": " << curve.rows.size() << " levels\n";
    return 0;
}
