/*
 * Builds the player from a level's spec, and the view that goes with it. The tables of tunables
 * serve twice: they tell the catalog which props a level may set, and they guide the writing of
 * those props into the controller or the fireball settings. Building runs in a fixed order: the
 * object and its child sensors, then the controller with its default masks and links, then the
 * level's props over those defaults, and last the layer for the whole family of objects. The
 * level's camera, when there is one, is then given a follower with limits, and the background is
 * built.
 */
#include "content/prefabs/PlayerPrefab.h"

#include <string>
#include <variant>
#include <vector>

#include "content/levels/LevelFile.h"
#include "content/levels/LevelLegend.h"
#include "content/levels/LevelScene.h"
#include "content/prefabs/BackgroundPrefab.h"
#include "content/prefabs/PlayerAnimation.h"
#include "content/prefabs/ProjectilePrefab.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/SpriteRenderer.h"
#include "player/CameraFollow.h"
#include "player/PlayerController.h"

namespace {

using PC = PlayerController;

// Ties a prop name to the controller field it sets. The variant holds a member pointer of one of
// three field types, so one table can cover them all.
struct Tunable {
    const char* name;
    std::variant<float PC::*, int PC::*, leap::LayerMask PC::*> field;
    PropSpec spec;
};

// The largest 32-bit value, with every bit set. A double holds it exactly, while a float would
// round it up to 4294967296.
constexpr double kMaskMax = 4294967295.0;

// Every tunable of the prefab, with the range a level file may set it to.
std::vector<Tunable> tunables() {
    return {
        {"gravity", &PC::gravity, PropSpec::floatRange(-200, -0.1)},
        {"maxMoveSpeed", &PC::maxMoveSpeed, PropSpec::floatRange(0, 50)},
        {"initialMoveSpeed", &PC::initialMoveSpeed, PropSpec::floatRange(0, 50)},
        {"accRate", &PC::accRate, PropSpec::floatRange(0, 500)},
        {"maxFallSpeed", &PC::maxFallSpeed, PropSpec::floatRange(-100, -0.1)},
        {"jumpSpeed", &PC::jumpSpeed, PropSpec::floatRange(0, 100)},
        {"earlyJumpEndModifier", &PC::earlyJumpEndModifier, PropSpec::floatRange(0, 1)},
        {"SwimJumpModifier", &PC::SwimJumpModifier, PropSpec::floatRange(0, 5)},
        {"WaterGravityModifier", &PC::WaterGravityModifier, PropSpec::floatRange(0, 5)},
        {"maxSwimSpeedWater", &PC::maxSwimSpeedWater, PropSpec::floatRange(0, 50)},
        {"WaterWalkSpeedModifier", &PC::WaterWalkSpeedModifier, PropSpec::floatRange(0, 5)},
        {"maxFallSpeedWater", &PC::maxFallSpeedWater, PropSpec::floatRange(-100, -0.1)},
        {"CollisionRadius", &PC::CollisionRadius, PropSpec::floatRange(0.01, 2)},
        {"InvincibleDuration", &PC::InvincibleDuration, PropSpec::floatRange(0, 120)},
        {"HurtInvincibleDuration", &PC::HurtInvincibleDuration, PropSpec::floatRange(0, 60)},
        {"CannotKnockBlockDuration", &PC::CannotKnockBlockDuration, PropSpec::floatRange(0, 10)},
        {"TransitDuration", &PC::TransitDuration, PropSpec::floatRange(0, 10)},
        {"ShootGapDuration", &PC::ShootGapDuration, PropSpec::floatRange(0, 10)},
        {"DieFreezeDuration", &PC::DieFreezeDuration, PropSpec::floatRange(0, 10)},
        {"DieJumpVelocity", &PC::DieJumpVelocity, PropSpec::floatRange(0, 100)},
        {"DieGravity", &PC::DieGravity, PropSpec::floatRange(-200, -0.1)},
        {"horizontalRayCount", &PC::horizontalRayCount, PropSpec::intRange(0, 32)},
        {"verticalRayCount", &PC::verticalRayCount, PropSpec::intRange(0, 32)},
        {"collisionMask", &PC::collisionMask, PropSpec::intRange(0, kMaskMax)},
        {"bottomCollisionMask", &PC::bottomCollisionMask, PropSpec::intRange(0, kMaskMax)},
        {"WhatIsGround", &PC::WhatIsGround, PropSpec::intRange(0, kMaskMax)},
    };
}

// Level files are checked against the catalog before they are built, so every value here
// has the kind and range of its tunable.
void applyProps(PC& player, const nlohmann::json& props) {
    // Props that are not a JSON object, such as null, leave the controller as it stands.
    if (!props.is_object()) return;
    for (const Tunable& t : tunables()) {
        const auto found = props.find(t.name);
        // A tunable the level does not mention keeps its present value, so the props only
        // override.
        if (found == props.end() || !found->is_number()) continue;
        std::visit(
            [&](auto field) {
                using Field = std::remove_reference_t<decltype(player.*field)>;
                // Read as a double whatever the field type, so a full layer mask arrives without
                // rounding, then converted to the type of the field.
                player.*field = static_cast<Field>(found->template get<double>());
            },
            t.field);
    }
}

// The fireballs' tunables, set through the player's props.
struct ProjectileTunable {
    const char* name;
    float ProjectileSettings::*field;
    PropSpec spec;
};

// These names share one props map with the player's own tunables, hence the "projectile" prefix to
// keep them apart.
std::vector<ProjectileTunable> projectileTunables() {
    return {
        {"projectileMoveSpeed", &ProjectileSettings::moveSpeed, PropSpec::floatRange(0.5, 40)},
        {"projectileGravityScale", &ProjectileSettings::gravityScale, PropSpec::floatRange(0, 10)},
        {"projectileBounce", &ProjectileSettings::bounce, PropSpec::floatRange(0, 1)},
    };
}

// Starts from the defaults of ProjectileSettings and replaces only the numbers the level gives.
ProjectileSettings projectileSettings(const nlohmann::json& props) {
    ProjectileSettings settings;
    if (!props.is_object()) return settings;
    for (const ProjectileTunable& t : projectileTunables()) {
        const auto found = props.find(t.name);
        if (found != props.end() && found->is_number()) settings.*t.field = found->get<float>();
    }
    return settings;
}

// Returns the first live object of that name, or null. The walk goes through all objects, so the
// test of found keeps a later namesake from replacing the first, and objects already marked
// destroyed are passed over.
leap::GameObject* findByName(leap::Scene& scene, const std::string& name) {
    leap::GameObject* found = nullptr;
    scene.forEachObject([&](leap::GameObject& o) {
        if (!found && !o.isDestroyed() && o.name() == name) found = &o;
    });
    return found;
}

leap::BoxShape& triggerBox(leap::GameObject& o, leap::Vec2 size, leap::Vec2 offset = {}) {
    auto& box = o.addComponent<leap::BoxShape>(size, offset);
    box.setTrigger(true);
    return box;
}

}  // namespace

// Both tables go into one props map. emplace keeps the entry already there, so a name used in both
// tables would keep the player's range.
ObjectType playerObjectType() {
    ObjectType type;
    type.name = std::string(kPlayerType);
    for (const Tunable& t : tunables()) type.props.emplace(t.name, t.spec);
    for (const ProjectileTunable& t : projectileTunables()) type.props.emplace(t.name, t.spec);
    type.build = buildPlayer;
    return type;
}

leap::GameObject& buildPlayer(leap::Scene& scene, const ObjectSpec& spec) {
    leap::GameObject& player = scene.createObject("Player");
    player.setTag("Player");
    // The feet stand on the bottom of the start cell.
    player.setPosition({spec.x, spec.y - 0.5f + kPlayerFeetBelowCentre, 0.0f});

    // Moved by code; the kinematic body gives its trigger shapes contacts with static pieces.
    player.addComponent<leap::Body>(leap::BodyType::Kinematic);
    // Every shape of the player is a trigger: the rays do the stopping, and whatever it
    // touches, solid or not, meets it through a trigger contact.
    triggerBox(player, kSmallBodyBox.size, kSmallBodyBox.offset);
    player.addComponent<leap::SpriteRenderer>("", 20);
    player.addComponent<leap::Animator>(makePlayerAnimatorController());

    // The sensors below are placed from the feet, the level where both body boxes end: -0.55 -
    // 0.45 and -0.1 - 0.9 both give -1. They therefore fit the small and the big form alike.
    const float feet = -kPlayerFeetBelowCentre;
    auto& stomp = scene.createObject("StompBox", &player);
    stomp.setTag("Player");
    // Spans 1.02 to 0.86 below the player's centre, so it reaches 0.02 under the feet.
    stomp.setLocalPosition({0.0f, feet + 0.06f});
    triggerBox(stomp, {0.6f, 0.16f});

    auto& foot = scene.createObject("FootTrigger", &player);
    foot.setTag("Player_Foot");
    // Centred on the feet, so it reaches 0.05 below them and 0.05 above.
    foot.setLocalPosition({0.0f, feet});
    triggerBox(foot, {0.5f, 0.1f});

    // This and the spawn point have no shape; the controller is given them below as positions that
    // move with the player.
    auto& groundCheck = scene.createObject("GroundCheck", &player);
    groundCheck.setLocalPosition({0.0f, feet});
    auto& spawn = scene.createObject("ProjectileSpawnPos", &player);
    spawn.setLocalPosition({0.55f, feet + 0.75f});

    auto& pc = player.addComponent<PlayerController>();
    const leap::LayerMask solid =
        leap::layerBit(kGroundLayer) | leap::layerBit(kBlockLayer) | leap::layerBit(kPlatformLayer);
    // Defaults that the level's props may replace, so they have to be set before applyProps runs;
    // afterwards they would wipe out the level's masks.
    pc.collisionMask = solid;
    pc.bottomCollisionMask = solid;
    pc.WhatIsGround = solid;
    pc.groundCheck = &groundCheck;
    pc.projectileSpawnPos = &spawn;
    setUpProjectileLayer(scene.engine().physics());
    // The settings are worked out once and kept by value in the function, so every fireball gets
    // the same ones and spec need not outlive this call.
    pc.projectile = [settings = projectileSettings(spec.props)](leap::Scene& s) -> leap::GameObject& {
        return buildPlayerProjectile(s, settings);
    };
    // The button is found only if it is already in the scene, so the HUD has to be built before
    // the player. Without it both fields are left alone.
    if (leap::GameObject* shoot = findByName(scene, "ShootButton")) {
        pc._shootButton = shoot->getComponent<leap::Button>();
        pc._shootButtonImg = shoot->getComponent<leap::Image>();
    }
    applyProps(pc, spec.props);

    // Done last so that the children get the layer too; one attached after this call would have to
    // be given it separately.
    player.setLayerRecursively(PC::kPlayerLayer);
    return player;
}

void buildPlayerView(leap::Scene& scene, const LevelData& level) {
    if (level.hasPlayer) buildPlayer(scene, level.player);

    // The camera is looked up by name and may be missing. There is then no follower, but the
    // background is still built and is handed a null camera.
    leap::GameObject* cameraObject = findByName(scene, "Main Camera");
    leap::Camera* camera = cameraObject ? cameraObject->getComponent<leap::Camera>() : nullptr;
    if (camera) {
        auto& follow = cameraObject->addComponent<CameraFollow>();
        const float halfWidth = camera->viewWidth() / 2.0f;
        // Keeps the edges of the view inside the level: with a view 20 wide and a level 100 wide,
        // the camera's centre stays between 10 and 90. The width is read once here, so a later
        // change of view does not move the limits.
        follow.minX = halfWidth;
        follow.maxX = static_cast<float>(level.width()) - halfWidth;
    }
    buildBackground(scene, level, camera);
}
