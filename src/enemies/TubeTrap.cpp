/*
 * A player's contact either hurts the player or destroys the trap, depending on the player's
 * invincibility. GotHit scores, disables the shape and sets isFading, after which Update steps the
 * fade until fadeStep reports its end and the object is deactivated. Freezing pauses both the
 * animation and that fade.
 */
#include "enemies/TubeTrap.h"

#include "core/FadeStep.h"
#include "core/GameSoundManager.h"
#include "enemies/HazardContact.h"
#include "level/LevelManager.h"

void TubeTrap::Awake() {
    boxCol = gameObject().getComponent<leap::BoxShape>();
    spriteRend = gameObject().getComponent<leap::SpriteRenderer>();
    levelManager = scene().findObjectOfType<LevelManager>();
    player = scene().findObjectOfType<PlayerController>();
    gameSoundManager = scene().findObjectOfType<GameSoundManager>();
    anim = gameObject().getComponent<leap::Animator>();
}

void TubeTrap::OnEnable() {
    // GotHit leaves the animation speed at 0, so a trap enabled again needs it put back to 1,
    // along with a cleared frozen flag.
    Unfreeze();
}

void TubeTrap::Update() {
    if (!isFading || frozen) return;
    if (fadeStep(spriteRend, FadeLeft, FadeRate, color)) {
        gameObject().setActive(false);
        isFading = false;
    }
}

void TubeTrap::OnTriggerEnter2D(leap::Shape& other) {
    if (hazard::isTag(other, "Player")) {
        // Both of the player's shapes may arrive in one step: a destroyed trap is done.
        if (!player || isFading) return;
        if (player->isInvincible)
            GotHit();
        else if (player->HurtInvincibleTimeLeft <= 0.0f)
            hazard::hurtPlayer(*player);
    } else if (hazard::isTag(other, "Left_Shredder")) {
        // The object two levels up is switched off, taking the tube and the trap with it; without
        // a grandparent nothing happens.
        leap::GameObject* tube = gameObject().parent();
        if (leap::GameObject* holder = tube ? tube->parent() : nullptr) holder->setActive(false);
    }
}

void TubeTrap::GotHit() {
    // Two fireballs arriving together destroy it, and score, once.
    if (isFading) return;
    if (gameSoundManager) gameSoundManager->Play("bulletExplodes");
    if (levelManager) levelManager->IncreaseScore(ScoreValue, gameObject().position());
    if (boxCol) boxCol->setEnabled(false);
    isFading = true;
    FadeLeft = kFadeStart;
    if (anim) anim->speed = 0.0f;
}

void TubeTrap::Freeze() {
    if (anim) anim->speed = 0.0f;
    frozen = true;
}

void TubeTrap::Unfreeze() {
    if (anim) anim->speed = 1.0f;
    frozen = false;
}
