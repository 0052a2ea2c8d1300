#pragma once

#include "platform/Engine.h"
#include "platform/Json.h"

// The "objects" array of a trace line: every active placed object, in creation order, as
// {"type", "x", "y", "layer"}.
void addObjectTraceFields(leap::Engine& engine, leap::OrderedJson& line);
