#pragma once

#include <string>

#include "platform/UI.h"

class GameMusicManager;
class GameSoundManager;

// The sound setting put into effect: the button's picture shows it, and the effect and music
// players are muted or unmuted by it. Any of them may be absent.
void applySoundSetting(bool on, leap::Button* button, const std::string& onSprite,
                       const std::string& offSprite, GameSoundManager* sound, GameMusicManager* music);
