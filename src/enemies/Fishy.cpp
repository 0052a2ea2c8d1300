/*
 * Past the shared wait-or-fade check, holds horizontal velocity at MoveSpeed and keeps the
 * vertical part.
 */
#include "enemies/Fishy.h"

void Fishy::Update() {
    if (!inGame() || WaitOrFade() || !rb2D) return;
    const leap::Vec2 v = rb2D->velocity();
    if (v.x != MoveSpeed) rb2D->setVelocity({MoveSpeed, v.y});
    rb2D->setType(leap::BodyType::Kinematic);
}
