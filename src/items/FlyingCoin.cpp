/*
 * Counts down the coin's display time and deactivates it at zero. SetDestroyTimeLeft starts a
 * showing by replaying the jump and loading the timer; until then Update returns at once.
 */
#include "items/FlyingCoin.h"

#include "level/LevelManager.h"
#include "platform/Engine.h"
#include "player/PlayerController.h"

void FlyingCoin::Awake() {
    anim = gameObject().getComponentInChildren<leap::Animator>();
    player = scene().findObjectOfType<PlayerController>();
    levelMan = scene().findObjectOfType<LevelManager>();
}

void FlyingCoin::Update() {
    // The countdown also pauses outside InGame and while the player is frozen in a transition.
    if (destroyTimeLeft <= 0.0f || (player && player->isTransitionFrozen) || !levelMan ||
        levelMan->gameState != GameStates::InGame)
        return;
    destroyTimeLeft -= engine().time().deltaTime;
    if (destroyTimeLeft <= 0.0f) gameObject().setActive(false);
}

void FlyingCoin::SetDestroyTimeLeft() {
    if (anim) anim->play(kJumpState);
    destroyTimeLeft = destroyTime;
}

void FlyingCoin::Freeze() {
    if (anim) anim->speed = 0.0f;
}

void FlyingCoin::Unfreeze() {
    if (anim) anim->speed = 1.0f;
}
