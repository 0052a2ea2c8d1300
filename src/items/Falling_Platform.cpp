/*
 * Moves the platform by YVelocity once isFalling is set, passing the same distance to carryRider
 * so that a rider keeps pace.
 */
#include "items/Falling_Platform.h"

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "player/PlayerController.h"

void Falling_Platform::Awake() {
    // This override replaces the base version, whose setup must therefore be called explicitly.
    RiddenPlatform::Awake();
    isFalling = false;
    isPlayerAttached = false;
}

void Falling_Platform::Update() {
    if (!isFalling || isFrozen) return;
    leap::GameObject& o = gameObject();
    const float dy = YVelocity * engine().time().deltaTime;
    const leap::Vec3 p = o.position();
    o.setPosition({p.x, p.y + dy, 0.0f});
    carryRider(dy);
}

void Falling_Platform::Freeze() {
    isFrozen = true;
}

void Falling_Platform::Unfreeze() {
    isFrozen = false;
}
