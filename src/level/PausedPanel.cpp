/*
 * Offers two handlers, exposed by name in Awake: one sets LevelManager's pauseCompleted flag, the
 * other switches the panel's object off.
 */
#include "level/PausedPanel.h"

#include "level/LevelManager.h"
#include "platform/Scene.h"

void PausedPanel::Awake() {
    levelMan = scene().findObjectOfType<LevelManager>();
    expose("SetPausedCompleted", [this] { SetPausedCompleted(); });
    expose("FadeOoutComplete", [this] { FadeOoutComplete(); });
}

void PausedPanel::SetPausedCompleted() {
    if (levelMan) levelMan->pauseCompleted = true;
}

void PausedPanel::FadeOoutComplete() {
    gameObject().setActive(false);
}
