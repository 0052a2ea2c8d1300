#pragma once

#include "platform/Scene.h"

// The rating pop-up: five stars (indexes 0 to 4, the top one 4) in a row, or in a column for
// the upright layout. Built inactive; activating it plays "RateGame".
leap::GameObject& buildRatePopup(leap::Scene& scene, bool upright = false);

// The same pop-up as a template, shown at once when a copy is made.
leap::Prefab ratePopupTemplate(bool upright);
