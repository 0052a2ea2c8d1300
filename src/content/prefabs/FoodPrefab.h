#pragma once

#include "platform/Scene.h"

// The foods a box releases: a holder placed at the box, the food under it, and the end point
// of its rise one unit up.
leap::GameObject& buildGrowthFood(leap::Scene& scene);
leap::GameObject& buildStarFood(leap::Scene& scene);
