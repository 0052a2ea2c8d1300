/*
 * Exposes ResumeGame by name and passes the call to the level controller, if there is one.
 */
#include "level/GameUICanvas.h"

#include "level/LevelManager.h"
#include "platform/Scene.h"

void GameUICanvas::Awake() {
    levelManager = scene().findObjectOfType<LevelManager>();
    expose("ResumeGame", [this] { ResumeGame(); });
}

void GameUICanvas::ResumeGame() {
    if (levelManager) levelManager->GameResumes();
}
