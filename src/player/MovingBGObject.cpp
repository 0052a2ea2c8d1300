/*
 * Stops and resumes the object's animation by setting the animator's speed to 0 or 1.
 */
#include "player/MovingBGObject.h"

void MovingBGObject::Awake() {
    anim = gameObject().getComponent<leap::Animator>();
}

void MovingBGObject::OnEnable() {
    if (anim) anim->speed = 1.0f;
}

void MovingBGObject::Freeze() {
    if (anim) anim->speed = 0.0f;
}

void MovingBGObject::Unfreeze() {
    if (anim) anim->speed = 1.0f;
}
