#pragma once

#include <string>

#include "platform/Audio.h"
#include "platform/Behaviour.h"

// Plays one looping music track at a time. The first one created lives for the whole run, so
// the menu theme carries on across the menu scenes; later copies remove themselves.
class GameMusicManager : public leap::Behaviour {
public:
    leap::AudioPlayer* audioSource = nullptr;
    // The surviving instance, found through the running scene (see GameManager::instance).
    GameMusicManager* instance = nullptr;
    bool isMuted = false;
    // 0 silent, 1 menu theme, 2 fading out, 3 level track, 4 paused.
    int state = 0;
    std::string MainMenuTheme = "MainMenuTheme";
    std::string MainTheme = "MainTheme";
    std::string UnderWorldTheme = "UnderWorldTheme";
    std::string CastleTheme = "CastleTheme";
    std::string UnderWaterTheme = "UnderWaterTheme";
    std::string DesertTheme = "DesertTheme";
    float defaultVol = 1.0f;

    static constexpr float kFadeOutRate = 1.5f;  // volume per second

    void Awake() override;
    void Update() override;

    void Play(int clip);
    void Pause();
    void Resume();
    void Stop();
    void Mute();
    void Unmute();
};
