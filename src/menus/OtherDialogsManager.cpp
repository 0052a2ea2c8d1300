/*
 * Runs the gem dialogs as animations started here and finished by the Completed methods. Active
 * marks a dialog from the start of its fade-in to the end of its fade-out, while Completed marks
 * the shorter span in which it may be closed. A fade-out clears Completed at once but leaves
 * Active set, and closeTopDialog() reads both to decide whether the back key closes something. The
 * announcement differs: its Completed flag is set as soon as its fade-in starts.
 */
#include "menus/OtherDialogsManager.h"

#include "core/GameManager.h"
#include "core/GameSoundManager.h"
#include "core/SceneLookup.h"
#include "menus/AddOnOption.h"
#include "menus/GemsIndicator.h"
#include "menus/GemsUnlockedPanel.h"
#include "menus/RewardedGems.h"
#include "platform/Engine.h"
#include "services/AdManagernew.h"

void OtherDialogsManager::Awake() {
    gameManager = behaviourOn<GameManager>(scene(), "GameManager");
    gameSoundManager = behaviourOn<GameSoundManager>(scene(), "GameSoundManager");
    audioSource = gameObject().getComponent<leap::AudioPlayer>();
    anim = gameObject().getComponent<leap::Animator>();
    isSkinsPanelActive = isAddOnPanelActive = isGemsPanelActive = false;
    isSkinsPanelCompleted = isAddOnPanelCompleted = isGemsPanelCompleted = false;
    // The options wake with their panel; they are collected once, here.
    if (addOnPanel) addOnPanel->setActive(true);
    addOnOptions = scene().findObjectsOfType<AddOnOption>();
    if (gemsIndicatorObject) gemsIndicatorObject->setActive(false);
}

void OtherDialogsManager::Start() {
    if (!Instance) Instance = this;
    // Hides the panel that Awake switched on to collect its options.
    if (addOnPanel) addOnPanel->setActive(false);
}

void OtherDialogsManager::click() {
    // Without a game manager the sound setting is unknown, and the click still plays.
    if (gameManager && !gameManager->IsSoundEnabled) return;
    if (audioSource) audioSource->play();
}

void OtherDialogsManager::play(std::string_view state, leap::GameObject* show) {
    // The panel is switched on before its state starts, since an animator on an inactive object
    // does not advance.
    if (show) show->setActive(true);
    for (leap::GameObject* o : {&gameObject(), skinsPanel, addOnPanel, gemsPanel, gemsIndicatorObject,
                                gemsUnlockedPanel ? &gemsUnlockedPanel->gameObject() : nullptr}) {
        if (!o) continue;
        // A state name may exist on several of these objects: each one that has it starts it, and
        // the others keep what they were playing.
        if (auto* a = o->getComponent<leap::Animator>(); a && a->hasState(state)) a->play(state);
    }
}

void OtherDialogsManager::SkinsPanelFadeIn() {
    isSkinsPanelActive = true;
    play("OtherDialogs_SkinsPanelFadeIn", skinsPanel);
    if (gemsIndicatorObject) gemsIndicatorObject->setActive(true);
    CallLoadGemsText();
    play("OtherDialogs_GemsIndicatorFadeIn");
    if (AdManagernew::Instance) AdManagernew::Instance->HidenBanner();
}

void OtherDialogsManager::SkinsPanelFadeOut() {
    click();
    // From here a second press of the back key does nothing, while the dialog still counts as open
    // until the fade-out ends.
    isSkinsPanelCompleted = false;
    play("OtherDialogs_SkinsPanelFadeOut");
    play("OtherDialogs_GemsIndicatorFadeOut");
}

void OtherDialogsManager::AddOnPanelFadeIn() {
    isAddOnPanelActive = true;
    play("OtherDialogs_AddOnPanelFadeIn", addOnPanel);
    if (gemsIndicatorObject) gemsIndicatorObject->setActive(true);
    CallLoadGemsText();
    play("OtherDialogs_GemsIndicatorFadeIn");
    UpdateAddOnDisplay();
    if (AdManagernew::Instance) AdManagernew::Instance->HidenBanner();
}

void OtherDialogsManager::AddOnPanelFadeOut() {
    click();
    isAddOnPanelCompleted = false;
    play("OtherDialogs_AddOnPanelFadeOut");
    play("OtherDialogs_GemsIndicatorFadeOut");
    if (AdManagernew::Instance) AdManagernew::Instance->ShowBanner();
}

void OtherDialogsManager::GemsButtonClicked() {
    click();
    // Opens only over a skins or add-on panel that has finished appearing, and not again until a
    // closing gems panel has gone.
    if (isGemsPanelActive || !(isAddOnPanelCompleted || isSkinsPanelCompleted)) return;
    isGemsPanelActive = true;
    play("OtherDialogs_GemsPanelFadeIn", gemsPanel);
}

void OtherDialogsManager::GemsPanelFadeIn() {
    isGemsPanelActive = true;
    play("OtherDialogs_GemsPanelFadeIn", gemsPanel);
    if (AdManagernew::Instance) AdManagernew::Instance->HidenBanner();
}

void OtherDialogsManager::GemsPanelFadeOut() {
    click();
    isGemsPanelCompleted = false;
    play("OtherDialogs_GemsPanelFadeOut");
    // The banner stays hidden while the skins panel is still open underneath.
    if (!isSkinsPanelActive)
        if (AdManagernew::Instance) AdManagernew::Instance->ShowBanner();
}

void OtherDialogsManager::YouGotGemsFadeIn(int gemsCount) {
    CallUpdateGemsText();
    // The announcement may be closed while it is still appearing.
    isGemsUnlockedActive = true;
    isGemsUnlockedCompleted = true;
    play("OtherDialogs_GemsUnlockedFadeIn", gemsUnlockedPanel ? &gemsUnlockedPanel->gameObject() : nullptr);
    if (gemsUnlockedPanel) gemsUnlockedPanel->Display(gemsCount);
}

void OtherDialogsManager::YouGotGemsFadeOut() {
    click();
    play("OtherDialogs_GemsUnlockedFadeOut");
    isGemsUnlockedCompleted = false;
}

void OtherDialogsManager::ViewAdPressed() {
    click();
    showVideoForGems(gameManager);
}

void OtherDialogsManager::UpdateAddOnDisplay() {
    for (AddOnOption* o : addOnOptions) o->UpdateDisplay();
}

void OtherDialogsManager::CallUpdateGemsText() {
    // The announcement alone does not count: with no panel open the indicator is left as it is,
    // and the next skins or add-on fade-in loads the count.
    if (!(isGemsPanelActive || isAddOnPanelActive || isSkinsPanelActive)) return;
    if (gemsIndicator && gameManager) gemsIndicator->UpdateGemsText(gameManager->gemsOwned);
}

void OtherDialogsManager::CallLoadGemsText() {
    if (gemsIndicator && gameManager) gemsIndicator->LoadGemsText(gameManager->gemsOwned);
}

void OtherDialogsManager::SkinsPanelFadeInCompleted() {
    isSkinsPanelCompleted = true;
}
void OtherDialogsManager::AddOnPanelFadeinCompleted() {
    isAddOnPanelCompleted = true;
}
void OtherDialogsManager::GemsPanelFadeInCompleted() {
    isGemsPanelCompleted = true;
}

void OtherDialogsManager::SkinsPanelFadeOutCompleted() {
    isSkinsPanelActive = false;
    // Switched off only now, because an inactive object would not play the fade-out.
    if (skinsPanel) skinsPanel->setActive(false);
}
void OtherDialogsManager::AddOnPanelFadeOutCompleted() {
    isAddOnPanelActive = false;
    if (addOnPanel) addOnPanel->setActive(false);
}
void OtherDialogsManager::GemsPanelFadeOutCompleted() {
    isGemsPanelActive = false;
    if (gemsPanel) gemsPanel->setActive(false);
}
void OtherDialogsManager::YouGotGemsFadeOutCompleted() {
    isGemsUnlockedActive = false;
}

bool OtherDialogsManager::anyDialogActive() const {
    return isGemsUnlockedActive || isGemsPanelActive || isSkinsPanelActive || isAddOnPanelActive;
}

// Tests the dialogs from the topmost down: with the gems panel over the skins panel, the first
// press closes the gems panel and a later one the skins panel. A panel still fading gives true
// without closing, which keeps the caller from acting on the same key.
bool OtherDialogsManager::closeTopDialog() {
    if (isGemsUnlockedActive) {
        if (isGemsUnlockedCompleted) YouGotGemsFadeOut();
    } else if (isGemsPanelActive) {
        if (isGemsPanelCompleted) GemsPanelFadeOut();
    } else if (isSkinsPanelActive) {
        if (isSkinsPanelCompleted) SkinsPanelFadeOut();
    } else if (isAddOnPanelActive) {
        if (isAddOnPanelCompleted) AddOnPanelFadeOut();
    } else {
        return false;
    }
    return true;
}
