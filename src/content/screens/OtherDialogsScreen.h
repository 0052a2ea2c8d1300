#pragma once

#include "platform/Scene.h"

// Prices in gems of the five skins to buy (pyjamas, pirate, bear, gentleman, ninja) and of the
// three add-ons (grow, invincibility, stop the clock).
inline constexpr int kSkinPrices[6] = {0, 20, 30, 40, 50, 60};
inline constexpr int kAddOnPrices[3] = {5, 8, 10};

// The "OtherDialogsManager" object with the skins, add-on, gems and gems-unlocked dialogs and
// the gems counter. In a menu the add-on options do no look-ups of the level.
leap::GameObject& buildOtherDialogs(leap::Scene& scene, bool inMenu);
