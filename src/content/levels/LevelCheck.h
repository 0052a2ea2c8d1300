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
// no flag), unless the file says it is a test room (`"testRoom": true`); and no activation trigger
// may wait inside the first view, where the activator never reaches it; nothing the player
// meets may stand under the HUD's top panels; the coin count stays below 350; and a boss's
// walk has unbroken, clear ground (BossArena.h).
int checkLevelFiles(const std::vector<std::string>& paths, const PrefabCatalog& catalog, std::ostream& out);

// The problem of a level with neither a finish flag nor a boss, for a catalog that has them.
std::optional<LevelProblem> levelEndProblem(const LevelData& level, const PrefabCatalog& catalog,
                                            const std::string& file);

// One problem for each activation trigger (not active at start) whose area lies wholly inside
// the level's first view, naming the view's width.
std::vector<LevelProblem> firstViewTriggerProblems(const LevelData& level, const std::string& file);

// The most coins a level may count (its coins and what its coin boxes hold): the HUD shows
// three figures and the count stays below 350.
inline constexpr int kMaxLevelCoins = 349;

// The problem of a level counting more coins than kMaxLevelCoins.
std::optional<LevelProblem> coinCountProblem(const LevelData& level, const PrefabCatalog& catalog,
                                             const std::string& file);

// One problem for each placed piece the player meets (coin, block, enemy, hazard, platform,
// spring; targets too) that reaches up under a HUD panel or button, naming the panel.
std::vector<LevelProblem> hudProblems(const LevelData& level, const PrefabCatalog& catalog,
                                      const std::string& file);
