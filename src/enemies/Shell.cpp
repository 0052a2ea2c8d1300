/*
 * Moves the ball along its own x axis until it is knocked down, then along its own y axis, and
 * switches it off at a left or bottom shredder. isFalling picks the axis and also ends contact
 * with the player. OnEnable resets both flags and the layer, so a ball switched off can be enabled
 * again and fly afresh.
 */
#include "enemies/Shell.h"

#include "core/GameSoundManager.h"
#include "enemies/HazardContact.h"
#include "level/LevelManager.h"
#include "platform/Engine.h"

void Shell::Awake() {
    player = scene().findObjectOfType<PlayerController>();
    levelManager = scene().findObjectOfType<LevelManager>();
    gameSoundManager = scene().findObjectOfType<GameSoundManager>();
    BoxCol = gameObject().getComponent<leap::Shape>();
    isFalling = false;
}

void Shell::OnEnable() {
    isFrozen = false;
    isFalling = false;
    gameObject().setLayer(kFlyingLayer);
}

void Shell::Update() {
    if (isFrozen) return;
    const float dt = engine().time().deltaTime;
    // At a dt of 0.02 a flying ball shifts by -0.08 along x and a falling one by -0.16 along y.
    const leap::Vec2 local = isFalling ? leap::Vec2{0.0f, fallSpeed * dt} : leap::Vec2{moveSpeed * dt, 0.0f};
    // Along the ball's own axes.
    const leap::Affine2 turn = leap::Affine2::trs({}, gameObject().rotation(), {1.0f, 1.0f});
    gameObject().translate(turn.apply(local));
}

void Shell::OnTriggerEnter2D(leap::Shape& other) {
    if (hazard::isTag(other, "Player")) {
        // A knocked-down ball meets the player no more, even on the second of its shapes.
        if (!player || isFalling) return;
        const bool above = stompPos && player->gameObject().position().y > stompPos->position().y;
        if (above || player->isInvincible) {
            isFalling = true;
            gameObject().setLayer(kDroppingLayer);
            // The bounce is also given to an invincible player who touches the ball from the side.
            player->playerVelocity.y = PlayerBounceForce;
            if (gameSoundManager) gameSoundManager->Play("enemyKilled");
        } else if (player->HurtInvincibleTimeLeft <= 0.0f) {
            hazard::hurtPlayer(*player);
        }
    } else if (hazard::isTag(other, "Left_Shredder") || hazard::isTag(other, "Bottom_Shredder")) {
        gameObject().setActive(false);
    }
}

void Shell::Freeze() {
    isFrozen = true;
}

void Shell::Unfreeze() {
    isFrozen = false;
}
