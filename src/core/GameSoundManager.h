#pragma once

#include <string>
#include <string_view>

#include "platform/Audio.h"
#include "platform/Behaviour.h"

// Plays the game's short effects by name, each at its own loudness, on top of one another.
// Every scene that plays effects holds one on an object named "GameSoundManager".
class GameSoundManager : public leap::Behaviour {
public:
    leap::AudioPlayer* audioSource = nullptr;
    float volume = 1.0f;
    // One clip per sound name; by default the clip of the same name.
    std::string collectableAppears = "collectableAppears";
    std::string coinEarned = "coinEarned";
    std::string floatingCoinCollected = "floatingCoinCollected";
    std::string playerJumps = "playerJumps";
    std::string playerShoots = "playerShoots";
    std::string bulletExplodes = "bulletExplodes";
    std::string TransitUp = "TransitUp";
    std::string TransitDown = "TransitDown";
    std::string enemyKilled = "enemyKilled";
    std::string enemyFlattened = "enemyFlattened";
    std::string brickBumped = "brickBumped";
    std::string brickSmashed = "brickSmashed";
    std::string flagPulled = "flagPulled";
    std::string playerDies = "playerDies";
    std::string starAppears = "starAppears";
    std::string clockTicking = "clockTicking";
    std::string fireball = "fireball";
    std::string cannon = "cannon";
    std::string springDown = "springDown";
    std::string springUp = "springUp";
    std::string buttonClicked = "buttonClicked";
    std::string allLevelsFinished = "allLevelsFinished";  // the fanfare of the sixtieth level

    void Awake() override;

    void Play(std::string_view clipName);
    void Stop();
    void Mute();
    void Unmute();
    void Pause();
    void UnPause();
};
