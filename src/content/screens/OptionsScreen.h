#pragma once

#include "platform/Scene.h"

class OptionsPanel;

// The OPTIONS dialog over the screen at the sorting order, closed until opened.
OptionsPanel& buildOptionsPanel(leap::Scene& scene, int order);
