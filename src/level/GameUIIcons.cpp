/*
 * Freezes the icon by setting its animation speed to 0.
 */
#include "level/GameUIIcons.h"

void GameUIIcons::Awake() {
    anim = gameObject().getComponent<leap::Animator>();
}

void GameUIIcons::Freeze() {
    if (anim) anim->speed = 0.0f;
}

void GameUIIcons::Unfreeze() {
    if (anim) anim->speed = 1.0f;
}
