#include "content/levels/LevelCheck.h"

#include <ostream>

#include "content/levels/LevelFile.h"

int checkLevelFiles(const std::vector<std::string>& paths, const PrefabCatalog& catalog, std::ostream& out) {
    int status = 0;
    for (const auto& path : paths) {
        const LevelLoadResult result = loadLevelFile(path, catalog);
        if (result.problems.empty()) {
            out << path << ": ok\n";
            continue;
        }
        status = 1;
        for (const auto& problem : result.problems) out << formatProblem(problem) << '\n';
    }
    return status;
}
