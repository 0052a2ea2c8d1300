#pragma once

#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/UI.h"

class GameManager;
class GameSoundManager;
class LevelManager;

// The level-won panel. Its animation fades it in and then calls DisplayStar1, CheckStar2,
// CheckStar3 and ButtonsFadeIn in turn; each star shown pays one gem.
class GameWonPanel : public leap::Behaviour {
public:
    LevelManager* levelManager = nullptr;
    GameManager* gameManager = nullptr;
    leap::Animator* anim = nullptr;
    leap::Text* gemsText = nullptr;
    GameSoundManager* gameSoundManager = nullptr;

    int isStar1_hash = leap::Animator::stringToHash("isStar1");
    int isStar2_hash = leap::Animator::stringToHash("isStar2");
    int isStar3_hash = leap::Animator::stringToHash("isStar3");
    int isButton_hash = leap::Animator::stringToHash("isButton");

    void Awake() override;

    void DisplayStar1();
    void CheckStar2();
    void CheckStar3();
    void ButtonsFadeIn();
    // Called by the all-levels-finished animation as it begins: the fanfare.
    void AllLevelsFinished();

private:
    void payStar(int starHash);
    void showButtons(const char* logLine);
};
