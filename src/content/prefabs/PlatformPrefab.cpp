#include "content/prefabs/PlatformPrefab.h"

#include <algorithm>

#include <map>
#include <memory>
#include <string>

#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "content/levels/PlacedObject.h"
#include "content/report/TraceNumber.h"
#include "content/prefabs/Tunables.h"
#include "items/CrumblingSandstone.h"
#include "items/CyclicPlatform.h"
#include "items/Falling_Platform.h"
#include "items/MovingPlatform.h"
#include "items/ShuttlePlatform.h"
#include "items/SpringJumper.h"
#include "items/Spring_Foot_Detector.h"
#include "platform/Animator.h"
#include "platform/Physics.h"
#include "platform/SpriteRenderer.h"

namespace {

constexpr int kPlatformOrder = 6;
constexpr float kThickness = 0.5f;
constexpr float kSpringWidth = 0.9f;
// The squash: a drop every 0.05 s, the bounce at the end of the clip.
constexpr float kSquashStep = 0.05f;

using leap::Vec2;

// A platform of `width` cells: a kinematic body moved by code, a solid box, one picture a cell.
leap::GameObject& platformBody(leap::Scene& scene, const ObjectSpec& spec, const std::string& name,
                               const std::string& look) {
    const int width = propValue<int>(spec, "width", 3);
    auto& o = scene.createObject(name);
    o.setLayer(kPlatformLayer);
    o.setPosition({spec.x, spec.y, 0.0f});
    o.addComponent<leap::Body>(leap::BodyType::Kinematic);
    o.addComponent<leap::BoxShape>(Vec2{static_cast<float>(width), kThickness});
    for (int i = 0; i < width; ++i) {
        auto& cell = scene.createObject("PlatformCell", &o);
        // Cell centres are spread evenly about the object's position: width 3 gives -1, 0 and 1,
        // width 2 gives -0.5 and 0.5.
        cell.setLocalPosition({-static_cast<float>(width) / 2.0f + 0.5f + static_cast<float>(i), 0.0f, 0.0f});
        // Width 1 is tested before the ends, otherwise i == 0 would give a lone cell the left end
        // piece.
        const char* part = width == 1 ? "single" : i == 0 ? "l" : i == width - 1 ? "r" : "m";
        cell.addComponent<leap::SpriteRenderer>("platform_" + look + ":" + part, kPlatformOrder);
    }
    return o;
}

template <class B>
ObjectType platformType(
    const std::string& name, const std::string& look, std::vector<Tunable<B>> tunables,
    std::function<void(B&, leap::Scene&, const ObjectSpec&, const ObjectType&)> setUp = {},
    std::map<std::string, Vec2, std::less<>> markers = {}) {
    ObjectType type;
    type.name = name;
    type.markers = std::move(markers);
    addProps(type, tunables);
    type.props.emplace("width", PropSpec::intRange(1, 12));
    type.build = [type, look, tunables, setUp](leap::Scene& scene,
                                               const ObjectSpec& spec) -> leap::GameObject& {
        auto& o = platformBody(scene, spec, type.name, look);
        auto& b = o.addComponent<B>();
        applyProps(b, spec, tunables);
        if (setUp) setUp(b, scene, spec, type);
        return o;
    };
    // Half a cell thick: its top is a quarter of a cell above the highest place it stands.
    type.topOf = [](const ObjectSpec& spec) {
        float y = spec.y;
        for (const auto& marker : spec.markers) y = std::max(y, marker.second.y);
        return y + kThickness / 2.0f;
    };
    return type;
}

// Rising faster than this, a platform would pass a landing player's feet between two contact
// checks.
constexpr double kMaxRise = 3.0;

// A platform shuttling between its markers Position1 and Position2: `MovingPlatform` carries its
// rider by its vertical move only, `ShuttlePlatform` by its whole move; each has its own look.
template <class P>
ObjectType shuttlingPlatformType(const std::string& name, const std::string& look) {
    return platformType<P>(name, look,
                           {{"moveSpeed", &P::moveSpeed, PropSpec::floatRange(0, kMaxRise)},
                            {"isMoving", &P::isMoving, PropSpec::boolean()}},
                           [](P& p, leap::Scene& scene, const ObjectSpec& spec, const ObjectType& type) {
                               // The end points stay put while the platform travels between them.
                               for (const char* marker : {"Position1", "Position2"}) {
                                   auto& end = scene.createObject(marker);
                                   const Vec2 at = markerOr(spec, type, marker);
                                   end.setPosition({at.x, at.y, 0.0f});
                                   (std::string(marker) == "Position1" ? p.Position1 : p.Position2) = &end;
                               }
                           },
                           {{"Position1", {0.0f, 0.0f}}, {"Position2", {0.0f, 4.0f}}});
}

ObjectType cyclicPlatformType() {
    using P = CyclicPlatform;
    return platformType<P>("CyclicPlatform", "cyclic",
                           {{"topPos", &P::topPos, PropSpec::positionY()},
                            {"bottomPos", &P::bottomPos, PropSpec::positionY()},
                            // Rising, it would never come back: only a fall wraps to the top.
                            {"moveSpeed", &P::moveSpeed, PropSpec::floatRange(-20, -0.1)}});
}

// The range ends at -0.1, so a level file can set neither a standstill nor an upward speed.
ObjectType fallingPlatformType() {
    using P = Falling_Platform;
    return platformType<P>("Falling_Platform", "falling",
                           {{"YVelocity", &P::YVelocity, PropSpec::floatRange(-30, -0.1)}});
}

// A row of `width` sandstone cells, one cell tall, centred on its position: solid to the player
// while whole, with nothing solid left while crumbled.
ObjectType crumblingSandstoneType() {
    using S = CrumblingSandstone;
    static const std::vector<Tunable<S>> tunables = {
        {"crumbleDelay", &S::crumbleDelay, PropSpec::floatRange(0.1, 10)},
        {"reformTime", &S::reformTime, PropSpec::floatRange(0.5, 60)},
    };
    ObjectType type;
    type.name = "CrumblingSandstone";
    addProps(type, tunables);
    type.props.emplace("width", PropSpec::intRange(1, 12));
    type.build = [](leap::Scene& scene, const ObjectSpec& spec) -> leap::GameObject& {
        const int width = propValue<int>(spec, "width", 1);
        auto& o = scene.createObject("CrumblingSandstone");
        o.setLayer(kPlatformLayer);
        o.setPosition({spec.x, spec.y, 0.0f});
        o.addComponent<leap::BoxShape>(Vec2{static_cast<float>(width), 1.0f});
        for (int i = 0; i < width; ++i) {
            auto& cell = scene.createObject("SandstoneCell", &o);
            cell.setLocalPosition({-static_cast<float>(width) / 2.0f + 0.5f + static_cast<float>(i), 0.0f, 0.0f});
            cell.addComponent<leap::SpriteRenderer>("block_sandstone:whole", kPlatformOrder);
        }
        auto& s = o.addComponent<S>();
        applyProps(s, spec, tunables);
        o.addComponent<PlacedObject>("CrumblingSandstone").traceState = [&s](leap::OrderedJson& entry) {
            entry["state"] = CrumblingSandstone::stateName(s.state);
            entry["timeLeft"] = traceNumber(s.timeLeft);
        };
        return o;
    };
    type.topOf = [](const ObjectSpec& spec) { return spec.y + 0.5f; };
    return type;
}

// One table serves both the catalog props and the build function. The limit of 0.3 a drop matters
// to squashBox: three full drops take 0.9 off a box 1 high, which still leaves a height of 0.1.
const std::vector<Tunable<SpringJumper>>& springTunables() {
    using S = SpringJumper;
    static const std::vector<Tunable<S>> t = {
        {"dropdistance1", &S::dropdistance1, PropSpec::floatRange(0, 0.3)},
        {"dropdistance2", &S::dropdistance2, PropSpec::floatRange(0, 0.3)},
        {"dropdistance3", &S::dropdistance3, PropSpec::floatRange(0, 0.3)},
        {"jumpForce", &S::jumpForce, PropSpec::floatRange(0, 100)},
    };
    return t;
}

// The spring's solid top goes down with each drop, so the player it pushes down stays on it.
void squashBox(leap::GameObject& spring, float time) {
    auto* s = spring.getComponent<SpringJumper>();
    if (!s) return;
    // In step with the drop events, which allow for the clip time's rounding the same way.
    constexpr float kSlack = 1e-5f;
    const auto reached = [time](int step) { return time + kSlack >= static_cast<float>(step) * kSquashStep; };
    float squash = 0.0f;
    if (reached(1)) squash += s->dropdistance1;
    if (reached(2)) squash += s->dropdistance2;
    if (reached(3)) squash += s->dropdistance3;
    if (reached(4)) squash = 0.0f;
    s->SquashTo(squash);
}

std::shared_ptr<leap::AnimatorController> springController() {
    auto c = std::make_shared<leap::AnimatorController>();
    const int isStepped = c->addBool("isStepped");
    leap::AnimationClip idle;
    idle.frames = {"spring:rest"};
    // Time 0 reaches no step, so the resting state holds the box at full height.
    idle.tracks.push_back([](leap::GameObject& o, float) { squashBox(o, 0.0f); });
    leap::AnimationClip squash;
    squash.frames = {"spring:rest", "spring:squash1", "spring:squash2", "spring:squash3"};
    // One frame a step: 20 frames a second, so the four frames last 0.2 s.
    squash.frameRate = 1.0f / kSquashStep;
    squash.loop = false;
    // The last event takes its time from length(), so frames and frameRate have to be set first.
    squash.events = {{kSquashStep, "PlayerDrops1"},
                     {2 * kSquashStep, "PlayerDrops2"},
                     {3 * kSquashStep, "PlayerDrops3"},
                     {squash.length(), "PlayerBounces"}};
    squash.tracks.push_back(squashBox);
    c->addState("spring_idle", idle);
    c->addState("spring_squash", squash);
    c->addTransition("spring_idle", "spring_squash",
                     {{leap::AnimatorCondition::Mode::IfTrue, isStepped, 0.0f}});
    c->addTransition("spring_squash", "spring_idle",
                     {{leap::AnimatorCondition::Mode::IfFalse, isStepped, 0.0f}}, true);
    return c;
}

ObjectType springType() {
    ObjectType type;
    type.name = "SpringJumper";
    addProps(type, springTunables());
    type.build = [](leap::Scene& scene, const ObjectSpec& spec) -> leap::GameObject& {
        auto& o = scene.createObject("SpringJumper");
        o.setLayer(kPlatformLayer);
        o.setPosition({spec.x, spec.y, 0.0f});
        o.addComponent<leap::BoxShape>(Vec2{kSpringWidth, 1.0f});
        o.addComponent<leap::SpriteRenderer>("spring:rest", kPlatformOrder);
        o.addComponent<leap::Animator>(springController());
        auto& s = o.addComponent<SpringJumper>();
        // Props go in before the sensor is measured, since its depth comes from drop distances the
        // level may have changed.
        applyProps(s, spec, springTunables());

        // The feet stay in the sensor all the way down the squash.
        const float squash = s.dropdistance1 + s.dropdistance2 + s.dropdistance3;
        const float top = 0.55f;
        // The lowest top of the box is 0.5 - squash; the sensor reaches 0.05 below that, and 0.05
        // above the resting top. With a squash of 0.3 it spans 0.15 to 0.55: height 0.4, centre
        // 0.35.
        const float bottom = 0.5f - squash - 0.05f;
        auto& detector = scene.createObject("Spring_Foot_Detector", &o);
        // Kept off kPlatformLayer, which the solid spring is on and the player's default collision
        // masks include.
        detector.setLayer(kItemLayer);
        detector.setLocalPosition({0.0f, (top + bottom) / 2.0f, 0.0f});
        detector.addComponent<leap::BoxShape>(Vec2{0.7f, top - bottom}).setTrigger(true);
        detector.addComponent<Spring_Foot_Detector>();
        return o;
    };
    return type;
}

}  // namespace

std::vector<ObjectType> platformObjectTypes() {
    return {shuttlingPlatformType<MovingPlatform>("MovingPlatform", "moving"),
            shuttlingPlatformType<ShuttlePlatform>("ShuttlePlatform", "shuttle"), cyclicPlatformType(),
            fallingPlatformType(), crumblingSandstoneType(), springType()};
}
