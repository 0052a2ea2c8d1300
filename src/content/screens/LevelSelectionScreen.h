#pragma once

#include "platform/Scene.h"

// Scene "0B": the three world pages of twenty level buttons, the page arrows, the way back,
// the rewarded video and skins buttons, the ask-rate panel and the gems dialogs.
void buildLevelSelectionScene(leap::Scene& scene);
