/*
 * Runs the main menu as a small state machine around the exit dialog. PlayMenuTheme moves it from
 * 0 to 1, then the dialog goes 1, 2, 3, 4 and back to 1. The ToFade methods start an animation and
 * set the moving states 2 and 4; the Finished methods, exposed by name in Awake, set the resting
 * states 3 and 1. The back key acts only in 1 and 3, so a fade is never cut short by it.
 */
#include "menus/MainMenuManager.h"

#include "core/GameManager.h"
#include "core/GameMusicManager.h"
#include "core/GameSoundManager.h"
#include "core/SceneLookup.h"
#include "core/SoundSetting.h"
#include "menus/StorePage.h"
#include "platform/Engine.h"
#include "services/AdManagernew.h"

void MainMenuManager::Awake() {
    gameManager = behaviourOn<GameManager>(scene(), "GameManager");
    gameMusicManager = behaviourOn<GameMusicManager>(scene(), "GameMusicManager");
    gameSoundManager = behaviourOn<GameSoundManager>(scene(), "GameSoundManager");
    anim = gameObject().getComponent<leap::Animator>();
    expose("LoadLevelSelectionScene", [this] { LoadLevelSelectionScene(); });
    expose("PlayMenuTheme", [this] { PlayMenuTheme(); });
    expose("FinishedFadeInExitDialog", [this] { FinishedFadeInExitDialog(); });
    expose("FinishedFadeOutExitDialog", [this] { FinishedFadeOutExitDialog(); });
}

void MainMenuManager::Start() {
    state = 0;
    SetSound();
}

bool MainMenuManager::soundEnabled() const {
    return gameManager ? gameManager->IsSoundEnabled : true;
}

void MainMenuManager::click() {
    if (gameSoundManager) gameSoundManager->Play("buttonClicked");
}

void MainMenuManager::Update() {
    // Held, not pressed: a key kept down opens and closes the dialog in turn.
    const leap::Input& in = engine().input();
    if (!in.getKey(leap::Key::Escape) && !in.getKey(leap::Key::Back)) return;
    if (state == 1)
        ToFadeInExitDialog();
    else if (state == 3)
        ToFadeOutExitDialog();
}

// Called at the start and after each switch, so the button's picture and both sound managers
// follow the same setting.
void MainMenuManager::SetSound() {
    applySoundSetting(soundEnabled(), soundButton, soundOnSprite, soundOffSprite, gameSoundManager,
                      gameMusicManager);
}

void MainMenuManager::TurnSound() {
    if (gameManager) gameManager->TurnSound();
    SetSound();
    // Tested after the switch: turning the sound on is heard, turning it off is silent.
    if (soundEnabled()) click();
}

void MainMenuManager::PlayButtonPressed() {
    if (soundEnabled()) click();
    if (anim) anim->play("MainMenu_FadeOut");
    // The routine runs beside the fade, so the banner is asked for half a second after the press.
    startRoutine(banner());
}

leap::Routine MainMenuManager::banner() {
    co_await leap::WaitSeconds{0.5f};
    if (AdManagernew::Instance) AdManagernew::Instance->ShowBanner();
}

void MainMenuManager::LoadLevelSelectionScene() {
    engine().loadScene("0B");
}

void MainMenuManager::OpenLink(const std::string& url) {
    if (soundEnabled()) click();
    if (auto& platform = engine().services().platform) platform->openUrl(url);
}

void MainMenuManager::OpenRate() {
    storepage::open(engine(), GetPackageName());
}

std::string MainMenuManager::GetPackageName() const {
    return storepage::packageName(engine());
}

void MainMenuManager::PlayMenuTheme() {
    if (gameMusicManager && gameMusicManager->state != 1) {
        gameMusicManager->Stop();
        gameMusicManager->Play(0);
        gameMusicManager->state = 1;
    }
    // Set outside the music check: even when the theme is already playing, the menu has to leave
    // state 0, or Update would go on ignoring the back key.
    state = 1;
}

void MainMenuManager::ToFadeInExitDialog() {
    if (anim) anim->play("MainMenu_ExitDialogFadeIn");
    if (exitNoButton) engine().ui().setFocus(exitNoButton);
    state = 2;
}

void MainMenuManager::FinishedFadeInExitDialog() {
    state = 3;
}

void MainMenuManager::ToFadeOutExitDialog() {
    if (soundEnabled()) click();
    if (anim) anim->play("MainMenu_ExitDialogFadeOut");
    state = 4;
}

void MainMenuManager::FinishedFadeOutExitDialog() {
    state = 1;
}

void MainMenuManager::YesPressed() {
    click();
    // The platform service quits where there is one; the engine's own request is the fallback.
    if (auto& platform = engine().services().platform)
        platform->quit();
    else
        engine().requestQuit();
}
