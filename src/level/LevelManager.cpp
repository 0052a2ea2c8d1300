/*
 * Runs one level from the ready screen through play to its end. Awake finds the level number and
 * the scene's objects, Start resets the counters and freezes the world, and Update then acts on
 * gameState: it times the ready screen, runs the clock and answers the back key. Play begins, and
 * normally returns after a pause, when the HUD's fade-in leads to GameResumes. The freeze variants
 * share visitWorld, while the player is frozen by separate calls. Buttons ask for a scene change
 * by setting a flag, which Update carries out once the fade is complete.
 */
#include "level/LevelManager.h"

#include <charconv>
#include <cstdio>

#include "core/GameManager.h"
#include "core/GameMusicManager.h"
#include "core/GameSoundManager.h"
#include "core/MovableWorldObject.h"
#include "core/SoundSetting.h"
#include "enemies/Monster.h"
#include "enemies/boss/Boss.h"
#include "level/GameUIIcons.h"
#include "level/ScoreEarnedText.h"
#include "level/WinningFlag.h"
#include "menus/OtherDialogsManager.h"
#include "menus/RateGameControl.h"
#include "platform/Engine.h"
#include "player/PlayerController.h"
#include "services/AdManagernew.h"

namespace {

constexpr const char* kTextShrink = "gameUI_text_shrink";
constexpr const char* kHurryUpFlash = "hurryup_flash";
constexpr const char* kHudFadeInState = "gameUI_fade_in";
constexpr const char* kHudFadeOutState = "gameUI_fade_out";

// The width is a minimum, not a limit: with 3 digits, 7 becomes 007 and 1234 stays 1234.
std::string padded(int value, int digits) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%0*d", digits, value);
    return buffer;
}

template <class T>
T* behaviourOn(leap::Scene& scene, std::string_view name) {
    leap::GameObject* o = scene.find(name);
    return o ? o->getComponent<T>() : nullptr;
}

}  // namespace

std::optional<int> LevelManager::levelNumberFromSceneName(std::string_view name) {
    int value = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
    // The whole name has to be the number. Parsing 12b stops at the b and is refused, as are an
    // empty name, a number too large for int and a negative one; 12 gives 12.
    if (name.empty() || ec != std::errc() || end != name.data() + name.size() || value < 0)
        return std::nullopt;
    return value;
}

void LevelManager::Awake() {
    const std::string& sceneName = engine().sceneName();
    // Kept apart from levelNumber because 0 is ambiguous: a scene named 0 has a number, while a
    // scene without one also counts as level 0. StartNextLevel's load in Update depends on the
    // difference.
    hasLevelNumber = false;
    if (auto number = levelNumberFromSceneName(sceneName)) {
        levelNumber = *number;
        hasLevelNumber = true;
    } else {
        engine().log().error(
            "level scene \"" + sceneName +
            "\": the scene name is not a level number; the level counts as level 0; its next level "
            "is the level selection");
        levelNumber = 0;
    }

    // Made once, so the clock and coin texts need no formatting during play. threeDigits reads
    // these strings, so they must exist before Initialization writes the first texts.
    for (std::size_t i = 0; i < numString.size(); ++i) numString[i] = padded(static_cast<int>(i), 3);

    mainCam = engine().mainCamera();
    // Cleared here, before the coins add themselves. Initialization resets the coins obtained but
    // leaves this total alone.
    coinsThisLevel = 0;

    if (scoreEarnedCanvas) {
        // The popups are created ahead and hidden. IncreaseScore reuses whichever is inactive, so
        // this count is also the number that can show at once.
        for (int i = 0; i < scoreEarnedCanvasCount; ++i) {
            leap::GameObject& popup = scene().instantiate(scoreEarnedCanvas, {});
            popup.setActive(false);
            scoreEarnedCanvases.push_back(&popup);
        }
    }

    if (mainCam) {
        leap::GameObject& cam = mainCam->gameObject();
        activator = cam.findChild("Activator");
        leftShredder = cam.findChild("LeftShredder");
        sweepingShredder = cam.findChild("SweepingShredder");
        activatorBoxCol = activator ? activator->getComponent<leap::BoxShape>() : nullptr;
        // The view's right and left edges in world coordinates, from which the camera's helper
        // areas are placed. Taking them from the camera fits the areas to the actual width of the
        // view.
        rightViewportVector3 = mainCam->viewportToWorldPoint({1.0f, 0.0f, 0.0f});
        leftViewportVector3 = mainCam->viewportToWorldPoint({0.0f, 0.0f, 0.0f});
        // Children of the camera: they keep these offsets from the view as it scrolls.
        if (activator) {
            const float x = rightViewportVector3.x + kActivatorOffset;
            activator->setPosition({x, activator->position().y, 0.0f});
        }
        if (sweepingShredder) {
            // The sweeping area takes the activator's height when there is one, and otherwise
            // keeps its own.
            const float y = activator ? activator->position().y : sweepingShredder->position().y;
            sweepingShredder->setPosition({rightViewportVector3.x + 3.5f, y, 0.0f});
        }
        if (leftShredder)
            leftShredder->setPosition({leftViewportVector3.x - 2.5f, leftShredder->position().y, 0.0f});
    }

    audioSource = gameObject().getComponent<leap::AudioPlayer>();
    player = scene().findObjectOfType<PlayerController>();
    gameSoundManager = behaviourOn<GameSoundManager>(scene(), "GameSoundManager");
    gameManager = behaviourOn<GameManager>(scene(), "GameManager");
    gameMusicManager = behaviourOn<GameMusicManager>(scene(), "GameMusicManager");
    winningFlag = scene().findObjectOfType<WinningFlag>();
    readyCanvasAnim = readyCanvas ? readyCanvas->getComponentInChildren<leap::Animator>() : nullptr;

    HurryUpAlready = false;
    HurryUpFlashing = false;
    if (HurryUpObject) HurryUpObject->setActive(false);
    bossAppeared = false;
}

void LevelManager::Start() {
    Initialization();
    if (bossHPPanel) bossHPPanel->setActive(false);
}

void LevelManager::Initialization() {
    gameState = GameStates::GettingReady;
    GameSecLeftRunning = false;
    isTimeFrozen = false;
    coinsObtainedThisLevel = 0;
    scoreObtainedInLevel = 0;

    GameSecLeft = static_cast<float>(GameSecAllowed);
    if (GameSecLeftText) GameSecLeftText->text = threeDigits(GameSecAllowed);
    if (scoreText) scoreText->text = padded(0, 6);
    if (coinsObtainedText) coinsObtainedText->text = threeDigits(0);

    coinsObtainedTextAnim =
        coinsObtainedText ? coinsObtainedText->gameObject().getComponent<leap::Animator>() : nullptr;
    scoreTextAnim = scoreText ? scoreText->gameObject().getComponent<leap::Animator>() : nullptr;

    if (levelNoText) levelNoText->text = "Level " + std::to_string(levelNumber);

    if (readyCanvas) readyCanvas->setActive(true);
    // The HUD stays off during the ready screen. Update switches it on afterwards, and its fade-in
    // is what starts play.
    for (leap::GameObject* o : {gameUICanvas, pausedPanel, gameWonPanel, gameOverPanel})
        if (o) o->setActive(false);
    for (leap::GameObject* o : {otherDialogManagerObject, fadePanel})
        if (o) o->setActive(true);

    // World and player are held through the ready screen as in a pause, so GameResumes can release
    // them in the same way at the first start and after later pauses.
    FreezeAllObjectsPause();
    playerFreezeOnPause();

    readyStayLeft = readyStayDuration;
    readyFadeLeft = readyFadeDuration;

    applySoundSetting();
    if (gameMusicManager) gameMusicManager->Stop();

    toSuperPending = false;
    invinciblePending = false;

    // Coins add themselves 0.1 s after their creation; the total is shown once they have.
    invoke([this] { DisplayCoinText(); }, 0.2f);
}

void LevelManager::DisplayCoinText() {
    if (coinsAvailableText) coinsAvailableText->text = threeDigits(coinsThisLevel);
}

void LevelManager::Update() {
    // The flags stay set after the load is requested, so the pending check keeps the following
    // frames from requesting it again.
    if (fadeCompleted && !engine().sceneLoadPending()) {
        // A scene outside the list (a level built by a tool or a test) reloads itself, and
        // one without a level number has no next level: the level selection follows it.
        const int index = engine().sceneIndex();
        if (restarting) {
            if (index >= 0)
                engine().loadScene(index);
            else
                engine().reloadScene();
        } else if (loadingMenu) {
            engine().loadScene("0B");
        } else if (loadingNextLevel) {
            if (hasLevelNumber && index >= 0)
                engine().loadScene(index + 1);
            else
                engine().loadScene("0B");
        }
    }

    const leap::Input& input = engine().input();
    const bool escape = input.getKeyDown(leap::Key::Escape);
    // Over a panel the pad's B goes back too; in play it shoots.
    const bool back = escape || input.getKeyDown(leap::Key::Back);
    switch (gameState) {
        case GameStates::GettingReady: {
            const float dt = engine().time().deltaTime;
            // The two counts run one after the other: the frame that ends the stay starts the fade
            // animation, and the fade is counted from the next frame. readyFadeDuration must be
            // above zero, because the step that shows the HUD is reached only while readyFadeLeft
            // is positive.
            if (readyStayLeft > 0.0f) {
                readyStayLeft -= dt;
                if (readyStayLeft <= 0.0f && readyCanvasAnim) readyCanvasAnim->setBool(isFading_hash, true);
            } else if (readyFadeLeft > 0.0f) {
                readyFadeLeft -= dt;
                if (readyFadeLeft <= 0.0f) {
                    if (readyCanvas) readyCanvas->setActive(false);
                    // The state stays GettingReady until the HUD's fade-in ends in GameResumes.
                    // Both counts are used up by then, so nothing here runs twice.
                    if (gameUICanvas) gameUICanvas->setActive(true);
                }
            }
            break;
        }
        case GameStates::InGame:
            // Time is up at -1, not at 0. Truncation makes 0 of everything between 1 and -1, so
            // the text turns to 000 only as the clock reaches -1, and the player starts dying on
            // the next frame.
            if (!(GameSecLeft > -1.0f))
                playerStartsDying();
            else if (GameSecLeftRunning && !isTimeFrozen)
                DecreaseGameSecleft();
            if (escape) PauseGame();
            break;
        case GameStates::PausedScreen:
            // PauseGame clears pauseCompleted, so the back key does nothing until the pause is
            // marked complete.
            if (pauseCompleted && back) backKeyCascade(true);
            break;
        case GameStates::Dying:
        case GameStates::Winning:
        case GameStates::WonScreen:
            // The level is over in these states, so back can close a dialog but has no pause to
            // undo.
            if (back) backKeyCascade(false);
            break;
        case GameStates::DeadScreen:
        case GameStates::BossWinning:
            break;
    }
}

void LevelManager::DecreaseGameSecleft() {
    const float old = GameSecLeft;
    const float next = old - engine().time().deltaTime;
    NewGameSecLeft = next;
    const int oldWhole = static_cast<int>(old);
    // Going from 299.01 to 298.99 changes the whole part from 299 to 298, and the text becomes
    // 299. Frames within the same second leave it alone.
    const int nextWhole = static_cast<int>(next);
    // The text changes only when the shown number does: the time rounded up.
    if (nextWhole != oldWhole && GameSecLeftText) GameSecLeftText->text = threeDigits(oldWhole);
    GameSecLeft = next;
    // Starts in the first frame below 50 seconds. HurryUpAlready limits it to once a level, while
    // HurryUpFlashing tells the pause code that the banner's animation has to be held. A level
    // that allows less time than this gets the warning as soon as its clock runs.
    if (nextWhole <= 49 && !HurryUpAlready) {
        if (HurryUpObject) HurryUpObject->setActive(true);
        if (HurryUpAnimator) HurryUpAnimator->play(kHurryUpFlash);
        if (gameSoundManager) gameSoundManager->Play("clockTicking");
        HurryUpAlready = true;
        HurryUpFlashing = true;
    }
}

void LevelManager::IncreaseScore(int score, leap::Vec3 objectPos) {
    // A level full of high scores must not wrap the count.
    scoreObtainedInLevel = leap::addSaturated(scoreObtainedInLevel, score);
    if (scoreText) scoreText->text = padded(scoreObtainedInLevel, 6);
    // A score of zero or less is still added and written above, but gets no animation and no
    // popup. The overload without a position ignores such a score altogether.
    if (score <= 0) return;
    if (scoreTextAnim) scoreTextAnim->play(kTextShrink);

    // Takes the first hidden popup. When all are showing, the points still count but no new popup
    // appears.
    for (leap::GameObject* popup : scoreEarnedCanvases) {
        if (popup->activeSelf()) continue;
        popup->setPosition(objectPos);
        // A child of the camera keeps its place in the view as the view moves.
        if (mainCam) popup->setParent(&mainCam->gameObject(), true);
        popup->setActive(true);
        cc = popup->getComponent<ScoreEarnedText>();
        if (cc) cc->ShowScore(score);
        return;
    }
}

void LevelManager::IncreaseScore(int score) {
    if (score < 1) return;
    scoreObtainedInLevel = leap::addSaturated(scoreObtainedInLevel, score);
    if (scoreText) scoreText->text = padded(scoreObtainedInLevel, 6);
    if (scoreTextAnim) scoreTextAnim->play(kTextShrink);
}

void LevelManager::IncreaseCoin(int coinSize) {
    coinsObtainedThisLevel += coinSize;
    if (coinsObtainedText) coinsObtainedText->text = threeDigits(coinsObtainedThisLevel);
    if (coinsObtainedTextAnim) coinsObtainedTextAnim->play(kTextShrink);
}

// One pass serves both freezing and unfreezing, so the two reach the same kinds of objects. The
// flags in c choose what is included besides the monsters, the moving objects and the winning
// flag.
void LevelManager::visitWorld(const FreezeColumns& c) {
    // A pause during a form change leaves the world to the transition, which already holds it.
    const bool world = !(c.skipWorldInTransition && playerTransitionFrozen());
    if (world) {
        if (c.activator && activatorBoxCol) activatorBoxCol->setEnabled(!c.freeze);
        // The lists are searched anew in each pass, since objects can come and go between freezes.
        // freezeMonsters works on the stored list, so it has to be filled first.
        monsters = activeMonsters();
        freezeMonsters(c.freeze);
        movingWorldObjects = scene().findObjectsOfType<MovableWorldObject>();
        for (MovableWorldObject* o : movingWorldObjects) c.freeze ? o->Freeze() : o->Unfreeze();
        freezeWinningFlag(c.freeze);
        if (c.icons) {
            // An unfreeze leaves the clock icon still while isTimeFrozen holds, so the icon
            // matches the stopped clock.
            if (iconTimeLeft) {
                if (c.freeze)
                    iconTimeLeft->Freeze();
                else if (!isTimeFrozen)
                    iconTimeLeft->Unfreeze();
            }
            if (iconCoin) c.freeze ? iconCoin->Freeze() : iconCoin->Unfreeze();
        }
    }
    // Outside the world block, so a pause in the middle of a form change still holds the score
    // popups.
    if (c.popups) {
        scoreEarnedTexts = scene().findObjectsOfType<ScoreEarnedText>();
        for (ScoreEarnedText* t : scoreEarnedTexts) c.freeze ? t->Freeze() : t->Unfreeze();
    }
}

void LevelManager::FreezeAllObjectsPause() {
    visitWorld(
        {.freeze = true, .activator = true, .icons = true, .popups = true, .skipWorldInTransition = true});
}

// Has no skipWorldInTransition, so it takes hold of the world even when the player is already
// marked as changing form. The score popups keep moving.
void LevelManager::FreezeAllObjectsTransition() {
    visitWorld({.freeze = true, .activator = true, .icons = true});
}

// Leaves the activator, the HUD icons and the score popups as they are.
void LevelManager::FreezeAllObjectsLost() {
    visitWorld({.freeze = true});
}

void LevelManager::FreezeAllObjectsWon() {
    visitWorld({.freeze = true});
}

void LevelManager::UnfreezeAllObjectsPause() {
    visitWorld(
        {.freeze = false, .activator = true, .icons = true, .popups = true, .skipWorldInTransition = true});
}

void LevelManager::UnfreezeAllObjectsTransition() {
    visitWorld({.freeze = false, .activator = true, .icons = true});
}

void LevelManager::PauseGame() {
    // Only running play can be paused. Calls during the ready screen, an existing pause or an
    // ending change nothing, so callers need not check the state.
    if (gameState != GameStates::InGame) return;
    pauseCompleted = false;
    gameState = GameStates::PausedScreen;
    GameSecLeftRunning = false;
    playerFreezeOnPause();
    FreezeAllObjectsPause();
    if (gameSoundManager) gameSoundManager->Pause();
    if (gameMusicManager) gameMusicManager->Pause();
    if (pausedPanel) {
        pausedPanel->setActive(true);
        if (auto* a = animatorOf(pausedPanel)) a->setBool(isFadeIn_hash, true);
    }
    if (auto* a = animatorOf(gameUICanvas)) a->setBool(isFadeOut_hash, true);
    // The banner is not part of visitWorld, so its animation is stopped here by its speed and set
    // going again in GameResumes.
    if (HurryUpFlashing && HurryUpAnimator) HurryUpAnimator->speed = 0.0f;
    if (bossAppeared) setBossPanelHidden(true);
}

void LevelManager::UnPauseGame() {
    if (soundEnabled()) playClick();
    // The HUD comes back; once it has, it calls GameResumes.
    leap::Animator* hud = animatorOf(gameUICanvas);
    if (hud) hud->setBool(isFadeOut_hash, false);
    if (pausedPanel && pausedPanel->activeSelf())
        if (auto* a = animatorOf(pausedPanel)) a->setBool(isFadeIn_hash, false);
    // A pause undone before the HUD began to fade (both in one frame), or with the HUD away,
    // leaves no call to come from the HUD: the level resumes here, and the panel goes.
    const bool hudWillResume = hud && gameUICanvas->activeInHierarchy() &&
                               (hud->isInState(kHudFadeOutState) ||
                                (hud->isInState(kHudFadeInState) && hud->normalizedTime() < 1.0f));
    // In other states the call ends with the click and the animator flags, so it cannot put a
    // finished level back into play.
    if (gameState == GameStates::PausedScreen && !hudWillResume) {
        if (pausedPanel) pausedPanel->setActive(false);
        GameResumes();
    }
}

void LevelManager::GameResumes() {
    // The first call ends the ready screen: it wakes the monsters already in reach and starts the
    // level's music. Later calls follow a pause and let the music go on from where it stopped.
    if (firstStart) {
        UnfreezeAppearedMonsterOnStart();
        if (gameMusicManager) gameMusicManager->Play(musicToPlay);
        firstStart = false;
    } else if (gameMusicManager) {
        gameMusicManager->Resume();
    }
    // Before the unfreeze: a monster moves again only in InGame.
    gameState = GameStates::InGame;
    UnfreezeAllObjectsPause();
    playerUnfreezeAfterPause();
    // A form change still under way holds the world: its end starts the clock.
    GameSecLeftRunning = !playerTransitionFrozen();
    if (gameSoundManager) gameSoundManager->UnPause();
    // Comes after the unfreeze, because growing starts a freeze of its own that has to stay on.
    applyPendingAddOns();
    if (HurryUpFlashing && HurryUpAnimator) HurryUpAnimator->speed = 1.0f;
    if (bossAppeared) setBossPanelHidden(false);
}

void LevelManager::OnApplicationPause(bool paused) {
    (void)paused;
    // Either way: the player comes back to the paused panel.
    if (gameState == GameStates::InGame) PauseGame();
}

void LevelManager::AddOnWithPause() {
    // The dialog opens whatever the state, while PauseGame acts only during play.
    openAddOnDialog();
    PauseGame();
}

void LevelManager::AddOnWithoutPause() {
    if (soundEnabled()) playClick();
    openAddOnDialog();
}

// Shows the losing side of the level's end. Neither gameState nor the clock is set here;
// playerStartsDying sets both before calling it.
void LevelManager::GameOverStarts() {
    if (AdManagernew::Instance) AdManagernew::Instance->HidenBanner();
    engine().log().info("Loseeeeeeeeee");
    if (auto* a = animatorOf(gameUICanvas)) a->setBool(isFadeOut_hash, true);
    if (gameOverPanel) {
        gameOverPanel->setActive(true);
        if (auto* a = animatorOf(gameOverPanel)) a->setBool(isFadeIn_hash, true);
    }
    if (bossAppeared)
        if (leap::Animator* panel = bossPanelAnim()) panel->setBool(isFadeIn_hash, false);
    FreezeAllObjectsLost();
    if (gameMusicManager) gameMusicManager->state = 2;
    if (gameManager) gameManager->PlayerToNormal();
}

void LevelManager::SetSound() {
    if (gameManager) gameManager->TurnSound();
    applySoundSetting();
}

void LevelManager::applySoundSetting() {
    ::applySoundSetting(soundEnabled(), soundButton, unMutedSprite, mutedSprite, gameSoundManager,
                        gameMusicManager);
}

bool LevelManager::soundEnabled() const {
    // Without a game manager the sound counts as on.
    return gameManager ? gameManager->IsSoundEnabled : true;
}

void LevelManager::playClick() {
    if (audioSource) audioSource->play();
}

leap::Animator* LevelManager::animatorOf(leap::GameObject* object) const {
    return object ? object->getComponent<leap::Animator>() : nullptr;
}

// Returns a reference, and values outside the table share one string: a second such call
// overwrites the first, so use or copy the result before calling again. 7 gives 007 from the
// table.
const std::string& LevelManager::threeDigits(int value) {
    if (value >= 0 && value < static_cast<int>(numString.size()))
        return numString[static_cast<std::size_t>(value)];
    // Beyond the ready-made strings (a level with 350 coins or more): written out in full.
    m_outOfRangeText = padded(value, 3);
    return m_outOfRangeText;
}

// One press does one thing: it closes a dialog, answers the rating pop-up or, if the caller allows
// it, ends the pause.
void LevelManager::backKeyCascade(bool unpauseWhenNoDialog) {
    // The dialogs of the skins, add-ons and gems go first, one at a time, each only once it
    // has finished appearing.
    if (otherDialogsManager && otherDialogsManager->closeTopDialog()) return;
    // Then the rating pop-up, answered as a star below the top one answers it: it closes and
    // asks again another time.
    if (_popupRate && _popupRate->activeInHierarchy()) {
        auto* rate = _popupRate->getComponent<RateGameControl>();
        if (rate && rate->hasAppeared()) rate->ClickStar(0);
        // The press is used up even while the pop-up is still appearing, so it does not fall
        // through and unpause the level behind it.
        return;
    }
    if (unpauseWhenNoDialog) UnPauseGame();
}

// On-screen buttons, passed on to the player.
void LevelManager::SetPlayerJumpButtonDown() {
    if (player) player->JumpButtonDown();
}
void LevelManager::SetPlayerJumpButtonUp() {
    if (player) player->JumpButtonUp();
}
void LevelManager::SetPlayerShootButtonDown() {
    if (player) player->ShootButtonDown();
}
void LevelManager::SetPlayerShootButtonUp() {
    if (player) player->ShootButtonUp();
}
// Through the player's setters, so it knows these flags are the buttons' and not the keyboard's.
void LevelManager::SetPlayerIsMoveLeft() {
    if (player) player->SetIsMoveLeft();
}
void LevelManager::SetPlayerIsMoveRight() {
    if (player) player->SetIsMoveRight();
}
void LevelManager::SetPlayerNotMoveLeft() {
    if (player) player->SetNotMoveLeft();
}
void LevelManager::SetPlayerNotMoveRight() {
    if (player) player->SetNotMoveRight();
}

bool LevelManager::playerTransitionFrozen() const {
    // Without a player no form change can hold the world, so the answer is false.
    return player && player->isTransitionFrozen;
}

void LevelManager::playerStartsDying() {
    if (player) {
        player->Starts_Dying();
        return;
    }
    // Without a player in the scene the level plays its side of the player's death itself.
    if (gameSoundManager) {
        gameSoundManager->Stop();
        gameSoundManager->Play("playerDies");
    }
    GameSecLeftRunning = false;
    gameState = GameStates::Dying;
    GameOverStarts();
}

void LevelManager::playerFreezeOnPause() {
    if (player) player->FreezeOnPause();
}
void LevelManager::playerUnfreezeAfterPause() {
    if (player) player->UnfreezeAfterPause();
}

void LevelManager::applyPendingAddOns() {
    // One sound covers both add-ons when they are pending together.
    if (toSuperPending || invinciblePending)
        if (gameSoundManager) gameSoundManager->Play("TransitUp");
    if (toSuperPending) {
        // Growing freezes the world again for the form change.
        if (player && player->playerState == PlayerController::PlayerStates::Normal) player->UpgradeToSuper();
        // Cleared even if the player was not in its normal form, so an add-on that had no effect
        // does not wait for the next resume.
        toSuperPending = false;
    }
    if (invinciblePending) {
        if (player) player->SetInvincible();
        invinciblePending = false;
    }
}

std::vector<Monster*> LevelManager::activeMonsters() const {
    return scene().findObjectsOfType<Monster>();
}
void LevelManager::freezeMonsters(bool freeze) {
    for (Monster* m : monsters) freeze ? m->Freeze() : m->Unfreeze();
}
void LevelManager::freezeWinningFlag(bool freeze) {
    if (winningFlag) freeze ? winningFlag->Freeze() : winningFlag->Unfreeze();
}
leap::Animator* LevelManager::bossPanelAnim() {
    // Looked up on each call, so a boss that came into the scene during play is found. Without one
    // the result is null, which the callers check.
    boss = scene().findObjectOfType<Boss>();
    return boss ? boss->HPPanelAnim : nullptr;
}
void LevelManager::setBossPanelHidden(bool hidden) {
    if (leap::Animator* panel = bossPanelAnim()) panel->setBool(isHidden_hash, hidden);
}
// The activator wakes what it reaches, so monsters already to its left when play starts are woken
// here. With the activator at x = 12, a monster at 11.9 is woken and one at 12 waits.
void LevelManager::UnfreezeAppearedMonsterOnStart() {
    if (!activator) return;
    const float edge = activator->position().x;
    for (Monster* m : activeMonsters()) {
        if (m->holder().position().x < edge) {
            m->appeared = true;
            m->Unfreeze();
            m->refreshUpdating();
        }
    }
}

void LevelManager::openAddOnDialog() {
    // The dialog object is switched on before its manager is used, and the display is updated
    // before the fade-in so the panel appears with current figures.
    if (otherDialogManagerObject) otherDialogManagerObject->setActive(true);
    if (!otherDialogsManager) return;
    otherDialogsManager->UpdateAddOnDisplay();
    otherDialogsManager->AddOnPanelFadeIn();
}
