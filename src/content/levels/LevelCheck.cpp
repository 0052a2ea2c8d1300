#include "content/levels/LevelCheck.h"

#include <algorithm>
#include <ostream>

#include "content/levels/LevelFile.h"
#include "content/prefabs/PrefabCatalog.h"

namespace {

bool endsLevel(const ObjectSpec& spec, const PrefabCatalog& catalog) {
    const ObjectType* type = catalog.find(spec.type);
    return (type && type->endsLevel) || (spec.target && endsLevel(*spec.target, catalog));
}

}  // namespace

std::optional<LevelProblem> levelEndProblem(const LevelData& level, const PrefabCatalog& catalog,
                                            const std::string& file) {
    // A catalog without flags or bosses (a test's) has nothing to end a level with.
    const auto names = catalog.typeNames();
    const bool known = std::any_of(names.begin(), names.end(),
                                   [&](const std::string& name) { return catalog.find(name)->endsLevel; });
    if (!known) return std::nullopt;
    for (const ObjectSpec& spec : level.objects)
        if (endsLevel(spec, catalog)) return std::nullopt;
    return LevelProblem{file, "objects",
                        "no finish flag (F, WinningFlag) and no Boss: nothing ends the level as won"};
}

int checkLevelFiles(const std::vector<std::string>& paths, const PrefabCatalog& catalog, std::ostream& out) {
    int status = 0;
    for (const auto& path : paths) {
        LevelLoadResult result = loadLevelFile(path, catalog);
        if (result.level)
            if (auto problem = levelEndProblem(*result.level, catalog, path))
                result.problems.push_back(*problem);
        if (result.problems.empty()) {
            out << path << ": ok\n";
            continue;
        }
        // A file that cannot be read is a different cause from a bad level, as for a run.
        status = std::max(status, result.unreadable ? 2 : 1);
        for (const auto& problem : result.problems) out << formatProblem(problem) << '\n';
    }
    return status;
}
