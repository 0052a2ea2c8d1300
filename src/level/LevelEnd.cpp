// LevelManager: the three ways a level ends, the stars and their rewards, and the panel
// buttons that leave the level.
#include <cstdio>

#include "core/GameManager.h"
#include "core/GameMusicManager.h"
#include "core/GameSoundManager.h"
#include "core/MovableWorldObject.h"
#include "level/LevelManager.h"
#include "level/WinningFlag.h"
#include "menus/OtherDialogsManager.h"
#include "menus/RewardedGems.h"
#include "platform/Engine.h"
#include "platform/Routine.h"
#include "player/PlayerController.h"
#include "services/AdManagernew.h"

namespace {

// From this level on, StartNextLevel plays the all-levels animation instead of loading another
// scene.
constexpr int kLastLevel = 60;
constexpr float kBannerDelay = 0.3f;
constexpr const char* kAllLevelsFinished = "GameWonPanel_all_levels_fade_in";

}  // namespace

void LevelManager::ReachedWinningFlag() {
    if (AdManagernew::Instance) AdManagernew::Instance->HidenBanner();
    engine().log().info("Winnnnnnnnn");
    // Leaving InGame also stops the clock and the time-up check, as Update runs both in that state
    // only.
    gameState = GameStates::Winning;
    GameSecLeftRunning = false;
    if (PlayerController* p = player ? player : scene().findObjectOfType<PlayerController>()) p->Won();
    FreezeAllObjectsWon();
    showWonPanel();
    if (gameSoundManager) {
        // Stop comes before Play, so it cuts the sounds of play and not the flag's own.
        gameSoundManager->Stop();
        gameSoundManager->Play("flagPulled");
    }
    if (gameMusicManager) gameMusicManager->state = 2;
}

void LevelManager::BossDead() {
    bossAppeared = false;
    gameState = GameStates::WonScreen;
    GameSecLeftRunning = false;
    if (PlayerController* p = player ? player : scene().findObjectOfType<PlayerController>()) p->Won();
    // The monsters that are left go on: only the world objects and the flag are held.
    movingWorldObjects = scene().findObjectsOfType<MovableWorldObject>();
    for (MovableWorldObject* o : movingWorldObjects) o->Freeze();
    if (winningFlag) winningFlag->Freeze();
    showWonPanel();
    if (gameMusicManager) gameMusicManager->state = 2;
}

void LevelManager::showWonPanel() {
    if (auto* a = animatorOf(gameUICanvas)) a->setBool(isFadeOut_hash, true);
    if (gameWonPanel) {
        gameWonPanel->setActive(true);
        if (auto* a = animatorOf(gameWonPanel)) a->setBool(isFadeIn_hash, true);
    }
    if (wonCoinsObtainedText) wonCoinsObtainedText->text = std::to_string(coinsObtainedThisLevel);
    if (wonCoinsAvailableText) wonCoinsAvailableText->text = std::to_string(coinsThisLevel);
    if (wonScoreText) wonScoreText->text = std::to_string(scoreObtainedInLevel);
    // These are the gems owned before this win's stars are paid; GameWonPanel adds those later,
    // one at a time, as its animation runs.
    if (wonGemsText && gameManager) {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%04d", gameManager->gemsOwned);
        wonGemsText->text = buffer;
    }
    // Must come before SetStarsLevel below, which stores the starsEarned worked out here.
    GetGameWonShowStars();
    if (gameManager) {
        // Only a win of the newest open level opens the next one.
        if (gameManager->levelsUnlocked == levelNumber) gameManager->UnlockLevel();
        // Replaying an older level skips the unlock above but still hands in its stars.
        gameManager->SetStarsLevel(levelNumber, starsEarned);
    }
}

void LevelManager::GetGameWonShowStars() {
    // A level without counted coins (0 / 0) earns one star.
    const float ratio = coinsThisLevel > 0
                            ? static_cast<float>(coinsObtainedThisLevel) / static_cast<float>(coinsThisLevel)
                            : 0.0f;
    // Equal counts divide to exactly 1, so the float comparison holds. Of 80 coins, 80 earn three
    // stars, 79 (0.9875) and 40 (0.5) earn two, and 39 (0.4875) earn one.
    if (coinsThisLevel > 0 && ratio == 1.0f)
        starsEarned = 3;
    else if (ratio >= 0.5f)
        starsEarned = 2;
    else
        starsEarned = 1;
}

// Only starts the fade. The load waits in Update for fadeCompleted, and the flag set by the
// calling button tells it which scene to load.
void LevelManager::coverScreen() {
    if (!fadePanel) return;
    fadePanel->setActive(true);
    if (auto* a = animatorOf(fadePanel)) a->setBool(isFadeIn_hash, true);
}

void LevelManager::startBannerRoutine() {
    // The manager is passed as a parameter because parameters are copied into the coroutine's
    // frame. A capture would live in the lambda object, which is gone by the time the wait ends.
    startRoutine([](LevelManager* self) -> leap::Routine {
        co_await leap::WaitSeconds{kBannerDelay};
        (void)self;
        if (AdManagernew::Instance) AdManagernew::Instance->ShowBanner();
    }(this));
}

bool LevelManager::sceneChangeStarted() const {
    return restarting || loadingMenu || loadingNextLevel;
}

// Once the screen has begun to cover for one scene, the load ends in that scene: a second
// button pressed during the fade is ignored.
void LevelManager::StartRestart() {
    if (sceneChangeStarted()) return;
    startBannerRoutine();
    if (soundEnabled()) playClick();
    coverScreen();
    restarting = true;
}

void LevelManager::StartNextLevel() {
    if (sceneChangeStarted()) return;
    if (soundEnabled()) playClick();
    // After the last level no loading flag is set, so the panel's restart and menu buttons still
    // work once the closing animation has been started.
    if (levelNumber < kLastLevel) {
        coverScreen();
        loadingNextLevel = true;
    } else if (auto* a = animatorOf(gameWonPanel)) {
        a->play(kAllLevelsFinished);
    }
    startBannerRoutine();
}

void LevelManager::StartLoadMenu() {
    if (sceneChangeStarted()) return;
    if (soundEnabled()) playClick();
    coverScreen();
    loadingMenu = true;
}

void LevelManager::ViewAdPressed() {
    if (soundEnabled()) playClick();
    // The panel's gem figures stay as they are: the reward is not redrawn.
    showVideoForGems(gameManager);
}

void LevelManager::SkinButtonPressed() {
    if (AdManagernew::Instance) AdManagernew::Instance->HidenBanner();
    if (soundEnabled()) playClick();
    if (otherDialogsManager) otherDialogsManager->SkinsPanelFadeIn();
}

void LevelManager::OpenLink(const std::string& url) {
    if (soundEnabled()) playClick();
    // Where no platform service exists, the button gives its click and nothing opens.
    if (auto& platform = engine().services().platform) platform->openUrl(url);
}

// Brings up the rating pop-up after levels 5, 8 and 10, as long as the stored CheckRate is 0,
// which is also the value read when nothing was stored.
void LevelManager::CheckShowRate() {
    if (engine().prefs().getInt("CheckRate", 0) != 0) return;
    if (levelNumber != 5 && levelNumber != 8 && levelNumber != 10) return;
    if (_popupRate) _popupRate->setActive(true);
}
