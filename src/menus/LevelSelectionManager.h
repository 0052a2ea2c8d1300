#pragma once

#include <string>

#include "platform/Animator.h"
#include "platform/Behaviour.h"

class GameManager;
class GameMusicManager;
class GameSoundManager;
class OtherDialogsManager;

// The level selection of scene "0B": three world pages of twenty levels, the way back to the
// main menu, a rewarded video, the skins and the ask-rate panel.
class LevelSelectionManager : public leap::Behaviour {
public:
    GameManager* gameManager = nullptr;
    GameMusicManager* gameMusicManager = nullptr;
    GameSoundManager* gameSoundManager = nullptr;
    OtherDialogsManager* otherDialogsManager = nullptr;
    leap::Animator* anim = nullptr;
    std::string levelToLoad;
    leap::GameObject* askRatePanel = nullptr;
    bool askRateDisplaying = false;

    static constexpr const char* kViewGreen = "LevelSelection_ViewGreenWorld";
    static constexpr const char* kViewIce = "LevelSelection_ViewIceWorld";
    static constexpr const char* kViewDesert = "LevelSelection_ViewDesert";

    void Awake() override;
    void Start() override;
    void Update() override;

    void GreenToIce();
    void IceToGreen();
    void IceToDesert();
    void DesertToIce();
    // The page arrows: the step from the page shown, none while a page slides.
    void NextPage();
    void PreviousPage();
    void ToMainMenUPressed();
    void LoadMainMenu();
    void LoadLevelPressed();
    void LoadLevel();
    void ViewAdPressed();
    void SkinButtonPressed();
    void AskRateYes();
    void AskRateNo();
    std::string GetPackageName() const;

    // A scene change under way (to a level or to the main menu): it ends in that scene, so
    // the buttons that would start another or turn the page do nothing.
    bool isLeaving() const;

    // The page an opening shows for the highest unlocked level.
    static const char* openingPage(int levelsUnlocked);

private:
    bool soundEnabled() const;
    void clickIfSound();
    void turnPage(const char* state);
};
