/*
 * Drives the level selection through animator states. The handlers that leave the screen only play
 * an animation, while the scene loads sit in LoadMainMenu and LoadLevel, which Awake exposes by
 * name. Once a leaving state plays, isLeaving turns away page turns and further departures. A
 * level button must fill levelToLoad before it calls LoadLevelPressed, because LoadLevel reads it
 * later.
 */
#include "menus/LevelSelectionManager.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/GameMusicManager.h"
#include "core/GameSoundManager.h"
#include "core/SceneLookup.h"
#include "menus/Level_Button.h"
#include "menus/OtherDialogsManager.h"
#include "menus/RewardedGems.h"
#include "menus/StorePage.h"
#include "platform/Engine.h"
#include "services/AdManagernew.h"

namespace {

constexpr const char* kToMainMenu = "LevelSelection_ToMainMenuPressed";
constexpr const char* kLoadLevel = "LevelSelection_LoadLevelPressed";

}  // namespace

void LevelSelectionManager::Awake() {
    gameManager = behaviourOn<GameManager>(scene(), "GameManager");
    gameMusicManager = behaviourOn<GameMusicManager>(scene(), "GameMusicManager");
    gameSoundManager = behaviourOn<GameSoundManager>(scene(), "GameSoundManager");
    otherDialogsManager = behaviourOn<OtherDialogsManager>(scene(), "OtherDialogsManager");
    anim = gameObject().getComponent<leap::Animator>();
    askRateDisplaying = false;
    expose("LoadMainMenu", [this] { LoadMainMenu(); });
    expose("LoadLevel", [this] { LoadLevel(); });
}

// The limits belong to the earlier page: 20 unlocked levels still open green, 21 opens ice, 40 is
// still ice and 41 opens desert.
const char* LevelSelectionManager::openingPage(int levelsUnlocked) {
    if (levelsUnlocked > 40) return kViewDesert;
    if (levelsUnlocked > 20) return kViewIce;
    return kViewGreen;
}

// Level_Button::Awake must have run by now, since it fills myButton. The level to focus is clamped
// to 1..60, so a count of 61 still lands on the button of level 60.
void LevelSelectionManager::Start() {
    const int unlocked = gameManager ? gameManager->levelsUnlocked : 1;
    if (anim) anim->play(openingPage(unlocked));
    // A keyboard or gamepad starts on the newest level open.
    for (Level_Button* b : scene().findObjectsOfType<Level_Button>())
        if (b->level_no == std::clamp(unlocked, 1, 60) && b->myButton) engine().ui().setFocus(b->myButton);
    // Both menus set state 1 once they have started track 0, so moving between them does not
    // restart the music. LoadLevelPressed writes 2, which lets this test pass again.
    if (gameMusicManager && gameMusicManager->state != 1) {
        gameMusicManager->Stop();
        gameMusicManager->Play(0);
        gameMusicManager->state = 1;
    }
}

void LevelSelectionManager::Update() {
    const leap::Input& in = engine().input();
    if (!in.getKeyDown(leap::Key::Escape) && !in.getKeyDown(leap::Key::Back)) return;
    // The rating panel takes the key first, and the return keeps the same press from also closing
    // a dialog beneath it.
    if (askRateDisplaying) {
        AskRateNo();
        return;
    }
    // With no dialog open the key does nothing here: it never leaves the screen.
    if (otherDialogsManager) otherDialogsManager->closeTopDialog();
}

bool LevelSelectionManager::soundEnabled() const {
    return gameManager ? gameManager->IsSoundEnabled : true;
}

void LevelSelectionManager::clickIfSound() {
    if (soundEnabled() && gameSoundManager) gameSoundManager->Play("buttonClicked");
}

// Without an animator this is false, so nothing is held back.
bool LevelSelectionManager::isLeaving() const {
    return anim && (anim->isInState(kToMainMenu) || anim->isInState(kLoadLevel));
}

void LevelSelectionManager::turnPage(const char* state) {
    // A page slide played now would take the animator out of its leaving state.
    if (isLeaving()) return;
    clickIfSound();
    if (anim) anim->play(state);
}

void LevelSelectionManager::GreenToIce() {
    turnPage("LevelSelection_GreenToIce");
}
void LevelSelectionManager::IceToGreen() {
    turnPage("LevelSelection_IceToGreen");
}
void LevelSelectionManager::IceToDesert() {
    turnPage("LevelSelection_IceToDesert");
}
void LevelSelectionManager::DesertToIce() {
    turnPage("LevelSelection_DesertToIce");
}

void LevelSelectionManager::NextPage() {
    if (!anim) return;
    // Only a resting page matches, and desert has no branch because it is the last one.
    if (anim->isInState(kViewGreen))
        GreenToIce();
    else if (anim->isInState(kViewIce))
        IceToDesert();
}

void LevelSelectionManager::PreviousPage() {
    if (!anim) return;
    if (anim->isInState(kViewIce))
        IceToGreen();
    else if (anim->isInState(kViewDesert))
        DesertToIce();
}

void LevelSelectionManager::ToMainMenUPressed() {
    if (isLeaving()) return;
    clickIfSound();
    if (anim) anim->play(kToMainMenu);
    // The main menu's play button brings the banner up, so the way back takes it down.
    if (AdManagernew::Instance) AdManagernew::Instance->HidenBanner();
}

void LevelSelectionManager::LoadMainMenu() {
    engine().loadScene("0A");
}

// No click is played here, since Level_Button::ButtonPressed has already played it.
void LevelSelectionManager::LoadLevelPressed() {
    if (isLeaving()) return;
    if (gameMusicManager) gameMusicManager->state = 2;
    if (anim) anim->play(kLoadLevel);
}

void LevelSelectionManager::LoadLevel() {
    // The scene name is the level number as text; while it is empty, nothing loads.
    if (!levelToLoad.empty()) engine().loadScene(levelToLoad);
}

void LevelSelectionManager::ViewAdPressed() {
    clickIfSound();
    showVideoForGems(gameManager);
}

void LevelSelectionManager::SkinButtonPressed() {
    clickIfSound();
    if (otherDialogsManager) otherDialogsManager->SkinsPanelFadeIn();
    if (AdManagernew::Instance) AdManagernew::Instance->HidenBanner();
}

void LevelSelectionManager::AskRateYes() {
    storepage::open(engine(), GetPackageName());
    if (askRatePanel) askRatePanel->setActive(false);
    askRateDisplaying = false;
}

void LevelSelectionManager::AskRateNo() {
    if (askRatePanel) askRatePanel->setActive(false);
    // The flag must fall together with the panel: Update looks only at the flag to decide who gets
    // the back key.
    askRateDisplaying = false;
}

std::string LevelSelectionManager::GetPackageName() const {
    return storepage::packageName(engine());
}
