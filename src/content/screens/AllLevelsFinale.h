#pragma once

#include "platform/Animator.h"
#include "platform/Scene.h"

class LevelManager;

// Animator states of the won panel after the last level's NEXT.
inline constexpr const char* kAllLevelsFinishedState = "GameWonPanel_all_levels_fade_in";
inline constexpr const char* kAllLevelsShownState = "GameWonPanel_all_levels_shown";
// Its one button, to the level selection.
inline constexpr const char* kAllLevelsMenuButton = "AllLevelsMenuButton";

// The celebration of the sixtieth level: a panel saying all levels are finished, three stars
// and a count of the levels popping in, the hero hopping in its star glow and fireworks of
// stars, coins and gems, then the button to the level selection.
struct AllLevelsFinale {
    leap::AnimationClip intro;  // its entrance, with the fanfare's call at its start
    leap::AnimationClip shown;  // the celebration going on, looped
};

// Builds the finale's widgets under the won panel's `root`, hidden until the intro plays; the
// intro hides `figures`, the panel of the level's own results.
AllLevelsFinale buildAllLevelsFinale(leap::Scene& scene, leap::GameObject& root, leap::GameObject& figures,
                                     LevelManager& lm);
