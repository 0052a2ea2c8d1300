/*
 * Ends the hurry-up flash: the exposed StopFlashing clears the level's flashing flag, then
 * switches its own object off.
 */
#include "level/HurryUpText.h"

#include "level/LevelManager.h"
#include "platform/Scene.h"

void HurryUpText::Awake() {
    expose("StopFlashing", [this] { StopFlashing(); });
}

void HurryUpText::Start() {
    levelMan = scene().findObjectOfType<LevelManager>();
}

void HurryUpText::StopFlashing() {
    if (levelMan) levelMan->HurryUpFlashing = false;
    gameObject().setActive(false);
}
