#pragma once

#include "platform/Scene.h"

struct LevelData;
namespace leap {
class Text;
}

// Where the level's time is shown: the won panel's time, best and "NEW BEST", the HUD's timer.
struct RunTimeViews {
    leap::Text* wonTime = nullptr;
    leap::Text* wonBest = nullptr;
    leap::GameObject* newBest = nullptr;
    leap::Text* hudTimer = nullptr;
};

// The parts every level scene shares: the persistent managers, the sound player, the level
// controller with the level's tunables, and its screens (HUD with the on-screen buttons,
// ready overlay, hurry-up banner, paused panel, fade panel, score pop-ups).
RunTimeViews buildLevelSpine(leap::Scene& scene, const LevelData& level);

// The level's clock and the ghost of its best run; built after the player, whose final place
// in each frame it follows.
void buildLevelRunClock(leap::Scene& scene, const LevelData& level, const RunTimeViews& views);
