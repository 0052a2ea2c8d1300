/*
 * Turns a touch into harm for a vulnerable player and switches the spike off when the left
 * shredder reaches it; the shape and the player used for this are looked up once, on waking.
 */
#include "enemies/Spike.h"

#include "enemies/HazardContact.h"
#include "platform/Scene.h"

void Spike::Awake() {
    boxCol = gameObject().getComponent<leap::BoxShape>();
    player = scene().findObjectOfType<PlayerController>();
}

void Spike::OnTriggerEnter2D(leap::Shape& other) {
    if (hazard::isTag(other, "Player")) {
        if (player && !player->isInvincible && player->HurtInvincibleTimeLeft <= 0.0f)
            hazard::hurtPlayer(*player);
    } else if (hazard::isTag(other, "Left_Shredder")) {
        gameObject().setActive(false);
    }
}

void Spike::Freeze() {
    if (boxCol) boxCol->setEnabled(false);
}

void Spike::Unfreeze() {
    if (boxCol) boxCol->setEnabled(true);
}
