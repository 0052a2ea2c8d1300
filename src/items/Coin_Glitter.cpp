/*
 * Replays the glitter state on each enabling and ends through DestroyIt, exposed by name, which
 * only deactivates the object so that it can be shown again.
 */
#include "items/Coin_Glitter.h"

void Coin_Glitter::Awake() {
    expose("DestroyIt", [this] { DestroyIt(); });
    anim = gameObject().getComponent<leap::Animator>();
}

void Coin_Glitter::OnEnable() {
    // Each showing sparkles from the start.
    if (anim) anim->play(kGlitterState);
}

void Coin_Glitter::DestroyIt() {
    gameObject().setActive(false);
}

void Coin_Glitter::Freeze() {
    if (anim) anim->speed = 0.0f;
}

void Coin_Glitter::Unfreeze() {
    if (anim) anim->speed = 1.0f;
}
