#pragma once

#include <string>

#include "platform/Engine.h"
#include "platform/Json.h"

// How a run stands, for the trace's summary line and for when a headless run may stop.
struct RunOutcome {
    std::string result = "running";  // won | lost | quit | running
    bool ended = false;              // the level has ended and its panel is up
    int stars = 0;
    int score = 0;
};

// The game's fields of one trace line, after "frame" and "scene".
void addTraceFields(leap::Engine& engine, leap::OrderedJson& line);
RunOutcome runOutcome(leap::Engine& engine);
