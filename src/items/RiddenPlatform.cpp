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
    const leap::GameObject& platform = gameObject();
    leap::GameObject& rider = player->gameObject();
    float move = dy;
    if (player->boxCol) {
        const float skin = PlayerController::skinWidth;
        leap::Bounds b = player->boxCol->bounds();
        b.expand(-2.0f * skin);
        const bool up = dy > 0.0f;
        const leap::LayerMask mask =
            up ? player->collisionMask : player->bottomCollisionMask & ~leap::layerBit(platform.layer());
        const float y = up ? b.max().y : b.min().y;
        const int rays = std::max(player->verticalRayCount, 2);
        float length = std::fabs(dy) + skin;
        leap::Physics& physics = rider.engine().physics();
        for (int i = 0; i < rays; ++i) {
            const float x = b.min().x + b.size.x * static_cast<float>(i) / static_cast<float>(rays - 1);
            if (leap::RayHit hit = physics.raycast({x, y}, {0.0f, up ? 1.0f : -1.0f}, length, mask)) {
                length = hit.distance;
                move = std::max(hit.distance - skin, 0.0f) * (up ? 1.0f : -1.0f);
            }
        }
    }
    const leap::Vec3 p = rider.position();
    rider.setPosition({p.x, p.y + move, 0.0f});
}

void RiddenPlatform::carryRiderSideways(float dx) {
    if (!isPlayerAttached || !player || dx == 0.0f) return;
    leap::GameObject& rider = player->gameObject();
    float move = dx;
    if (player->boxCol) {
        const float skin = PlayerController::skinWidth;
        leap::Bounds b = player->boxCol->bounds();
        b.expand(-2.0f * skin);
        const float direction = dx > 0.0f ? 1.0f : -1.0f;
        const float x = direction > 0.0f ? b.max().x : b.min().x;
        const int rays = std::max(player->horizontalRayCount, 2);
        float length = std::fabs(dx) + skin;
        leap::Physics& physics = rider.engine().physics();
        for (int i = 0; i < rays; ++i) {
            const float y = b.min().y + b.size.y * static_cast<float>(i) / static_cast<float>(rays - 1);
            if (leap::RayHit hit =
                    physics.raycast({x, y}, {direction, 0.0f}, length, player->collisionMask)) {
                length = hit.distance;
                move = std::max(hit.distance - skin, 0.0f) * direction;
            }
        }
    }
    const leap::Vec3 p = rider.position();
    rider.setPosition({p.x + move, p.y, 0.0f});
}
