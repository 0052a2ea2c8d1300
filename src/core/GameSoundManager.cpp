/*
 * Turns a sound name into a one-shot on the object's AudioPlayer: a table pairs the name with a
 * loudness factor and with the field that holds the clip to play. Awake must have found the player
 * first; without one, every call here does nothing. Muting acts on the player's own volume while
 * loudness travels with the shot, so neither overwrites the other.
 */
#include "core/GameSoundManager.h"

#include <array>

namespace {

// The clip is a pointer to a member, so its name is read from the manager at play time and a
// changed field is heard at the next Play.
struct SoundName {
    std::string_view name;
    float factor;
    std::string GameSoundManager::*clip;
};

// Keep the size in step with the list: one entry too many fails to compile, one too few leaves a
// blank entry with a null clip pointer.
constexpr std::array<SoundName, 22> kSounds{{
    {"collectableAppears", 0.71f, &GameSoundManager::collectableAppears},
    {"coinEarned", 0.65f, &GameSoundManager::coinEarned},
    {"floatingCoinCollected", 0.77f, &GameSoundManager::floatingCoinCollected},
    {"playerJumps", 1.0f, &GameSoundManager::playerJumps},
    {"playerShoots", 0.73f, &GameSoundManager::playerShoots},
    {"bulletExplodes", 0.69f, &GameSoundManager::bulletExplodes},
    {"TransitUp", 0.63f, &GameSoundManager::TransitUp},
    {"TransitDown", 0.66f, &GameSoundManager::TransitDown},
    {"enemyKilled", 0.755f, &GameSoundManager::enemyKilled},
    {"enemyFlattened", 1.0f, &GameSoundManager::enemyFlattened},
    {"brickBumped", 0.95f, &GameSoundManager::brickBumped},
    {"brickSmashed", 0.665f, &GameSoundManager::brickSmashed},
    {"flagPulled", 0.48f, &GameSoundManager::flagPulled},
    {"playerDies", 0.62f, &GameSoundManager::playerDies},
    {"starAppears", 0.82f, &GameSoundManager::starAppears},
    {"clockTicking", 0.56f, &GameSoundManager::clockTicking},
    {"fireball", 1.0f, &GameSoundManager::fireball},
    {"cannon", 0.99f, &GameSoundManager::cannon},
    {"springDown", 0.78f, &GameSoundManager::springDown},
    {"springUp", 0.72f, &GameSoundManager::springUp},
    {"buttonClicked", 0.32f, &GameSoundManager::buttonClicked},
    {"allLevelsFinished", 0.6f, &GameSoundManager::allLevelsFinished},
}};

}  // namespace

void GameSoundManager::Awake() {
    audioSource = gameObject().getComponent<leap::AudioPlayer>();
}

// Names match exactly, case included, and an unknown one plays nothing. With volume 0.5,
// "coinEarned" goes out at 0.5 * 0.65 = 0.325.
void GameSoundManager::Play(std::string_view clipName) {
    if (!audioSource) return;
    for (const SoundName& s : kSounds) {
        if (s.name == clipName) {
            // The player's own volume is the mute switch (0 or 1); the loudness goes with the shot.
            audioSource->playOneShot(this->*s.clip, volume * s.factor);
            return;
        }
    }
}

void GameSoundManager::Stop() {
    if (audioSource) audioSource->stop();
}

// The `volume` field stays as it is, so Unmute has no loudness to restore.
void GameSoundManager::Mute() {
    if (audioSource) audioSource->setVolume(0.0f);
}

void GameSoundManager::Unmute() {
    if (audioSource) audioSource->setVolume(1.0f);
}

void GameSoundManager::Pause() {
    if (audioSource) audioSource->pause();
}

void GameSoundManager::UnPause() {
    if (audioSource) audioSource->unPause();
}
