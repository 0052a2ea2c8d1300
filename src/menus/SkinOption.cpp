/*
 * Turns a press on a skin button into a purchase or a selection, with the game manager holding the
 * gems, the unlock flags and the skin worn. The display is derived from that state again after
 * each change. A selection alters two buttons, the old and the new, so it redraws the whole list
 * gathered in Awake; a purchase redraws only its own button.
 */
#include "menus/SkinOption.h"

#include "core/GameManager.h"
#include "core/GameSoundManager.h"
#include "core/SceneLookup.h"
#include "menus/OtherDialogsManager.h"
#include "platform/Engine.h"

void SkinOption::Awake() {
    gameManager = behaviourOn<GameManager>(scene(), "GameManager");
    gameSoundManager = behaviourOn<GameSoundManager>(scene(), "GameSoundManager");
    otherDialogsManager = scene().findObjectOfType<OtherDialogsManager>();
    audioSource = gameObject().getComponent<leap::AudioPlayer>();
    UpdateDisplay();
    skinOptions = scene().findObjectsOfType<SkinOption>();
}

bool SkinOption::isAvailable(const GameManager& gm, int skinNo) {
    switch (skinNo) {
        case 0:
            return true;
        case 1:
            return gm.PyjamasUnlocked;
        case 2:
            return gm.PirateUnlocked;
        case 3:
            return gm.BearUnlocked;
        case 4:
            return gm.GentlemanUnlocked;
        case 5:
            return gm.NinjaUnlocked;
        // An unknown number counts as locked, so it can never be worn.
        default:
            return false;
    }
}

void SkinOption::unlock() {
    switch (skinNo) {
        case 1:
            gameManager->unlockPyjamas();
            break;
        case 2:
            gameManager->unlockPirate();
            break;
        case 3:
            gameManager->unlockBear();
            break;
        case 4:
            gameManager->unlockGentleman();
            break;
        case 5:
            gameManager->unlockNinja();
            break;
        default:
            break;
    }
}

void SkinOption::UpdateDisplay() {
    // Numbers outside 0 to 5 have no flag to show, so the button keeps its look.
    if (!gameManager || skinNo < 0 || skinNo > 5) return;
    const bool available = isAvailable(*gameManager, skinNo);
    if (gemImage) gemImage->enabled = !available;
    if (lockedImage) lockedImage->enabled = !available;
    if (priceText) priceText->enabled = !available;
    if (radiation) radiation->setActive(available);
    if (available) {
        // Only an owned skin gets its sprite set here; a locked one shows its lock, gem and price
        // over the sprite it already has.
        if (buttonImage) buttonImage->sprite = gameManager->skinSelected == skinNo ? selected : unlocked;
    } else if (priceText) {
        priceText->text = std::to_string(skinPrice);
    }
}

void SkinOption::redrawAll() {
    for (SkinOption* o : skinOptions) o->UpdateDisplay();
}

void SkinOption::ButtonPressed() {
    if (gameManager && gameManager->IsSoundEnabled && audioSource) audioSource->play();
    if (!gameManager || skinNo < 0 || skinNo > 5) return;
    if (skinNo == 0) {
        if (gameManager->skinSelected != 0) {
            gameManager->SelectSkin(0);
            redrawAll();
        }
        return;
    }
    if (!isAvailable(*gameManager, skinNo)) {
        // Having exactly the price is enough: 30 gems buy a skin of 30 and leave none. With 29 the
        // gems panel opens instead.
        if (gameManager->gemsOwned >= skinPrice) {
            // Buying does not put the skin on: a second press does.
            unlock();
            gameManager->ReduceGem(skinPrice);
            // Follows ReduceGem so that the indicator shows the count after the payment.
            if (otherDialogsManager) otherDialogsManager->CallUpdateGemsText();
            UpdateDisplay();
        } else if (otherDialogsManager) {
            otherDialogsManager->GemsPanelFadeIn();
        }
        return;
    }
    // Pressing the skin already worn changes nothing and saves the redraw.
    if (gameManager->skinSelected != skinNo) {
        gameManager->SelectSkin(skinNo);
        redrawAll();
    }
}
