/*
 * Assembles the player's fireball as a scene object and sets which physics layers it meets. The
 * fireballs share one animation controller, in which each look is a pair of states, flight and
 * burst, joined by the isExploding flag. State names come from Player_Projectile, so the behaviour
 * and the controller agree on them. The layer rules belong to the physics world and not to a
 * fireball, so they are set apart from the building.
 */
#include "content/prefabs/ProjectilePrefab.h"

#include <array>
#include <memory>
#include <string>

#include "content/levels/LevelScene.h"
#include "content/levels/PlacedObject.h"
#include "content/prefabs/ActivationPrefab.h"
#include "enemies/Monster.h"
#include "platform/Animator.h"
#include "platform/SpriteRenderer.h"
#include "player/PlayerController.h"
#include "player/Player_Projectile.h"

namespace {

constexpr float kRadius = 0.22f;
constexpr int kProjectileOrder = 18;

// The four looks: the state names the behaviour plays, and the sprite sheets.
struct Look {
    int skin;
    const char* sheet;
};
// Skins 1 and 2 have no row, so no states are built from their numbers. A sheet listed here has to
// supply the frames fly0 to fly3 and burst0 to burst2.
constexpr std::array<Look, 4> kLooks{{{0, "player_fireball_default"},
                                      {3, "player_fireball_bear"},
                                      {4, "player_fireball_gentleman"},
                                      {5, "player_fireball_ninja"}}};

// The static local is filled on the first call, and later calls return the same controller. It is
// const because a change would show on every fireball using it.
std::shared_ptr<const leap::AnimatorController> projectileController() {
    static const auto controller = [] {
        auto c = std::make_shared<leap::AnimatorController>();
        const int isExploding = c->addBool("isExploding");
        for (const Look& look : kLooks) {
            const std::string sheet = look.sheet;
            const std::string flying = Player_Projectile::lookStateName(look.skin);
            leap::AnimationClip fly;
            fly.frames = {sheet + ":fly0", sheet + ":fly1", sheet + ":fly2", sheet + ":fly3"};
            fly.frameRate = 14.0f;
            leap::AnimationClip burst;
            burst.frames = {sheet + ":burst0", sheet + ":burst1", sheet + ":burst2"};
            burst.frameRate = 15.0f;
            // The burst plays once: three frames at 15 per second last 0.2 seconds.
            burst.loop = false;
            // The burst hands the fireball back to the pool when it has played.
            burst.events.push_back({burst.length(), "DestroyIt"});
            c->addState(flying, fly);
            c->addState(flying + "_burst", burst);
            // There is no transition back from burst to flight, so clearing isExploding alone does
            // not return a reused fireball to its flying state.
            c->addTransition(flying, flying + "_burst",
                             {{leap::AnimatorCondition::Mode::IfTrue, isExploding, 0.0f}});
        }
        c->defaultState = leap::Animator::stringToHash(Player_Projectile::lookStateName(0));
        return std::shared_ptr<const leap::AnimatorController>(std::move(c));
    }();
    return controller;
}

}  // namespace

leap::GameObject& buildPlayerProjectile(leap::Scene& scene, const ProjectileSettings& settings) {
    leap::GameObject& root = scene.createObject("Player_Projectile");
    root.setLayer(kProjectileLayer);
    auto& body = root.addComponent<leap::Body>(leap::BodyType::Dynamic);
    body.setGravityScale(settings.gravityScale);
    auto& circle = root.addComponent<leap::CircleShape>(kRadius);
    circle.setRestitution(settings.bounce);
    root.addComponent<leap::SpriteRenderer>("", kProjectileOrder);
    root.addComponent<leap::Animator>(projectileController());
    auto& shot = root.addComponent<Player_Projectile>();
    shot.moveSpeed = settings.moveSpeed;
    // Listed by the trace while it flies.
    root.addComponent<PlacedObject>("Player_Projectile");
    return root;
}

// Both of the player's layers are listed, so a ball also passes a player who is invincible after a
// hit. The fireballs' own layer is in the list too, which lets two balls cross without bouncing
// off each other.
void setUpProjectileLayer(leap::Physics& physics) {
    for (int layer : {PlayerController::kPlayerLayer, PlayerController::kHurtInvincibleLayer, kItemLayer,
                      kProjectileLayer, kActivationLayer})
        physics.setLayersCollide(kProjectileLayer, layer, false);
    // An enemy is met through its contact box alone: its solid body would stop the ball (and
    // shove the enemy) a step before the box reports the touch.
    physics.setLayersSolid(kProjectileLayer, Monster::kWalkingLayer, false);
}
