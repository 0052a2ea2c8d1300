/*
 * Watches for the player's x to pass this object's x, then stages the boss's entrance once and
 * deactivates itself. The entrance is measured from the camera's view at that moment: the holder
 * is activated and placed, the patrol markers are moved to fit, and the level manager is switched
 * to its boss state.
 */
#include "enemies/boss/BossActivator.h"

#include "enemies/boss/Boss.h"
#include "level/GameUIIcons.h"
#include "level/LevelManager.h"
#include "platform/Engine.h"
#include "player/PlayerController.h"

void BossActivator::Awake() {
    player = scene().findObjectOfType<PlayerController>();
    levelManager = scene().findObjectOfType<LevelManager>();
    playerTransform = player ? &player->gameObject() : nullptr;
    mainCam = engine().mainCamera();
}

void BossActivator::Update() {
    if (!playerTransform || playerTransform->position().x <= gameObject().position().x) return;
    bringBossIn();
    // Once: the arena stays where it was fixed.
    gameObject().setActive(false);
}

void BossActivator::bringBossIn() {
    // Initialization left the panel hidden, so it is activated here before its fade-in flag is set
    // further down.
    if (boss) boss->HPPanelActive();
    if (bossHolder) {
        bossHolder->setActive(true);
        bossHolder->setParent(gameObject().parent(), true);
    }
    if (boss && bossHolder && mainCam) {
        const float left = mainCam->viewportToWorldPoint({0.0f, 0.0f, 0.0f}).x;
        const float right = mainCam->viewportToWorldPoint({1.0f, 0.0f, 0.0f}).x;
        const float half = boss->bossHalfSize;
        // With a view from x 10 to 26 and a half size of 1.5, the holder starts at 27.5 and the
        // markers stand at 11.5 and 24.5, which keeps the boss's edges within the view.
        bossHolder->setPosition({right + half, bossHolder->position().y, 0.0f});
        // Only the markers' horizontal places bound the walk.
        if (boss->leftmost) boss->leftmost->setPosition({left + half, boss->leftmost->position().y, 0.0f});
        if (boss->rightmost)
            boss->rightmost->setPosition({right - half, boss->rightmost->position().y, 0.0f});
    }
    if (boss && boss->HPPanelAnim) boss->HPPanelAnim->setBool(boss->isFadeIn_hash, true);
    if (levelManager) {
        // Both the flag and the object are cleared, so a warning already showing does not stay on
        // during the fight.
        levelManager->HurryUpFlashing = false;
        if (levelManager->HurryUpObject) levelManager->HurryUpObject->setActive(false);
        levelManager->isTimeFrozen = true;
        if (levelManager->iconTimeLeft) levelManager->iconTimeLeft->Freeze();
        levelManager->bossAppeared = true;
    }
}
