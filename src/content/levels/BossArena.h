#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/levels/LevelFile.h"

// Where a boss walks, worked out from the level as the game fixes it: the activator takes the
// view's width where the player passes it (the camera a frame behind the player, held within
// the level's ends), the boss comes in just beyond the right edge and turns at both edges.
// It has no wall ray: a pit in that range drops it out of the level, a step or a wall stops it.
struct BossArena {
    float activatorX = 0;
    float cameraLeast = 0, cameraMost = 0;  // the camera's x as the activator fires
    float walkLeft = 0, walkRight = 0;      // the holder's turning points (their extremes)
    float arrivalX = 0;                     // where the holder comes in (the furthest)
    float bodyLeft = 0, bodyRight = 0;      // all the box covers, arrival included
    float floorTop = 0;                     // the ground it lands on where it arrives
    float bodyHeight = 0;                   // its box's height
    float bodyAboveFloor = 0;               // from the floor to the holder's y
};

// The arena of a Boss entry; nothing for another type.
std::optional<BossArena> bossArenaOf(const LevelData& level, const ObjectSpec& boss);

// One problem for each Boss whose arena cannot always be won: a pit or a step in its floor, a
// solid cell or piece in the way of its box, or an arrival too far out for the activator to wake it.
std::vector<LevelProblem> bossArenaProblems(const LevelData& level, const std::string& file);
