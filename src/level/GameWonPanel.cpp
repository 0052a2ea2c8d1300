/*
 * Plays out the stars of a won level, driven by the panel's animation calling the exposed methods
 * in turn. An earned star goes through payStar, which pays a gem and sets that star's animator
 * flag; the first star not earned leads to showButtons instead. The star count is read from
 * LevelManager, so it must be set before the animation reaches the second star.
 */
#include "level/GameWonPanel.h"

#include <cstdio>

#include "core/GameManager.h"
#include "core/GameSoundManager.h"
#include "level/LevelManager.h"
#include "platform/Engine.h"
#include "services/AdManagernew.h"

namespace {

template <class T>
T* behaviourOn(leap::Scene& scene, std::string_view name) {
    leap::GameObject* o = scene.find(name);
    return o ? o->getComponent<T>() : nullptr;
}

}  // namespace

void GameWonPanel::Awake() {
    levelManager = scene().findObjectOfType<LevelManager>();
    gameManager = behaviourOn<GameManager>(scene(), "GameManager");
    gameSoundManager = behaviourOn<GameSoundManager>(scene(), "GameSoundManager");
    anim = gameObject().getComponent<leap::Animator>();
    expose("DisplayStar1", [this] { DisplayStar1(); });
    expose("CheckStar2", [this] { CheckStar2(); });
    expose("CheckStar3", [this] { CheckStar3(); });
    expose("ButtonsFadeIn", [this] { ButtonsFadeIn(); });
    expose("AllLevelsFinished", [this] { AllLevelsFinished(); });
}

// The gem is added before the text is written, so the figure follows the payment: 8 gems show as
// 0008.
void GameWonPanel::payStar(int starHash) {
    if (gameManager) gameManager->AddGem(1);
    if (gemsText && gameManager) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%04d", gameManager->gemsOwned);
        gemsText->text = buffer;
    }
    if (anim) anim->setBool(starHash, true);
    if (gameSoundManager) gameSoundManager->Play("starAppears");
}

void GameWonPanel::showButtons(const char* logLine) {
    if (anim) anim->setBool(isButton_hash, true);
    engine().log().info(logLine);
    if (AdManagernew::Instance) AdManagernew::Instance->ShowAdUnit("end_game", false);
}

void GameWonPanel::DisplayStar1() { payStar(isStar1_hash); }

void GameWonPanel::CheckStar2() {
    // Without a level manager the win counts as one star. This path shows the buttons without the
    // rating check.
    if (!levelManager || levelManager->starsEarned < 2) {
        showButtons("show full ads 111");
        return;
    }
    payStar(isStar2_hash);
}

void GameWonPanel::CheckStar3() {
    // With three stars the buttons are left to ButtonsFadeIn, the animation's next call.
    if (levelManager && levelManager->starsEarned == 3) {
        payStar(isStar3_hash);
        return;
    }
    if (levelManager) levelManager->CheckShowRate();
    showButtons("show full ads 222");
}

void GameWonPanel::ButtonsFadeIn() {
    if (levelManager) levelManager->CheckShowRate();
    showButtons("show full ads 333");
}

void GameWonPanel::AllLevelsFinished() {
    if (gameSoundManager) gameSoundManager->Play("allLevelsFinished");
}
