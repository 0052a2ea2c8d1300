/*
 * Applies an on or off choice to the button picture and then to both audio players, leaving out
 * whatever is null. The choice is not saved here.
 */
#include "core/SoundSetting.h"

#include "core/GameMusicManager.h"
#include "core/GameSoundManager.h"

void applySoundSetting(bool on, leap::Button* button, const std::string& onSprite,
                       const std::string& offSprite, GameSoundManager* sound, GameMusicManager* music) {
    // A button without an Image component keeps its look, and the sound still changes.
    if (button)
        if (auto* image = button->gameObject().getComponent<leap::Image>())
            image->sprite = on ? onSprite : offSprite;
    if (on) {
        if (sound) sound->Unmute();
        if (music) music->Unmute();
    } else {
        if (sound) sound->Mute();
        if (music) music->Mute();
    }
}
