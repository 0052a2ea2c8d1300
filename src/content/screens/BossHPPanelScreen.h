#pragma once

#include <string>

#include "platform/Scene.h"

class LevelManager;

// The boss's health panel at the top of the view: tagged "BossHPPanel", with the bar tagged
// "BossHPBar" whose width the boss sets. Built in every level and hidden until a boss arrives;
// it fades in on "isFadeIn" and hides during a pause on "isHidden". `icon` is the boss's mark
// beside the bar.
void buildBossHPPanel(leap::Scene& scene, LevelManager& lm, const std::string& icon);

// The width of the bar's frame, in canvas units: the widest a full bar may be.
inline constexpr float kBossHPBarRoom = 320.0f;
