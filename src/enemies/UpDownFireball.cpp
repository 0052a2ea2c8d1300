/*
 * Moves the fireball vertically between two marker heights, in a cycle driven by isToHighest and
 * waitLeft. Enabling starts a rising phase with a short delay; Update counts the delay down,
 * climbs past the top marker, descends past the bottom one and then loads the longer wait.
 * Freezing clears isMoving, which holds the position and the countdown alike.
 */
#include "enemies/UpDownFireball.h"

#include "core/GameSoundManager.h"
#include "enemies/HazardContact.h"
#include "level/LevelManager.h"
#include "platform/Engine.h"

void UpDownFireball::Awake() {
    levelManager = scene().findObjectOfType<LevelManager>();
    anim = gameObject().getComponent<leap::Animator>();
    player = scene().findObjectOfType<PlayerController>();
    gameSoundManager = scene().findObjectOfType<GameSoundManager>();
    cam = engine().mainCamera();
}

void UpDownFireball::OnEnable() {
    Unfreeze();
    isToHighest = true;
    waitLeft = kFirstLeapDelay;
}

void UpDownFireball::Update() {
    if (!isMoving) return;
    leap::GameObject& o = gameObject();
    const float dt = engine().time().deltaTime;
    const leap::Vec3 p = o.position();
    if (isToHighest && waitLeft > 0.0f) {
        waitLeft -= dt;
        // Silent when it leaps out of sight behind the view.
        if (waitLeft <= 0.0f && cam && p.x >= cam->viewportToWorldPoint(zeroPos).x && gameSoundManager)
            gameSoundManager->Play("fireball");
        // The frame that ends the wait returns too, so the climb begins on the next one.
        return;
    }
    if (isToHighest) {
        o.setPosition({p.x, p.y + moveSpeed * dt, 0.0f});
        o.setLocalScale({1.0f, 1.0f, 1.0f});
        // The check follows the move, so the fireball can overshoot the marker by up to one
        // frame's step: at 7 units a second and 0.02 seconds a frame, 0.14 units.
        if (highestPosition && o.position().y > highestPosition->position().y) isToHighest = false;
    } else {
        o.setPosition({p.x, p.y - moveSpeed * dt, 0.0f});
        o.setLocalScale({1.0f, -1.0f, 1.0f});
        if (lowestPosition && o.position().y < lowestPosition->position().y) {
            isToHighest = true;
            waitLeft = waitDuration;
        }
    }
}

void UpDownFireball::OnTriggerEnter2D(leap::Shape& other) {
    if (hazard::isTag(other, "Player")) {
        if (player && !player->isInvincible) hazard::hurtPlayer(*player);
    } else if (hazard::isTag(other, "Left_Shredder")) {
        if (leap::GameObject* holder = gameObject().parent()) holder->setActive(false);
    }
}

void UpDownFireball::Freeze() {
    isMoving = false;
    if (anim) anim->speed = 0.0f;
}

void UpDownFireball::Unfreeze() {
    if (anim) anim->speed = 1.0f;
    isMoving = true;
}
