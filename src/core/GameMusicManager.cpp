/*
 * Drives one AudioPlayer through a small state number: Play picks a track and its volume, Update
 * fades the sound while the state is 2, and the other methods pause, stop or mute. Nothing in this
 * class sets state 2, so a fade starts when other code writes the public field.
 */
#include "core/GameMusicManager.h"

#include "core/SingleInstance.h"
#include "platform/Engine.h"

void GameMusicManager::Awake() {
    instance = claimSingleInstance(*this);
    state = 0;
    audioSource = gameObject().getComponent<leap::AudioPlayer>();
    if (audioSource) {
        audioSource->loop = true;
        audioSource->group = leap::AudioGroup::Music;
    }
    defaultVol = 1.0f;
}

void GameMusicManager::Update() {
    if (state != 2 || !audioSource) return;
    // From full volume the fade takes about two thirds of a second (1.0 / 1.5). It ends in state 0
    // with the volume at zero, but the player itself is not stopped.
    float v = audioSource->volume() - kFadeOutRate * engine().time().deltaTime;
    if (v <= 0.0f) {
        v = 0.0f;
        state = 0;
    }
    audioSource->setVolume(v);
}

void GameMusicManager::Play(int clip) {
    struct Track {
        const std::string* clip;
        float volume;
        int state;
    };
    const Track tracks[] = {{&MainMenuTheme, 1.0f, 1},    {&MainTheme, 1.0f, 3},
                            {&UnderWorldTheme, 1.0f, 3},  {&CastleTheme, 1.0f, 3},
                            {&UnderWaterTheme, 0.84f, 3}, {&DesertTheme, 0.84f, 3}};
    if (!audioSource) return;
    // The clip number is the position in the table above. A number outside it keeps the current
    // clip, volume and state, and that clip starts again.
    if (clip >= 0 && clip < static_cast<int>(std::size(tracks))) {
        const Track& t = tracks[clip];
        audioSource->clip = *t.clip;
        defaultVol = t.volume;
        state = t.state;
    }
    // While muted, only defaultVol is updated, so Unmute brings in the new track at its own
    // volume.
    if (!isMuted) audioSource->setVolume(defaultVol);
    // From the beginning, even when it was paused.
    audioSource->stop();
    audioSource->play();
}

void GameMusicManager::Pause() {
    if (audioSource) audioSource->pause();
    state = 4;
}

void GameMusicManager::Resume() {
    if (audioSource) audioSource->unPause();
    state = 3;
}

void GameMusicManager::Stop() {
    if (audioSource) audioSource->stop();
    state = 0;
}

void GameMusicManager::Mute() {
    if (audioSource) audioSource->setVolume(0.0f);
    isMuted = true;
}

void GameMusicManager::Unmute() {
    if (audioSource) audioSource->setVolume(defaultVol);
    isMuted = false;
}
