/*
 * Sells one boost for gems. Awake finds the managers and draws the button; ButtonPressed checks
 * the number, the state and the gems, then records the boost on LevelManager, takes the price and
 * redraws. What counts as bought is worked out by inEffect from the player and LevelManager, and
 * the already field keeps that answer between redraws.
 */
#include "menus/AddOnOption.h"

#include "core/GameManager.h"
#include "core/GameSoundManager.h"
#include "core/SceneLookup.h"
#include "level/LevelManager.h"
#include "menus/OtherDialogsManager.h"
#include "platform/Engine.h"
#include "player/PlayerController.h"

namespace {

constexpr int kBecomeSuper = 2;
constexpr int kInvincibility = 3;
constexpr int kFreezeTimer = 4;

bool known(int buttonNo) {
    return buttonNo == kBecomeSuper || buttonNo == kInvincibility || buttonNo == kFreezeTimer;
}

}  // namespace

void AddOnOption::Awake() {
    // With inMenu set nothing is looked up or drawn, and a gameManager left null makes
    // ButtonPressed stop before a purchase.
    if (!inMenu) {
        audioSource = gameObject().getComponent<leap::AudioPlayer>();
        levelManager = behaviourOn<LevelManager>(scene(), "LevelManager");
        player = behaviourOn<PlayerController>(scene(), "Player");
        gameManager = behaviourOn<GameManager>(scene(), "GameManager");
        gameSoundManager = behaviourOn<GameSoundManager>(scene(), "GameSoundManager");
        otherDialogsManager = behaviourOn<OtherDialogsManager>(scene(), "OtherDialogsManager");
        UpdateDisplay();
    }
    already = false;
}

// A pending boost counts as much as an acting one, so one that is bought but not yet applied
// cannot be bought again.
bool AddOnOption::inEffect() const {
    switch (buttonNo) {
        case kBecomeSuper:
            return (player && player->playerState != PlayerController::PlayerStates::Normal) ||
                   (levelManager && levelManager->toSuperPending);
        case kInvincibility:
            return (player && player->isInvincible) || (levelManager && levelManager->invinciblePending);
        case kFreezeTimer:
            return levelManager && levelManager->isTimeFrozen;
        default:
            return false;
    }
}

// An unknown button number leaves the display as it is. For a boost in effect, the gem and the
// price are hidden and the enabled picture is shown.
void AddOnOption::UpdateDisplay() {
    if (!known(buttonNo)) return;
    already = false;
    if (priceText) priceText->text = std::to_string(buttonPrice);
    already = inEffect();
    if (gemImage) gemImage->enabled = !already;
    if (buttonImage) buttonImage->sprite = already ? enabledSprite : normalSprite;
    if (priceText) priceText->enabled = !already;
}

void AddOnOption::request() {
    if (!levelManager) return;
    switch (buttonNo) {
        case kBecomeSuper:
            levelManager->toSuperPending = true;
            break;
        case kInvincibility:
            levelManager->invinciblePending = true;
            break;
        case kFreezeTimer:
            levelManager->isTimeFrozen = true;
            break;
        default:
            break;
    }
}

void AddOnOption::ButtonPressed() {
    if (gameManager && gameManager->IsSoundEnabled && audioSource) audioSource->play();
    if (!known(buttonNo) || already || !gameManager) return;
    // The price itself is enough: at a price of 50, 49 gems open the gems panel and 50 go on to
    // the purchase.
    if (gameManager->gemsOwned < buttonPrice) {
        if (otherDialogsManager) otherDialogsManager->GemsPanelFadeIn();
        return;
    }
    // The flag must be set before UpdateDisplay below, which reads it back through inEffect and so
    // blocks a second purchase.
    request();
    gameManager->ReduceGem(buttonPrice);
    if (otherDialogsManager) otherDialogsManager->CallUpdateGemsText();
    UpdateDisplay();
    if (buttonNo == kBecomeSuper) gameManager->PlayerToSuper();
}
