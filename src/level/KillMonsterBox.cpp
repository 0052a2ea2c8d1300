/*
 * Calls GotHit on the Monster found through an entering object tagged MonsterBallKnock.
 */
#include "level/KillMonsterBox.h"

#include "enemies/Monster.h"

void KillMonsterBox::OnTriggerEnter2D(leap::Shape& other) {
    leap::GameObject& o = other.gameObject();
    if (!o.compareTag("MonsterBallKnock")) return;
    if (Monster* m = o.getComponentInChildren<Monster>()) m->GotHit();
}
