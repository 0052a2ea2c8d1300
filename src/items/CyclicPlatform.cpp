#include "items/CyclicPlatform.h"

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "player/PlayerController.h"

void CyclicPlatform::OnEnable() {
    isMoving = true;
}

void CyclicPlatform::Update() {
    if (!isMoving) return;
    leap::GameObject& o = gameObject();
    oldPos = o.position().xy();
    o.setPosition({oldPos.x, oldPos.y + moveSpeed * engine().time().deltaTime, 0.0f});
    carryRider(o.position().y - oldPos.y);
    // The rider stays where it is when the platform jumps back to the top.
    if (o.position().y < bottomPos) o.setPosition({o.position().x, topPos, 0.0f});
}

void CyclicPlatform::Freeze() {
    isMoving = false;
}

void CyclicPlatform::Unfreeze() {
    isMoving = true;
}
