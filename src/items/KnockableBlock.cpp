/*
 * Exposes two actions by name, one clearing the bump flag and the other switching the block off,
 * and runs the second itself on touching the left shredder.
 */
#include "items/KnockableBlock.h"

#include "platform/Physics.h"

void KnockableBlock::Awake() {
    expose("SetIsJumpBool", [this] { SetIsJumpBool(); });
    expose("DestroyIt", [this] { DestroyIt(); });
    anim = gameObject().getComponent<leap::Animator>();
}

void KnockableBlock::OnTriggerEnter2D(leap::Shape& other) {
    if (other.gameObject().compareTag("Left_Shredder")) DestroyIt();
}

void KnockableBlock::SetIsJumpBool() {
    if (anim) anim->setBool(isJump_hash, false);
}

// Deactivates the parent, so the body goes with it.
void KnockableBlock::DestroyIt() {
    if (leap::GameObject* root = gameObject().parent()) root->setActive(false);
}
