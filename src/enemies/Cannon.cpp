/*
 * Fires balls from a pool that Awake builds once and ShootShell draws from. Update first checks
 * whether the cannon has fallen behind the camera, then runs the timer between shots. Freezing
 * holds that timer where it is.
 */
#include "enemies/Cannon.h"

#include "core/GameSoundManager.h"
#include "platform/Engine.h"

void Cannon::Awake() {
    stopped = false;
    mainCam = engine().mainCamera();
    // In viewport units, where x runs from 0 at the left edge to 1 at the right.
    stopPosition = {0.1f, 0.0f};
    spriteRend = gameObject().getComponent<leap::SpriteRenderer>();
    gameSoundManager = scene().findObjectOfType<GameSoundManager>();
    shells.clear();
    if (!shell) return;
    for (int i = 0; i < shellCount; ++i) {
        leap::GameObject& ball = scene().instantiate(shell, gameObject().position());
        // Inactive means free to fire, so the balls must start that way.
        ball.setActive(false);
        shells.push_back(&ball);
    }
}

void Cannon::OnEnable() {
    isFrozen = false;
    if (!spriteRend) return;
    if (cannonNo == 1) spriteRend->sprite = normalSprite;
    if (cannonNo == 2) spriteRend->sprite = iceSprite;
}

void Cannon::Update() {
    // Once it has scrolled into the left tenth of the view it never fires again.
    if (mainCam &&
        gameObject().position().x < mainCam->viewportToWorldPoint({stopPosition.x, stopPosition.y}).x)
        stopped = true;
    if (isFrozen || stopped) return;
    ShootGapTimeLeft -= engine().time().deltaTime;
    // With the default of 0 left, the first running frame already fires; later shots wait
    // ShootGapDuration.
    if (ShootGapTimeLeft < 0.0f) ShootShell();
}

void Cannon::ShootShell() {
    if (gameSoundManager) gameSoundManager->Play("cannon");
    for (leap::GameObject* ball : shells) {
        // An active ball is still in flight. A free one is placed at the muzzle before it is
        // activated, so it does not start from its old position.
        if (ball->activeSelf()) continue;
        if (shellSpawnPos) ball->setPosition(shellSpawnPos->position());
        ball->setActive(true);
        ShootGapTimeLeft = ShootGapDuration;
        return;
    }
}

void Cannon::Freeze() {
    isFrozen = true;
}

void Cannon::Unfreeze() {
    isFrozen = false;
}
