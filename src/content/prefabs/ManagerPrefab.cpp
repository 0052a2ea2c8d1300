/*
 * Gives a scene its managers on three objects: game data with options, music, and sound. Music and
 * sound are kept apart so that each has its own AudioPlayer.
 */
#include "content/prefabs/ManagerPrefab.h"

#include "core/GameManager.h"
#include "core/GameMusicManager.h"
#include "core/GameSoundManager.h"
#include "core/OptionsManager.h"
#include "platform/Audio.h"

void buildGameManagers(leap::Scene& scene) {
    leap::GameObject& data = scene.createObject("GameManager");
    data.addComponent<GameManager>();
    data.addComponent<OptionsManager>();
    leap::GameObject& music = scene.createObject("GameMusicManager");
    // Added before the manager that shares its object.
    music.addComponent<leap::AudioPlayer>();
    music.addComponent<GameMusicManager>();
    leap::GameObject& sound = scene.createObject("GameSoundManager");
    sound.addComponent<leap::AudioPlayer>();
    sound.addComponent<GameSoundManager>();
}
