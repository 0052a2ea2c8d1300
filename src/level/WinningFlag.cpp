/*
 * Compares the player's x with the flag's on each update; once it is equal or greater,
 * LevelManager is told and the blooms start updating.
 */
#include "level/WinningFlag.h"

#include "level/FinishBloom.h"
#include "level/LevelManager.h"
#include "platform/Scene.h"
#include "player/PlayerController.h"

void WinningFlag::Awake() {
    levelManager = scene().findObjectOfType<LevelManager>();
    player = scene().findObjectOfType<PlayerController>();
    anim = gameObject().getComponentInChildren<leap::Animator>();
    playerTransform = player ? &player->gameObject() : nullptr;
}

void WinningFlag::Update() {
    // The reached flag makes this a one-time event; without it, each later update past the flag
    // would report the win again.
    if (!playerTransform || !levelManager || reached) return;
    if (playerTransform->position().x >= gameObject().position().x) {
        levelManager->ReachedWinningFlag();
        reached = true;
        for (FinishBloom* bloom : blooms) bloom->setUpdating(true);
    }
}

void WinningFlag::Freeze() {
    if (anim) anim->speed = 0.0f;
}

void WinningFlag::Unfreeze() {
    if (anim) anim->speed = 1.0f;
}
