/*
 * Turns the bar a little on each physics step and hurts a player who touches it without being
 * invincible. Awake fits the sprite and the collider to isLong and isSea, so both flags must be
 * set before it runs. Freezing stops only the turning, as the contact code does not read isFrozen.
 */
#include "enemies/RotatingFireStick.h"

#include <cmath>

#include "enemies/HazardContact.h"
#include "level/LevelManager.h"
#include "platform/Engine.h"

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// The z part of a turn about z has a period of two full turns.
constexpr float kQuaternionPeriod = 720.0f;

}  // namespace

void RotatingFireStick::Awake() {
    levelManager = scene().findObjectOfType<LevelManager>();
    spriteRend = gameObject().getComponent<leap::SpriteRenderer>();
    boxCol = gameObject().getComponent<leap::BoxShape>();
    if (spriteRend)
        spriteRend->sprite = isLong ? (isSea ? long_sea : long_ground) : (isSea ? short_sea : short_ground);
    if (boxCol) {
        const leap::Vec2 offset = boxCol->offset();
        const leap::Vec2 size = boxCol->size();
        // Length changes only the x parts; the y parts stay as they were placed.
        boxCol->setOffset({isLong ? longColOffset : shortColOffset, offset.y});
        boxCol->setSize({isLong ? longColSize : shortColSize, size.y});
    }
}

void RotatingFireStick::OnEnable() {
    isFrozen = false;
}

void RotatingFireStick::FixedUpdate() {
    if (isFrozen) return;
    leap::GameObject& o = gameObject();
    // The turn rate carries a small term from the z part of the stick's rotation quaternion.
    const float qz = std::sin(o.rotation() * kDegToRad / 2.0f);
    const float step = engine().time().fixedDeltaTime;
    // At 0 degrees qz is 0, so a clockwise stick with rotateVelocity 90 turns at -90 degrees a
    // second; at 180 degrees qz is 1 and the rate is -89.
    const float delta = (isClockWise ? qz - rotateVelocity : qz + rotateVelocity) * step;
    float angle = o.localRotation() + delta;
    // Taking off 360 instead would flip the sign of qz, since the sines of 185 and 5 degrees are
    // opposite.
    if (angle >= kQuaternionPeriod) angle -= kQuaternionPeriod;
    if (angle <= -kQuaternionPeriod) angle += kQuaternionPeriod;
    o.setLocalRotation(angle);
}

void RotatingFireStick::OnTriggerEnter2D(leap::Shape& other) {
    if (!hazard::isTag(other, "Player")) return;
    auto* player = other.gameObject().getComponent<PlayerController>();
    if (player && !player->isInvincible) hazard::hurtPlayer(*player);
}

void RotatingFireStick::Freeze() {
    isFrozen = true;
}

void RotatingFireStick::Unfreeze() {
    isFrozen = false;
}
