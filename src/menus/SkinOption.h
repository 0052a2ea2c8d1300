#pragma once

#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/UI.h"

class GameManager;
class GameSoundManager;
class OtherDialogsManager;

// One skin button of the skins panel: bought once with gems, then selected.
class SkinOption : public leap::Behaviour {
public:
    GameManager* gameManager = nullptr;
    GameSoundManager* gameSoundManager = nullptr;
    leap::GameObject* radiation = nullptr;
    OtherDialogsManager* otherDialogsManager = nullptr;
    leap::AudioPlayer* audioSource = nullptr;
    int skinNo = 0;
    int skinPrice = 0;
    std::string unlocked;
    std::string selected;
    leap::Text* priceText = nullptr;
    leap::Image* gemImage = nullptr;
    leap::Image* lockedImage = nullptr;
    leap::Image* buttonImage = nullptr;
    std::vector<SkinOption*> skinOptions;

    void Awake() override;

    void ButtonPressed();
    void UpdateDisplay();

    // Whether the skin may be worn: the default one always, the others once bought.
    static bool isAvailable(const GameManager& gm, int skinNo);

private:
    void unlock();
    void redrawAll();
};
