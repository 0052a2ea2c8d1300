/*
 * Turns each hazard kind into a catalog entry: a function fills an ObjectType with a name, props,
 * default markers and a build lambda, and hazardObjectTypes gathers the results. Kinds with
 * tunables keep them in one static table, which serves both to declare the props and to apply them
 * to the behaviour. A builder creates the objects and shapes, sets defaults that depend on the
 * level, and applies the props last so that the level file has the final word. The cannon differs
 * in that its builder also hands over a factory, which makes shells later during play.
 */
#include "content/prefabs/HazardPrefab.h"

#include <string>

#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "content/levels/PlacedObject.h"
#include "content/prefabs/ActivationPrefab.h"
#include "content/prefabs/LoopAnimation.h"
#include "content/prefabs/Tunables.h"
#include "enemies/hazards/Bubble.h"
#include "enemies/hazards/Cannon.h"
#include "enemies/hazards/Obstacle.h"
#include "enemies/hazards/Radiation.h"
#include "enemies/hazards/RotatingFireStick.h"
#include "enemies/hazards/RotatorByMe.h"
#include "enemies/hazards/Shell.h"
#include "enemies/hazards/Spider.h"
#include "enemies/hazards/Spike.h"
#include "enemies/hazards/TubeTrap.h"
#include "enemies/hazards/UpDownFireball.h"
#include "platform/Animator.h"
#include "platform/Physics.h"
#include "platform/SpriteRenderer.h"

namespace {

constexpr int kDecorOrder = -12;
// Behind the tiles: a fireball waiting below the ground is hidden by it.
constexpr int kFireballOrder = -15;
// Must stay below kTubeOrder: the tube's picture covers the trap while it is sunk.
constexpr int kTrapOrder = 3;
constexpr int kTubeOrder = 5;
constexpr int kHazardOrder = 8;
// The tube trap's cycle: hidden in the tube, up, out, down.
constexpr float kTrapCycle = 4.0f;
// Height of the trap's picture, from which its hidden and raised positions are worked out; the
// contact box is shorter.
constexpr float kTrapHeight = 1.5f;
constexpr float kTubeWidth = 2.0f;

using leap::Vec2;

// For objects that belong on the hazard layer. The cannon, shell, bubble and obstacles call
// createObject themselves because they sit on other layers.
leap::GameObject& hazardObject(leap::Scene& scene, const std::string& name,
                               leap::GameObject* parent = nullptr) {
    leap::GameObject& o = scene.createObject(name, parent);
    o.setLayer(kHazardLayer);
    return o;
}

// The offset moves the centre of the box away from the object's own. The spike's height of 0.45 at
// offset -0.25 covers from 0.475 to 0.025 below the centre, leaving the upper half of the cell
// free.
leap::BoxShape& trigger(leap::GameObject& o, Vec2 size, Vec2 offset = {}) {
    auto& box = o.addComponent<leap::BoxShape>(size, offset);
    box.setTrigger(true);
    return box;
}

// Takes a world position even when a parent is given, unlike the setLocalPosition calls used for
// tube cells and the stomp point.
leap::GameObject& marker(leap::Scene& scene, const char* name, Vec2 at, leap::GameObject* parent = nullptr) {
    leap::GameObject& m = scene.createObject(name, parent);
    m.setPosition({at.x, at.y, 0.0f});
    return m;
}

ObjectType spikeType() {
    ObjectType type;
    type.name = "Spike";
    type.build = [](leap::Scene& scene, const ObjectSpec& spec) -> leap::GameObject& {
        auto& o = hazardObject(scene, "Spike");
        o.setPosition({spec.x, spec.y, 0.0f});
        // The spikes fill the lower half of their cell.
        trigger(o, {0.8f, 0.45f}, {0.0f, -0.25f});
        o.addComponent<leap::SpriteRenderer>("hazard_spike", kHazardOrder);
        // The repeated first frame is a pause: at 8 frames a second the spikes rest for 0.625 s,
        // then glint for two frames, 0.875 s in all.
        o.addComponent<leap::Animator>(
            loopController("spike_glint",
                           {"hazard_spike:0", "hazard_spike:0", "hazard_spike:0", "hazard_spike:0",
                            "hazard_spike:0", "hazard_spike:1", "hazard_spike:2"},
                           8.0f));
        o.addComponent<Spike>();
        return o;
    };
    return type;
}

// Shared by the contact box and topOf, so the reported top follows the box when this changes.
constexpr float kFireStickThickness = 0.4f;

// Read in three places: to declare the props, to set up the placed stick and to work out its top.
// A field added here reaches all of them.
const std::vector<Tunable<RotatingFireStick>>& fireStickTunables() {
    using F = RotatingFireStick;
    static const std::vector<Tunable<F>> t = {
        {"rotateVelocity", &F::rotateVelocity, PropSpec::floatRange(0, 720)},
        {"isLong", &F::isLong, PropSpec::boolean()},
        {"isSea", &F::isSea, PropSpec::boolean()},
        {"isClockWise", &F::isClockWise, PropSpec::boolean()},
        {"long_ground", &F::long_ground, PropSpec::text()},
        {"short_ground", &F::short_ground, PropSpec::text()},
        {"long_sea", &F::long_sea, PropSpec::text()},
        {"short_sea", &F::short_sea, PropSpec::text()},
        {"longColOffset", &F::longColOffset, PropSpec::floatRange(-10, 10)},
        {"longColSize", &F::longColSize, PropSpec::floatRange(0.1, 20)},
        {"shortColOffset", &F::shortColOffset, PropSpec::floatRange(-10, 10)},
        {"shortColSize", &F::shortColSize, PropSpec::floatRange(0.1, 20)},
    };
    return t;
}

ObjectType fireStickType() {
    ObjectType type;
    type.name = "RotatingFireStick";
    addProps(type, fireStickTunables());
    type.build = [](leap::Scene& scene, const ObjectSpec& spec) -> leap::GameObject& {
        auto& o = hazardObject(scene, "RotatingFireStick");
        o.setPosition({spec.x, spec.y, 0.0f});
        // Turned by code; the body carries the box round with the stick.
        o.addComponent<leap::Body>(leap::BodyType::Kinematic);
        trigger(o, {1.0f, kFireStickThickness});
        o.addComponent<leap::SpriteRenderer>("", kHazardOrder);
        auto& stick = o.addComponent<RotatingFireStick>();
        // These defaults and isSea come before applyProps, so a prop in the level file replaces
        // them. Set afterwards, they would overwrite it.
        stick.long_ground = "hazard_firestick_long:ground";
        stick.short_ground = "hazard_firestick_short:ground";
        stick.long_sea = "hazard_firestick_long:sea";
        stick.short_sea = "hazard_firestick_short:sea";
        stick.isSea = spec.theme == "water";
        applyProps(stick, spec, fireStickTunables());
        return o;
    };
    // The stick turns full circle: its far end, and the half of its thickness beyond, reach
    // this high above the hub.
    type.topOf = [](const ObjectSpec& spec) {
        // A temporary stick gets the class defaults and the same props as the built one, so the
        // top can be found without a scene. The theme is left out because isSea has no part in the
        // reach.
        RotatingFireStick stick;
        applyProps(stick, spec, fireStickTunables());
        // The offset is the distance from the hub to the middle of the box, so half the size is
        // added to get to the far end. An offset of 2 and a size of 4 reach 4 units, and with half
        // the thickness the top is 4.2 above the hub.
        const float reach = stick.isLong ? stick.longColOffset + stick.longColSize / 2.0f
                                         : stick.shortColOffset + stick.shortColSize / 2.0f;
        return spec.y + reach + kFireStickThickness / 2.0f;
    };
    return type;
}

const std::vector<Tunable<UpDownFireball>>& fireballTunables() {
    using F = UpDownFireball;
    static const std::vector<Tunable<F>> t = {
        {"moveSpeed", &F::moveSpeed, PropSpec::floatRange(0.1, 50)},
        {"waitDuration", &F::waitDuration, PropSpec::floatRange(0, 60)},
    };
    return t;
}

ObjectType fireballType() {
    ObjectType type;
    type.name = "UpDownFireball";
    addProps(type, fireballTunables());
    type.markers = {{"lowestPosition", {0.0f, -1.5f}}, {"highestPosition", {0.0f, 4.0f}}};
    // The lambda keeps its own copy of the type for the marker defaults. The copy is taken here,
    // so markers have to be filled in before this line.
    type.build = [type](leap::Scene& scene, const ObjectSpec& spec) -> leap::GameObject& {
        // The markers stay put beside the fireball, under the holder the left edge removes.
        auto& holder = scene.createObject("UpDownFireballHolder");
        holder.setPosition({spec.x, spec.y, 0.0f});
        // Used twice, for the marker and for the ball's start, so the ball begins exactly at the
        // bottom of its travel.
        const Vec2 low = markerOr(spec, type, "lowestPosition");
        auto& lowest = marker(scene, "LowestPosition", low, &holder);
        auto& highest = marker(scene, "HighestPosition", markerOr(spec, type, "highestPosition"), &holder);
        auto& ball = hazardObject(scene, "UpDownFireball", &holder);
        ball.setPosition({low.x, low.y, 0.0f});
        ball.addComponent<leap::Body>(leap::BodyType::Kinematic);
        trigger(ball, {0.6f, 0.7f});
        ball.addComponent<leap::SpriteRenderer>("hazard_fireball", kFireballOrder);
        ball.addComponent<leap::Animator>(
            loopController("fireball_flicker", {"hazard_fireball:0", "hazard_fireball:1"}, 10.0f));
        auto& f = ball.addComponent<UpDownFireball>();
        f.lowestPosition = &lowest;
        f.highestPosition = &highest;
        applyProps(f, spec, fireballTunables());
        // The result is the ball, which carries the behaviour, and not the holder that owns it and
        // both markers.
        return ball;
    };
    return type;
}

const std::vector<Tunable<TubeTrap>>& tubeTrapTunables() {
    static const std::vector<Tunable<TubeTrap>> t = {
        {"FadeRate", &TubeTrap::FadeRate, PropSpec::floatRange(0.001, 0.8)},
        {"ScoreValue", &TubeTrap::ScoreValue, PropSpec::intRange(0, 100000)},
    };
    return t;
}

// Positions are local to the tube, whose origin is at its base, so tubeTop is simply the tube's
// height. The trap has to be a direct child of the tube.
std::shared_ptr<leap::AnimatorController> tubeTrapController(float tubeTop) {
    auto c = std::make_shared<leap::AnimatorController>();
    leap::AnimationClip cycle;
    for (int i = 0; i < 16; ++i) cycle.frames.push_back(i % 2 ? "hazard_tubetrap:1" : "hazard_tubetrap:0");
    // The rate is derived so that the clip lasts exactly one cycle: 16 frames in 4 s give 4 a
    // second. Adding frames speeds up the flicker but leaves the movement's timing alone.
    cycle.frameRate = static_cast<float>(cycle.frames.size()) / kTrapCycle;
    // Hidden, its top just inside the tube; out, its root just inside the rim.
    const float hidden = tubeTop - 0.1f - kTrapHeight / 2.0f;
    // For a tube 2 high, hidden is 1.15 and out is 2.5: the picture spans 0.4 to 1.9 when sunk and
    // 1.75 to 3.25 when raised. The travel is 1.35 at any tube height.
    const float out = tubeTop - 0.25f + kTrapHeight / 2.0f;
    // Hidden until 1.4 s, up by 1.9, out until 3.3, down by 3.8. The first and last keys hold the
    // same height, so the loop restarts without a jump, and the trap stays hidden for 1.6 s across
    // the restart.
    cycle.tracks.push_back(leap::keyframes(
        {{0.0f, hidden}, {1.4f, hidden}, {1.9f, out}, {3.3f, out}, {3.8f, hidden}, {kTrapCycle, hidden}},
        [](leap::GameObject& o, float y) {
            o.setLocalPosition({0.0f, y, 0.0f});
        }));
    c->addState("tubetrap_cycle", cycle);
    return c;
}

ObjectType tubeTrapType() {
    ObjectType type;
    type.name = "TubeTrap";
    addProps(type, tubeTrapTunables());
    // Sunk, the trap (a cell and a half tall) hangs below the rim: a tube of one cell cannot hide it.
    type.props.emplace("tubeHeight", PropSpec::intRange(2, 8));
    type.build = [](leap::Scene& scene, const ObjectSpec& spec) -> leap::GameObject& {
        const int height = propValue<int>(spec, "tubeHeight", 2);
        const float h = static_cast<float>(height);
        auto& holder = scene.createObject("TubeTrapHolder");
        // Half a cell down puts the origin on the bottom edge of the placed cell. A tube of height
        // 2 placed at y 3 stands on 2.5 and its rim is at 4.5.
        holder.setPosition({spec.x, spec.y - 0.5f, 0.0f});
        auto& tube = scene.createObject("Tube", &holder);
        tube.setLayer(kGroundLayer);
        tube.setLocalPosition({0.0f, 0.0f, 0.0f});
        // Raised by half its height, because the tube's origin is at its base and not its middle.
        tube.addComponent<leap::BoxShape>(Vec2{kTubeWidth, h}, Vec2{0.0f, h / 2.0f});
        // Rows count upwards from the base, so the last one gets the rim pictures. The two columns
        // at -0.5 and 0.5 fill the box's width of 2 and need changing along with kTubeWidth.
        for (int row = 0; row < height; ++row) {
            const bool top = row == height - 1;
            for (int side = 0; side < 2; ++side) {
                auto& cell = scene.createObject("TubeCell", &tube);
                cell.setLocalPosition({side ? 0.5f : -0.5f, static_cast<float>(row) + 0.5f, 0.0f});
                const std::string frame = std::string(top ? "top_" : "body_") + (side ? "r" : "l");
                cell.addComponent<leap::SpriteRenderer>("hazard_tube:" + frame, kTubeOrder);
            }
        }
        auto& trap = hazardObject(scene, "TubeTrap", &tube);
        trap.setTag("MovingObstacle_Killed_By_Ball_Swipe");
        trap.addComponent<leap::Body>(leap::BodyType::Kinematic);
        // Shorter than the picture by 0.15 at each end. Sunk in a tube 2 high, the box tops out at
        // 1.75, a quarter of a unit under the rim, so it does not reach a player standing on the
        // tube.
        trigger(trap, {0.7f, 1.2f});
        trap.addComponent<leap::SpriteRenderer>("hazard_tubetrap", kTrapOrder);
        trap.addComponent<leap::Animator>(tubeTrapController(h));
        auto& t = trap.addComponent<TubeTrap>();
        applyProps(t, spec, tubeTrapTunables());
        return trap;
    };
    return type;
}

// The cannon's fallbacks for props the level leaves out. Negative speeds mean left and down.
struct ShellSettings {
    float moveSpeed = -4.0f;
    float fallSpeed = -8.0f;
    float bounce = 12.0f;
    // The player's centre is a unit above its feet: above this, the feet came down on the ball.
    float stompHeight = 1.15f;
};

// Sets no position: whoever calls it has to place the ball.
leap::GameObject& buildShell(leap::Scene& scene, const ShellSettings& s) {
    auto& ball = scene.createObject("Shell");
    ball.setLayer(Shell::kFlyingLayer);
    ball.addComponent<leap::Body>(leap::BodyType::Kinematic);
    // Taller than the picture upwards: feet coming down meet it while still above the stomp level.
    trigger(ball, {0.75f, 1.1f}, {0.0f, 0.15f});
    auto& sprite = ball.addComponent<leap::SpriteRenderer>("hazard_shell", kHazardOrder);
    // The picture is drawn for leftward flight, so only a positive speed mirrors it.
    sprite.flipX = s.moveSpeed > 0.0f;
    ball.addComponent<leap::Animator>(
        loopController("shell_spin", {"hazard_shell:0", "hazard_shell:1"}, 8.0f));
    auto& stomp = scene.createObject("StompPos", &ball);
    // A child of the ball, so the stomp level travels with it. With the ball at y 2 the level is
    // 3.15. Feet dropping onto the box's top at 2.7 put the player's centre at 3.7, well above it.
    stomp.setLocalPosition({0.0f, s.stompHeight, 0.0f});
    auto& shell = ball.addComponent<Shell>();
    shell.stompPos = &stomp;
    shell.moveSpeed = s.moveSpeed;
    shell.fallSpeed = s.fallSpeed;
    shell.PlayerBounceForce = s.bounce;
    ball.addComponent<PlacedObject>("Shell");
    return ball;
}

const std::vector<Tunable<Cannon>>& cannonTunables() {
    static const std::vector<Tunable<Cannon>> t = {
        {"cannonNo", &Cannon::cannonNo, PropSpec::intRange(0, 9)},
        {"normalSprite", &Cannon::normalSprite, PropSpec::text()},
        {"iceSprite", &Cannon::iceSprite, PropSpec::text()},
        {"ShootGapDuration", &Cannon::ShootGapDuration, PropSpec::floatRange(0.05, 60)},
    };
    return t;
}

ObjectType cannonType() {
    ObjectType type;
    type.name = "Cannon";
    addProps(type, cannonTunables());
    // These four belong to the balls and not to the Cannon, so they are not in its table. The
    // builder reads them by name, and the names must match in both places.
    type.props.emplace("moveSpeed", PropSpec::floatRange(-30, 30));
    type.props.emplace("fallSpeed", PropSpec::floatRange(-50, 0));
    type.props.emplace("PlayerBounceForce", PropSpec::floatRange(0, 100));
    type.props.emplace("stompHeight", PropSpec::floatRange(0, 3));
    type.markers = {{"shellSpawnPos", {-0.8f, 0.05f}}};
    type.build = [type](leap::Scene& scene, const ObjectSpec& spec) -> leap::GameObject& {
        auto& o = scene.createObject("Cannon");
        o.setLayer(kGroundLayer);
        o.setPosition({spec.x, spec.y, 0.0f});
        o.addComponent<leap::BoxShape>(Vec2{1.0f, 1.0f});
        auto& sprite = o.addComponent<leap::SpriteRenderer>("hazard_cannon:normal", kTubeOrder);
        auto& spawn = marker(scene, "ShellSpawnPos", markerOr(spec, type, "shellSpawnPos"), &o);
        // Each field's own default is passed as the fallback, so the defaults are written only in
        // ShellSettings.
        ShellSettings s;
        s.moveSpeed = propValue<float>(spec, "moveSpeed", s.moveSpeed);
        s.fallSpeed = propValue<float>(spec, "fallSpeed", s.fallSpeed);
        s.bounce = propValue<float>(spec, "PlayerBounceForce", s.bounce);
        s.stompHeight = propValue<float>(spec, "stompHeight", s.stompHeight);
        sprite.flipX = s.moveSpeed > 0.0f;
        auto& c = o.addComponent<Cannon>();
        c.normalSprite = "hazard_cannon:normal";
        c.iceSprite = "hazard_cannon:ice";
        // The number follows the level's world unless the level file sets cannonNo, which
        // applyProps puts in afterwards.
        c.cannonNo = spec.world == "ice" ? 2 : 1;
        c.shellSpawnPos = &spawn;
        // The settings are captured by value because the factory is kept by the cannon and runs
        // after this builder has returned.
        c.shell = [s](leap::Scene& sc) -> leap::GameObject& { return buildShell(sc, s); };
        applyProps(c, spec, cannonTunables());
        return o;
    };
    return type;
}

// Has no props. It sits on the item layer and draws behind the tiles' front objects with the other
// decor.
ObjectType bubbleType() {
    ObjectType type;
    type.name = "Bubble";
    type.build = [](leap::Scene& scene, const ObjectSpec& spec) -> leap::GameObject& {
        auto& o = scene.createObject("Bubble");
        o.setLayer(kItemLayer);
        o.setPosition({spec.x, spec.y, 0.0f});
        o.addComponent<leap::CircleShape>(0.2f).setTrigger(true);
        o.addComponent<leap::SpriteRenderer>("hazard_bubble", kDecorOrder);
        o.addComponent<leap::Animator>(
            loopController("bubble_wobble", {"hazard_bubble:0", "hazard_bubble:1"}, 4.0f));
        o.addComponent<Bubble>();
        return o;
    };
    return type;
}

// Only a picture and its behaviour: with no shape, nothing can touch it.
ObjectType radiationType() {
    ObjectType type;
    type.name = "Radiation";
    type.props.emplace("isRight", PropSpec::boolean());
    type.build = [](leap::Scene& scene, const ObjectSpec& spec) -> leap::GameObject& {
        auto& o = scene.createObject("Radiation");
        o.setPosition({spec.x, spec.y, 0.0f});
        o.addComponent<leap::SpriteRenderer>("deco_radiation", kDecorOrder);
        o.addComponent<Radiation>().isRight = propValue<bool>(spec, "isRight", true);
        return o;
    };
    return type;
}

ObjectType rotatorType() {
    ObjectType type;
    type.name = "RotatorByMe";
    type.props.emplace("_speed", PropSpec::floatRange(-720, 720));
    type.build = [](leap::Scene& scene, const ObjectSpec& spec) -> leap::GameObject& {
        auto& o = scene.createObject("RotatorByMe");
        o.setPosition({spec.x, spec.y, 0.0f});
        // The picture sits on a child so that the behaviour has a transform to act on apart from
        // the placed object.
        auto& cog = scene.createObject("Cog", &o);
        cog.addComponent<leap::SpriteRenderer>("deco_cog", kDecorOrder);
        auto& r = o.addComponent<RotatorByMe>();
        r._transform = &cog;
        r._speed = propValue<float>(spec, "_speed", r._speed);
        return o;
    };
    return type;
}

const std::vector<Tunable<Obstacle>>& obstacleTunables() {
    static const std::vector<Tunable<Obstacle>> t = {
        {"ScoreValue", &Obstacle::ScoreValue, PropSpec::intRange(0, 100000)},
    };
    return t;
}

// Kind has to be Obstacle or derive from it. Spider shares the obstacle's props and build, and
// differs in its behaviour class, name and sprite.
template <class Kind>
ObjectType obstacleType(const std::string& name, const std::string& sprite) {
    ObjectType type;
    type.name = name;
    addProps(type, obstacleTunables());
    type.build = [name, sprite](leap::Scene& scene, const ObjectSpec& spec) -> leap::GameObject& {
        auto& o = scene.createObject(name);
        o.setLayer(kGroundLayer);
        o.setPosition({spec.x, spec.y, 0.0f});
        o.addComponent<leap::BoxShape>(Vec2{0.9f, 0.9f});
        o.addComponent<leap::SpriteRenderer>(sprite, kTubeOrder);
        o.addComponent<leap::Animator>(loopController(name + "_idle", {sprite + ":0", sprite + ":1"}, 3.0f));
        // Held as the base class so that the one Obstacle table can be applied to either kind.
        Obstacle& obstacle = o.addComponent<Kind>();
        applyProps(obstacle, spec, obstacleTunables());
        return o;
    };
    return type;
}

}  // namespace

// A new kind has to be listed here to be part of the result. Each call builds the entries afresh.
std::vector<ObjectType> hazardObjectTypes() {
    return {spikeType(),
            fireStickType(),
            fireballType(),
            tubeTrapType(),
            cannonType(),
            bubbleType(),
            radiationType(),
            rotatorType(),
            obstacleType<Obstacle>("Obstacle", "obstacle_boulder"),
            obstacleType<Spider>("Spider", "obstacle_spider")};
}
