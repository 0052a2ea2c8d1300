#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "platform/UI.h"

class GameManager;
class GameSoundManager;
class LevelSelectionManager;

// One level's button on the level selection: locked, or open with the stars earned there.
class Level_Button : public leap::Behaviour {
public:
    GameManager* gameManager = nullptr;
    LevelSelectionManager* levelSelectionManager = nullptr;
    GameSoundManager* gameSoundManager = nullptr;
    leap::GameObject* star_object = nullptr;
    leap::Button* myButton = nullptr;
    leap::Image* star_image = nullptr;
    leap::Image* button_image = nullptr;
    std::string star_0, star_1, star_2, star_3;
    std::string locked;
    std::string locked_snow;
    int level_no = 1;
    bool unlocked = false;

    void Awake() override;

    void ButtonPressed();
};
