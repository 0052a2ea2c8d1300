#pragma once

#include <string>

#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/Routine.h"
#include "platform/UI.h"

class GameManager;
class GameMusicManager;
class GameSoundManager;

// The main menu of scene "0A": play, sound, links, rating, and the exit dialog of the back key.
class MainMenuManager : public leap::Behaviour {
public:
    GameManager* gameManager = nullptr;
    GameMusicManager* gameMusicManager = nullptr;
    GameSoundManager* gameSoundManager = nullptr;
    leap::Button* soundButton = nullptr;
    leap::Animator* anim = nullptr;
    // 0 opening, 1 shown, 2 exit dialog fading in, 3 exit dialog shown, 4 fading out.
    int state = 0;
    std::string soundOnSprite;
    std::string soundOffSprite;
    // The exit dialog's dismiss button: the focus starts there each time the dialog opens, so
    // Escape then Enter never leaves the game.
    leap::Button* exitNoButton = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    void PlayButtonPressed();
    void LoadLevelSelectionScene();
    void TurnSound();
    void SetSound();
    void OpenLink(const std::string& url);
    void OpenRate();
    std::string GetPackageName() const;
    void PlayMenuTheme();
    void ToFadeInExitDialog();
    void FinishedFadeInExitDialog();
    void ToFadeOutExitDialog();
    void FinishedFadeOutExitDialog();
    void YesPressed();
    leap::Routine banner();

private:
    bool soundEnabled() const;
    void click();
};
