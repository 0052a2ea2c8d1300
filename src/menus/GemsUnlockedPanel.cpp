/*
 * Shows a granted amount as a number with one of six pictures; DeactivateObject, exposed by name,
 * switches the panel off.
 */
#include "menus/GemsUnlockedPanel.h"

void GemsUnlockedPanel::Awake() {
    expose("DeactivateObject", [this] { DeactivateObject(); });
}

void GemsUnlockedPanel::Display(int gemsCount) {
    if (gemsText) gemsText->text = std::to_string(gemsCount);
    if (!gemsImage) return;
    // The bounds are inclusive and tested in rising order: 100 gives gems1, 101 gives gems2, and
    // 3001 falls through to gems6.
    if (gemsCount <= 100)
        gemsImage->sprite = gems1;
    else if (gemsCount <= 300)
        gemsImage->sprite = gems2;
    else if (gemsCount <= 600)
        gemsImage->sprite = gems3;
    else if (gemsCount <= 1500)
        gemsImage->sprite = gems4;
    else if (gemsCount <= 3000)
        gemsImage->sprite = gems5;
    else
        gemsImage->sprite = gems6;
}

// The close button closes through the dialogs controller; the panel itself does nothing.
void GemsUnlockedPanel::CloseButtonPressed() {}

void GemsUnlockedPanel::DeactivateObject() {
    gameObject().setActive(false);
}
