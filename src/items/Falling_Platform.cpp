#include "items/Falling_Platform.h"

#include "items/PlatformRider.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "player/PlayerController.h"

void Falling_Platform::Awake() {
    isFalling = false;
    isPlayerAttached = false;
    player = scene().findObjectOfType<PlayerController>();
}

void Falling_Platform::Update() {
    if (!isFalling || isFrozen) return;
    leap::GameObject& o = gameObject();
    const float dy = YVelocity * engine().time().deltaTime;
    const leap::Vec3 p = o.position();
    o.setPosition({p.x, p.y + dy, 0.0f});
    if (isPlayerAttached && player) carryRider(*player, o, dy);
}

void Falling_Platform::OnTriggerEnter2D(leap::Shape& other) {
    if (!other.gameObject().compareTag("Player_Foot")) return;
    isFalling = true;
    isPlayerAttached = true;
}

void Falling_Platform::OnTriggerExit2D(leap::Shape& other) {
    if (other.gameObject().compareTag("Player_Foot")) isPlayerAttached = false;
}

void Falling_Platform::Freeze() {
    isFrozen = true;
}

void Falling_Platform::Unfreeze() {
    isFrozen = false;
}
