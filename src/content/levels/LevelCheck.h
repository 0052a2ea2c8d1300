#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "content/levels/LevelFile.h"

class PrefabCatalog;

// Checks level files: one line per problem ("FILE: WHERE: WHAT"), "FILE: ok" for a good file.
// 2 when any file cannot be read, else 1 when any is bad, 0 when all are good. Beyond what loading checks, a
// level must hold something that ends it as won: a finish flag, or a boss (a boss level has
// no flag). Test rooms without either still load and play.
int checkLevelFiles(const std::vector<std::string>& paths, const PrefabCatalog& catalog, std::ostream& out);

// The problem of a level with neither a finish flag nor a boss, for a catalog that has them.
std::optional<LevelProblem> levelEndProblem(const LevelData& level, const PrefabCatalog& catalog,
                                            const std::string& file);
