#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameStates.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/UI.h"

class Boss;
class GameManager;
class GameMusicManager;
class GameSoundManager;
class GameUIIcons;
class Monster;
class MovableWorldObject;
class OtherDialogsManager;
class PlayerController;
class ScoreEarnedText;
class WinningFlag;

// The hub of a level: its number, state, countdown, score and coins, the ready phase, the
// freezing and pausing of the world, and the on-screen buttons passed on to the player.
class LevelManager : public leap::Behaviour {
public:
    // How far right of the view's right edge the activator stands.
    static constexpr float kActivatorOffset = 0.7f;

    leap::GameObject* bossHPPanel = nullptr;
    leap::AudioPlayer* audioSource = nullptr;
    leap::GameObject* gameUICanvas = nullptr;
    leap::Text* GameSecLeftText = nullptr;
    leap::Text* scoreText = nullptr;
    leap::Animator* scoreTextAnim = nullptr;
    leap::Text* coinsAvailableText = nullptr;
    leap::Text* coinsObtainedText = nullptr;
    leap::Animator* coinsObtainedTextAnim = nullptr;
    GameUIIcons* iconTimeLeft = nullptr;
    GameUIIcons* iconCoin = nullptr;
    leap::GameObject* HurryUpObject = nullptr;
    leap::Animator* HurryUpAnimator = nullptr;
    bool HurryUpAlready = false;
    bool HurryUpFlashing = false;
    int scoreEarnedCanvasCount = 8;
    leap::Prefab scoreEarnedCanvas;
    std::vector<leap::GameObject*> scoreEarnedCanvases;
    leap::GameObject* readyCanvas = nullptr;
    leap::Text* levelNoText = nullptr;
    float readyStayDuration = 1.5f;
    float readyStayLeft = 0.0f;
    float readyFadeDuration = 0.5f;
    float readyFadeLeft = 0.0f;
    leap::GameObject* pausedPanel = nullptr;
    leap::Button* soundButton = nullptr;
    std::string mutedSprite;
    std::string unMutedSprite;
    bool pauseCompleted = false;
    leap::GameObject* gameOverPanel = nullptr;
    leap::GameObject* gameWonPanel = nullptr;
    leap::Text* wonCoinsObtainedText = nullptr;
    leap::Text* wonCoinsAvailableText = nullptr;
    leap::Text* wonScoreText = nullptr;
    leap::Text* wonGemsText = nullptr;
    leap::GameObject* otherDialogManagerObject = nullptr;
    OtherDialogsManager* otherDialogsManager = nullptr;
    bool loadingMenu = false;
    bool restarting = false;
    bool loadingNextLevel = false;
    bool fadeCompleted = false;
    leap::GameObject* fadePanel = nullptr;
    GameSoundManager* gameSoundManager = nullptr;
    GameMusicManager* gameMusicManager = nullptr;
    GameManager* gameManager = nullptr;
    WinningFlag* winningFlag = nullptr;
    PlayerController* player = nullptr;
    leap::GameObject* activator = nullptr;
    leap::GameObject* leftShredder = nullptr;
    leap::GameObject* sweepingShredder = nullptr;
    leap::BoxShape* activatorBoxCol = nullptr;
    leap::Vec3 leftViewportVector3;
    leap::Vec3 rightViewportVector3;
    leap::Animator* readyCanvasAnim = nullptr;
    ScoreEarnedText* cc = nullptr;
    std::vector<Monster*> monsters;
    std::vector<MovableWorldObject*> movingWorldObjects;
    std::vector<ScoreEarnedText*> scoreEarnedTexts;
    bool firstStart = true;
    int levelNumber = 0;
    bool hasLevelNumber = false;  // the scene's name is a level number
    bool isWater = false;
    bool GameSecLeftRunning = false;
    bool isTimeFrozen = false;
    // Coins available in this level, raised by its coins and coin blocks. Held by the level's
    // own controller (each load builds a new one) rather than class-wide.
    int coinsThisLevel = 0;
    int coinsObtainedThisLevel = 0;
    int scoreObtainedInLevel = 0;
    GameStates gameState = GameStates::GettingReady;
    int GameSecAllowed = 300;
    float GameSecLeft = 0.0f;
    float NewGameSecLeft = 0.0f;
    std::uint8_t starsEarned = 0;
    int musicToPlay = 1;
    bool toSuperPending = false;
    bool invinciblePending = false;
    bool bossAppeared = false;
    Boss* boss = nullptr;
    leap::Camera* mainCam = nullptr;
    std::array<std::string, 350> numString;
    int isFadeIn_hash = leap::Animator::stringToHash("isFadeIn");
    int isFadeOut_hash = leap::Animator::stringToHash("isFadeOut");
    int isFading_hash = leap::Animator::stringToHash("isFading");
    int isHidden_hash = leap::Animator::stringToHash("isHidden");
    leap::GameObject* _popupRate = nullptr;

    // The level number a scene name stands for: a plain decimal number, or nothing.
    static std::optional<int> levelNumberFromSceneName(std::string_view name);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    void Initialization();
    void DisplayCoinText();
    void DecreaseGameSecleft();
    void IncreaseScore(int score, leap::Vec3 objectPos);
    void IncreaseScore(int score);
    void IncreaseCoin(int coinSize);

    void SetPlayerJumpButtonDown();
    void SetPlayerJumpButtonUp();
    void SetPlayerShootButtonDown();
    void SetPlayerShootButtonUp();
    void SetPlayerIsMoveLeft();
    void SetPlayerIsMoveRight();
    void SetPlayerNotMoveLeft();
    void SetPlayerNotMoveRight();

    void FreezeAllObjectsPause();
    void FreezeAllObjectsTransition();
    void FreezeAllObjectsLost();
    void FreezeAllObjectsWon();
    void UnfreezeAllObjectsPause();
    void UnfreezeAllObjectsTransition();
    void UnfreezeAppearedMonsterOnStart();
    void PauseGame();
    void UnPauseGame();
    void GameResumes();
    void AddOnWithPause();
    void AddOnWithoutPause();

    void GameOverStarts();
    void SetSound();

    // Level end: the flag, the boss, the won panel's stars and the buttons that leave the level.
    void ReachedWinningFlag();
    void BossDead();
    void GetGameWonShowStars();
    void StartRestart();
    void StartNextLevel();
    void StartLoadMenu();
    void ViewAdPressed();
    void SkinButtonPressed();
    void OpenLink(const std::string& url);
    void CheckShowRate();

private:
    struct FreezeColumns {
        bool freeze = true;
        bool activator = false;  // switch the activation trigger's box shape
        bool icons = false;
        bool popups = false;
        bool skipWorldInTransition = false;
    };
    void visitWorld(const FreezeColumns& columns);
    const std::string& threeDigits(int value);
    void playClick();
    void backKeyCascade(bool unpauseWhenNoDialog);
    void applySoundSetting();
    leap::Animator* animatorOf(leap::GameObject* object) const;
    bool soundEnabled() const;

    // The level's view of the player, the enemies and the dialogs. Each of these collaborators
    // arrives with its own behaviour; until it is in the scene the level runs without it.
    bool playerTransitionFrozen() const;
    void playerStartsDying();
    void playerFreezeOnPause();
    void playerUnfreezeAfterPause();
    void applyPendingAddOns();
    std::vector<Monster*> activeMonsters() const;
    void freezeMonsters(bool freeze);
    void freezeWinningFlag(bool freeze);
    // The boss's health-panel animation, the boss looked up afresh.
    leap::Animator* bossPanelAnim();
    void setBossPanelHidden(bool hidden);
    void openAddOnDialog();
    void showWonPanel();
    void coverScreen();
    bool sceneChangeStarted() const;
    void startBannerRoutine();

    std::string m_outOfRangeText;
};
