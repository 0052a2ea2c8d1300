#pragma once

#include <string>
#include <vector>

#include "content/levels/LevelFile.h"

// Objects piled on one spot cost the physics a pair for every two that touch: a level is
// refused when one cell, or any square of LevelLimits::kCrowdSide cells, holds more placed
// objects (targets included) than LevelLimits allows. At most one problem of each kind, the
// most crowded place, with how many places are over. Run on a level that passed its checks.
std::vector<LevelProblem> crowdingProblems(const LevelData& level, const std::string& file);
