#pragma once

#include "platform/Scene.h"

class LevelManager;
struct RunTimeViews;

// Animator state names the run report and tests look for.
inline constexpr const char* kGameWonButtonsState = "GameWonPanel_buttons";
inline constexpr const char* kGameOverShownState = "GameOverPanel_shown";

// The level-won panel (stars, coins, score and gems, then the buttons to the level selection,
// a restart, the next level, a rewarded video and the skins) and the game-over panel (restart,
// level selection), wired to the level controller.
// The won panel also shows the run's time and the best one.
void buildLevelEndPanels(leap::Scene& scene, LevelManager& lm, RunTimeViews& views);
