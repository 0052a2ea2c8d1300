#include "level/FinishBloom.h"

#include "level/WinningFlag.h"
#include "platform/Animator.h"
#include "platform/SpriteRenderer.h"

void FinishBloom::Update() {
    if (!flag || !flag->reached) return;
    if (picture) picture->enabled = true;
    if (anim) anim->setBool(kOpenParameter, true);
}
