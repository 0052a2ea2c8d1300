#pragma once

#include <string_view>
#include <vector>

#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Behaviour.h"

class AddOnOption;
class GameManager;
class GameSoundManager;
class GemsIndicator;
class GemsUnlockedPanel;

// The dialogs in which gems are spent and shown: skins, add-ons, gems (a rewarded video), the
// gems counter and the gems-unlocked announcement. One per scene that offers them, on the
// object named "OtherDialogsManager".
class OtherDialogsManager : public leap::Behaviour {
public:
    // The live dialogs controller, registered before its first frame; held per scene rather
    // than class-wide, so separate engines never share one.
    OtherDialogsManager* Instance = nullptr;
    leap::Animator* anim = nullptr;
    GameSoundManager* gameSoundManager = nullptr;
    std::vector<AddOnOption*> addOnOptions;
    leap::AudioPlayer* audioSource = nullptr;
    leap::GameObject* addOnPanel = nullptr;
    GameManager* gameManager = nullptr;
    GemsIndicator* gemsIndicator = nullptr;
    leap::GameObject* gemsIndicatorObject = nullptr;
    GemsUnlockedPanel* gemsUnlockedPanel = nullptr;
    bool isSkinsPanelActive = false, isAddOnPanelActive = false, isGemsPanelActive = false,
         isGemsUnlockedActive = false;
    bool isSkinsPanelCompleted = false, isAddOnPanelCompleted = false, isGemsPanelCompleted = false,
         isGemsUnlockedCompleted = false;

    // The panels the fades show and hide; each carries the animator of its own fades.
    leap::GameObject* skinsPanel = nullptr;
    leap::GameObject* gemsPanel = nullptr;

    void Awake() override;
    void Start() override;

    void SkinsPanelFadeIn();
    void SkinsPanelFadeOut();
    void AddOnPanelFadeIn();
    void AddOnPanelFadeOut();
    void GemsButtonClicked();
    void GemsPanelFadeIn();
    void GemsPanelFadeOut();
    void YouGotGemsFadeIn(int gemsCount);
    void YouGotGemsFadeOut();
    void ViewAdPressed();
    void UpdateAddOnDisplay();
    void CallUpdateGemsText();
    void CallLoadGemsText();

    void SkinsPanelFadeInCompleted();
    void SkinsPanelFadeOutCompleted();
    void AddOnPanelFadeinCompleted();
    void AddOnPanelFadeOutCompleted();
    void GemsPanelFadeInCompleted();
    void GemsPanelFadeOutCompleted();
    void YouGotGemsFadeOutCompleted();

    // Whether any of the four dialogs is open.
    bool anyDialogActive() const;
    // The back key: the first open dialog closes, once it has finished appearing. False when
    // no dialog is open, so the caller's own step may follow.
    bool closeTopDialog();

private:
    void click();
    // Plays the state on whichever of the dialogs' animators has it.
    void play(std::string_view state, leap::GameObject* show = nullptr);
};
