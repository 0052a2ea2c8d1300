/*
 * Exposes the ends of the two fades by name.
 */
#include "level/FadePanel.h"

#include "level/LevelManager.h"
#include "platform/Scene.h"

void FadePanel::Awake() {
    levelManager = scene().findObjectOfType<LevelManager>();
    expose("FadeOutComplete", [this] { FadeOutComplete(); });
    expose("FadeInComplete", [this] { FadeInComplete(); });
}

// Here out means the panel itself fades away, uncovering the level.
void FadePanel::FadeOutComplete() {
    gameObject().setActive(false);
}

// Raises the flag that tells the level controller the screen is covered.
void FadePanel::FadeInComplete() {
    if (levelManager) levelManager->fadeCompleted = true;
}
