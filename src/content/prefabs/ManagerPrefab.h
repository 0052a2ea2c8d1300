#pragma once

#include "platform/Scene.h"

// The managers every scene holds: the saved game ("GameManager"), the music player kept across
// scenes ("GameMusicManager") and the scene's own effect player ("GameSoundManager").
void buildGameManagers(leap::Scene& scene);
