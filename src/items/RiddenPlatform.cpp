/*
 * Tracks whether the player's feet are on the platform and moves the rider along with it. The foot
 * contacts set and clear isPlayerAttached; derived platforms call the carry methods after moving,
 * and these do nothing without an attached player. Both let freeRiderMove shorten the move by
 * raycasts before they shift the player.
 */
#include "items/RiddenPlatform.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "player/PlayerController.h"

void RiddenPlatform::Awake() {
    player = scene().findObjectOfType<PlayerController>();
}

void RiddenPlatform::OnTriggerEnter2D(leap::Shape& other) {
    if (!other.gameObject().compareTag("Player_Foot")) return;
    isPlayerAttached = true;
    FeetArrived();
}

void RiddenPlatform::OnTriggerExit2D(leap::Shape& other) {
    if (other.gameObject().compareTag("Player_Foot")) isPlayerAttached = false;
}

void RiddenPlatform::carryRider(float dy) {
    if (!isPlayerAttached || !player || dy == 0.0f) return;
    // Going down, the platform's own layer is taken out of the mask, or the rays would hit the
    // platform under the feet and the rider would not follow it.
    const leap::LayerMask mask = dy > 0.0f
                                     ? player->collisionMask
                                     : player->bottomCollisionMask & ~leap::layerBit(gameObject().layer());
    leap::GameObject& rider = player->gameObject();
    const leap::Vec3 p = rider.position();
    rider.setPosition({p.x, p.y + freeRiderMove(true, dy, mask, player->verticalRayCount), 0.0f});
}

void RiddenPlatform::carryRiderSideways(float dx) {
    if (!isPlayerAttached || !player || dx == 0.0f) return;
    leap::GameObject& rider = player->gameObject();
    const leap::Vec3 p = rider.position();
    rider.setPosition(
        {p.x + freeRiderMove(false, dx, player->collisionMask, player->horizontalRayCount), p.y, 0.0f});
}

float RiddenPlatform::freeRiderMove(bool vertical, float d, leap::LayerMask mask, int rayCount) const {
    if (!player->boxCol) return d;
    const float skin = PlayerController::skinWidth;
    leap::Bounds b = player->boxCol->bounds();
    b.expand(-2.0f * skin);
    const float sign = d > 0.0f ? 1.0f : -1.0f;
    // At least two rays, because spread divides by rays - 1; three would start at 0, 1/2 and 1 of
    // the side.
    const int rays = std::max(rayCount, 2);
    // The rays leave the side the rider moves towards, spread along it.
    const auto spread = [rays](float from, float size, int i) {
        return from + size * static_cast<float>(i) / static_cast<float>(rays - 1);
    };
    const float lead =
        vertical ? (sign > 0.0f ? b.max().y : b.min().y) : (sign > 0.0f ? b.max().x : b.min().x);
    const leap::Vec2 direction = vertical ? leap::Vec2{0.0f, sign} : leap::Vec2{sign, 0.0f};
    // The rays start a skin's width inside the box, so they need that much extra reach to cover
    // the whole move.
    float length = std::fabs(d) + skin;
    float move = d;
    leap::Physics& physics = player->gameObject().engine().physics();
    for (int i = 0; i < rays; ++i) {
        const leap::Vec2 origin = vertical ? leap::Vec2{spread(b.min().x, b.size.x, i), lead}
                                           : leap::Vec2{lead, spread(b.min().y, b.size.y, i)};
        if (leap::RayHit hit = physics.raycast(origin, direction, length, mask)) {
            // Later rays reach no further than the nearest hit so far, so the shortest move wins.
            // With a skin of 0.02, a hit at 0.07 allows 0.05; a hit nearer than the skin gives 0,
            // not a push back.
            length = hit.distance;
            move = std::max(hit.distance - skin, 0.0f) * sign;
        }
    }
    return move;
}
