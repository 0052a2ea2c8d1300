/*
 * Fetches the animator on this object once, when it wakes.
 */
#include "enemies/boss/BossHPPanel.h"

void BossHPPanel::Awake() {
    anim = gameObject().getComponent<leap::Animator>();
}
