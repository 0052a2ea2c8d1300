#pragma once

#include <string>

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/UI.h"

class GameManager;
class GameSoundManager;
class LevelManager;
class OtherDialogsManager;
class PlayerController;

// One boost of the add-on panel, bought with gems for the running level: 2 grows the player,
// 3 makes it invincible, 4 stops the clock.
class AddOnOption : public leap::Behaviour {
public:
    GameManager* gameManager = nullptr;
    LevelManager* levelManager = nullptr;
    PlayerController* player = nullptr;
    GameSoundManager* gameSoundManager = nullptr;
    OtherDialogsManager* otherDialogsManager = nullptr;
    leap::AudioPlayer* audioSource = nullptr;
    int buttonNo = 0;
    int buttonPrice = 0;
    std::string normalSprite;
    std::string enabledSprite;
    leap::Text* priceText = nullptr;
    leap::Image* gemImage = nullptr;
    leap::Image* buttonImage = nullptr;
    bool already = false;
    bool inMenu = false;

    void Awake() override;

    void ButtonPressed();
    void UpdateDisplay();

private:
    bool inEffect() const;
    void request();
};
