/*
 * Steps the platform towards its current target each frame, hands the distance really covered to
 * carryRiderBy, and swaps targets on arrival. Nothing moves while isMoving is false or there is no
 * target.
 */
#include "items/MovingPlatform.h"

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "player/PlayerController.h"

namespace {

leap::Vec3 moveTowards(leap::Vec3 from, leap::Vec3 to, float maxStep) {
    const leap::Vec2 d = to.xy() - from.xy();
    const float length = d.length();
    // A last step lands exactly on the target: with 0.02 left and a step of 0.03 it stops at 0.02.
    // The arrival test in Update compares positions for equality and relies on this.
    if (length <= maxStep || length == 0.0f) return {to.x, to.y, 0.0f};
    const leap::Vec2 step = d * (maxStep / length);
    return {from.x + step.x, from.y + step.y, 0.0f};
}

}  // namespace

void MovingPlatform::Start() {
    targetPosition = Position1;
}

void MovingPlatform::Update() {
    if (!isMoving || !targetPosition) return;
    leap::GameObject& o = gameObject();
    oldPos = o.position();
    o.setPosition(moveTowards(oldPos, targetPosition->position(), moveSpeed * engine().time().deltaTime));
    newPos = o.position();
    carryRiderBy(newPos.xy() - oldPos.xy());
    if (Position1 && newPos.xy() == Position1->position().xy()) targetPosition = Position2;
    if (Position2 && newPos.xy() == Position2->position().xy()) targetPosition = Position1;
}

void MovingPlatform::Freeze() {
    isMoving = false;
}

void MovingPlatform::Unfreeze() {
    isMoving = true;
}
