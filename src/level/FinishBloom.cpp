#include "level/FinishBloom.h"

#include "level/WinningFlag.h"
#include "platform/Animator.h"
#include "platform/SpriteRenderer.h"

void FinishBloom::Awake() {
    // Nothing to do until the flag is reached, which puts Update back.
    if (flag) flag->blooms.push_back(this);
    setUpdating(flag && flag->reached);
}

void FinishBloom::OnDestroy() {
    if (flag) std::erase(flag->blooms, this);
}

void FinishBloom::Update() {
    if (!flag || !flag->reached) return;
    if (picture) picture->enabled = true;
    if (anim) anim->setBool(kOpenParameter, true);
}
