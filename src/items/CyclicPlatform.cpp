#include "items/CyclicPlatform.h"

#include "items/PlatformRider.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "player/PlayerController.h"

void CyclicPlatform::Awake() {
    player = scene().findObjectOfType<PlayerController>();
}

void CyclicPlatform::OnEnable() {
    isMoving = true;
}

void CyclicPlatform::Update() {
    if (!isMoving) return;
    leap::GameObject& o = gameObject();
    oldPos = o.position().xy();
    o.setPosition({oldPos.x, oldPos.y + moveSpeed * engine().time().deltaTime, 0.0f});
    if (isPlayerAttached && player) carryRider(*player, o, o.position().y - oldPos.y);
    // The rider stays where it is when the platform jumps back to the top.
    if (o.position().y < bottomPos) o.setPosition({o.position().x, topPos, 0.0f});
}

void CyclicPlatform::OnTriggerEnter2D(leap::Shape& other) {
    if (other.gameObject().compareTag("Player_Foot")) isPlayerAttached = true;
}

void CyclicPlatform::OnTriggerExit2D(leap::Shape& other) {
    if (other.gameObject().compareTag("Player_Foot")) isPlayerAttached = false;
}

void CyclicPlatform::Freeze() {
    isMoving = false;
}

void CyclicPlatform::Unfreeze() {
    isMoving = true;
}
