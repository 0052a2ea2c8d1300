#pragma once

#include "platform/Engine.h"
#include "platform/Json.h"

// The "player" object of a trace line: position, velocity, power state and flags, layer.
// Nothing is added when the scene has no player.
void addPlayerTraceFields(leap::Engine& engine, leap::OrderedJson& line);
