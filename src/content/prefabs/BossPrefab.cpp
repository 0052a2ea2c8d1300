#include "content/prefabs/BossPrefab.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "content/levels/LevelFile.h"
#include "content/levels/PlacedObject.h"
#include "content/prefabs/PropValue.h"
#include "content/screens/BossHPPanelScreen.h"
#include "enemies/boss/Boss.h"
#include "enemies/boss/BossActivator.h"
#include "platform/Animator.h"
#include "platform/Physics.h"
#include "platform/SpriteRenderer.h"

namespace {

constexpr float kGravityScale = 3.0f;
constexpr int kSortingOrder = 15;
constexpr float kWalkFrameRate = 5.0f;
constexpr float kDyingFrameRate = 4.0f;
constexpr float kFrame = 1.0f / 50.0f;
constexpr float kRedFlickerRate = 8.0f;
// A stomp marker's default height, below the top of its kind's box. A player whose centre is
// beside the box is hurt by it; one coming down on the top, even at full falling speed, is
// still above the marker with either of its shapes.
constexpr float kStompLevelBelowTop = 0.5f;

// Any number other than 2 or 3 gets the bug's sheet, so a BossNumber out of range still yields a
// usable name.
const char* spriteOf(int bossNumber) {
    switch (bossNumber) {
        case 2:
            return "boss_bear";
        case 3:
            return "boss_stone";
        default:
            return "boss_bug";
    }
}

// One kind's look: walking, red while harmless (as long as the harmless window, ending with
// NotRed), and dying once "isDying" is set (ending with DyingCompleted).
std::shared_ptr<const leap::AnimatorController> bossController(int bossNumber, float harmless) {
    const std::string sprite = spriteOf(bossNumber);
    auto c = std::make_shared<leap::AnimatorController>();
    const int isDying = c->addBool("isDying");
    const std::string walking = Boss::walkingState(bossNumber);
    const std::string hit = Boss::hitState(bossNumber);
    const std::string dying = sprite + "_dying";

    leap::AnimationClip walk;
    walk.frames = {sprite + ":walk0", sprite + ":walk1", sprite + ":walk2", sprite + ":walk1"};
    walk.frameRate = kWalkFrameRate;
    // Flickering red for as long as the harmless window, and a frame past it: the fresh
    // contact NotRed starts is then no longer ignored.
    const float window = harmless + kFrame;
    // Rounds to whole pictures, then sets the rate so that they fill the window exactly. With
    // harmless 2 the window is 2.02; 2.02 * 8 = 16.16 gives 16 frames, played at 16 / 2.02, about
    // 7.92 a second. The minimum of 2 matters for short windows: harmless 0 leaves 0.02, which
    // would round to no frames.
    const int flickers = std::max(2, static_cast<int>(std::lround(window * kRedFlickerRate)));
    leap::AnimationClip red;
    for (int i = 0; i < flickers; ++i) red.frames.push_back(sprite + (i % 2 ? ":red1" : ":red0"));
    red.frameRate = static_cast<float>(flickers) / window;
    red.loop = false;
    red.events.push_back({window, "NotRed"});
    leap::AnimationClip die;
    die.frames = {sprite + ":die0", sprite + ":die1", sprite + ":die2"};
    die.frameRate = kDyingFrameRate;
    die.loop = false;
    // Three pictures at 4 a second put the event at 0.75 s, when the last one has had its full
    // time. The 3 must follow the number of die frames.
    die.events.push_back({3.0f / kDyingFrameRate, "DyingCompleted"});

    c->addState(walking, walk);
    c->addState(hit, red);
    c->addState(dying, die);
    // Going back to walking waits for no bool. None of the transitions here leads into the red
    // state, so it has to be entered by the name Boss::hitState gives.
    c->addTransition(hit, walking, {}, true);
    // Dying can be reached from both other states, so a boss killed while red need not return to
    // walking first.
    for (const std::string& from : {walking, hit})
        c->addTransition(from, dying, {{leap::AnimatorCondition::Mode::IfTrue, isDying, 0.0f}});
    return c;
}

// Ties a prop name in the level file to its range and to the Boss member that takes the value.
struct Tunable {
    const char* name;
    PropSpec spec;
    float Boss::*field;
};

// A new float setting needs only a row here, while BossNumber and the two bools are handled by
// hand in both functions below. The list is built once, on the first call.
const std::vector<Tunable>& floatTunables() {
    static const std::vector<Tunable> list = {
        {"bugMoveSpeed", PropSpec::floatRange(-20, 20), &Boss::bugMoveSpeed},
        {"bearMoveSpeed", PropSpec::floatRange(-20, 20), &Boss::bearMoveSpeed},
        {"stoneMoveSpeed", PropSpec::floatRange(-20, 20), &Boss::stoneMoveSpeed},
        {"HarmlessDuration", PropSpec::floatRange(0, 30), &Boss::HarmlessDuration},
        {"maxHPBarWidth", PropSpec::floatRange(16, kBossHPBarRoom), &Boss::maxHPBarWidth},
        {"PlayerBounceForce", PropSpec::floatRange(0, 100), &Boss::PlayerBounceForce},
        {"bugBossHalfSize", PropSpec::floatRange(0.1, 12), &Boss::bugBossHalfSize},
        {"bearBossHalfSize", PropSpec::floatRange(0.1, 12), &Boss::bearBossHalfSize},
        {"stoneBossHalfSize", PropSpec::floatRange(0.1, 12), &Boss::stoneBossHalfSize},
        {"bugColOffsetX", PropSpec::floatRange(-10, 10), &Boss::bugColOffsetX},
        {"bugColOffsetY", PropSpec::floatRange(-10, 10), &Boss::bugColOffsetY},
        {"bugColSizeX", PropSpec::floatRange(0.1, 20), &Boss::bugColSizeX},
        {"bugColSizeY", PropSpec::floatRange(0.1, 20), &Boss::bugColSizeY},
        {"bearColOffsetX", PropSpec::floatRange(-10, 10), &Boss::bearColOffsetX},
        {"bearColOffsetY", PropSpec::floatRange(-10, 10), &Boss::bearColOffsetY},
        {"bearColSizeX", PropSpec::floatRange(0.1, 20), &Boss::bearColSizeX},
        {"bearColSizeY", PropSpec::floatRange(0.1, 20), &Boss::bearColSizeY},
        {"stoneColOffsetX", PropSpec::floatRange(-10, 10), &Boss::stoneColOffsetX},
        {"stoneColOffsetY", PropSpec::floatRange(-10, 10), &Boss::stoneColOffsetY},
        {"stoneColSizeX", PropSpec::floatRange(0.1, 20), &Boss::stoneColSizeX},
        {"stoneColSizeY", PropSpec::floatRange(0.1, 20), &Boss::stoneColSizeY},
    };
    return list;
}

// Where a stomp marker stands by default, from the entry: the bug's marker follows the bug's
// box, the bear's marker the box of the kind that uses it (the bear's, or the stone boss's).
leap::Vec2 stompMarkerOffset(const ObjectSpec& spec, const std::string& marker) {
    if (marker != "BugStompLevel" && marker != "BearStompLevel") return {};
    const Boss defaults{};
    const bool bug = marker == "BugStompLevel";
    const bool stone = !bug && propValue<int>(spec, "BossNumber", 1) == 3;
    const auto field = [&](const char* name, float Boss::*member) {
        return propValue<float>(spec, name, defaults.*member);
    };
    const float offsetY = bug     ? field("bugColOffsetY", &Boss::bugColOffsetY)
                          : stone ? field("stoneColOffsetY", &Boss::stoneColOffsetY)
                                  : field("bearColOffsetY", &Boss::bearColOffsetY);
    const float sizeY = bug     ? field("bugColSizeY", &Boss::bugColSizeY)
                        : stone ? field("stoneColSizeY", &Boss::stoneColSizeY)
                                : field("bearColSizeY", &Boss::bearColSizeY);
    return {0.0f, offsetY + sizeY / 2.0f - kStompLevelBelowTop};
}

}  // namespace

ObjectType bossObjectType() {
    ObjectType type;
    type.name = "Boss";
    type.endsLevel = true;
    type.props = {
        {"BossNumber", PropSpec::intRange(1, 3)},
        {"stompable", PropSpec::boolean()},
        {"isSmart", PropSpec::boolean()},
    };
    for (const Tunable& t : floatTunables()) type.props.emplace(t.name, t.spec);
    // The stomp markers' places here are those of the default boxes; the entry's kind and
    // box props move them (stompMarkerOffset).
    type.markers = {
        {"BossActivator", {0.0f, 0.0f}},
        {"BugStompLevel", {0.0f, 0.3f}},
        {"BearStompLevel", {0.0f, 0.8f}},
    };
    type.markerOffset = stompMarkerOffset;
    type.build = buildBoss;
    return type;
}

leap::GameObject& buildBoss(leap::Scene& scene, const ObjectSpec& spec) {
    const int number = propValue<int>(spec, "BossNumber", 1);
    const auto marker = [&](const char* name) {
        const auto it = spec.markers.find(name);
        if (it != spec.markers.end()) return it->second;
        const leap::Vec2 offset = stompMarkerOffset(spec, name);
        return leap::Vec2{spec.x + offset.x, spec.y + offset.y};
    };

    leap::GameObject& holder = scene.createObject("BossHolder");
    holder.setLayer(Monster::kWalkingLayer);
    holder.setPosition({spec.x, spec.y});
    holder.addComponent<leap::Body>(leap::BodyType::Dynamic).setGravityScale(kGravityScale);
    // Sized by the boss on creation, from its kind.
    holder.addComponent<leap::BoxShape>();

    leap::GameObject& object = scene.createObject("Boss", &holder);
    object.setLayer(Monster::kWalkingLayer);
    object.setTag("MonsterBallKnock");
    object.addComponent<leap::BoxShape>().setTrigger(true);
    object.addComponent<leap::SpriteRenderer>("", kSortingOrder);
    for (const char* name : {"BugStompLevel", "BearStompLevel"}) {
        const leap::Vec2 at = marker(name);
        scene.createObject(name, &object).setLocalPosition({at.x - spec.x, at.y - spec.y});
    }

    auto& boss = object.addComponent<Boss>();
    boss.BossNumber = number;
    boss.stompable = propValue<bool>(spec, "stompable", boss.stompable);
    boss.isSmart = propValue<bool>(spec, "isSmart", true);
    for (const Tunable& t : floatTunables()) boss.*t.field = propValue<float>(spec, t.name, boss.*t.field);
    object.addComponent<leap::Animator>(bossController(number, boss.HarmlessDuration));

    // The walking range; the activator moves both to the view's edges when the boss comes in.
    auto& left = scene.createObject("BossLeftmost");
    left.setPosition({spec.x, spec.y});
    auto& right = scene.createObject("BossRightmost");
    right.setPosition({spec.x, spec.y});
    boss.leftmost = &left;
    boss.rightmost = &right;

    const leap::Vec2 at = marker("BossActivator");
    auto& activatorObject = scene.createObject("BossActivator");
    activatorObject.setPosition({at.x, at.y});
    auto& activator = activatorObject.addComponent<BossActivator>();
    activator.bossHolder = &holder;
    activator.boss = &boss;

    holder.addComponent<PlacedObject>("Boss").layerOf = &object;
    return holder;
}

std::string bossIconOf(const LevelData& level) {
    int number = 1;
    for (const ObjectSpec& spec : level.objects)
        if (spec.type == "Boss") {
            number = propValue<int>(spec, "BossNumber", 1);
            break;
        }
    // "boss_bear" -> "ui_boss_icon:bear"
    return std::string("ui_boss_icon:") + (spriteOf(number) + std::string_view("boss_").size());
}
