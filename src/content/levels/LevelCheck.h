#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class PrefabCatalog;

// Checks level files: one line per problem ("FILE: WHERE: WHAT"), "FILE: ok" for a good file.
// 1 when any file is bad or cannot be read, 0 when all are good.
int checkLevelFiles(const std::vector<std::string>& paths, const PrefabCatalog& catalog, std::ostream& out);
