#include "content/prefabs/ActivationPrefab.h"

#include "content/levels/LevelFile.h"
#include "enemies/Monster.h"
#include "level/Activator.h"
#include "level/KillMonsterBox.h"
#include "level/ObjectActivationTrigger.h"
#include "level/Player_Killer.h"
#include "level/bottomShredder.h"
#include "platform/Engine.h"
#include "platform/Physics.h"

namespace {

// Tall enough to reach everything above and below the view, whatever its height.
constexpr float kTriggerHeight = 80.0f;
constexpr float kPitAreaTop = -0.5f;  // a body fully below the level's bottom row meets it
constexpr float kPitAreaHeight = 2.0f;
constexpr float kFloorAreaTop = -6.0f;

leap::GameObject* findByName(leap::Scene& scene, const std::string& name) {
    leap::GameObject* found = nullptr;
    scene.forEachObject([&](leap::GameObject& o) {
        if (!found && !o.isDestroyed() && o.name() == name) found = &o;
    });
    return found;
}

leap::GameObject& area(leap::Scene& scene, std::string name, std::string tag, leap::Vec2 centre,
                       leap::Vec2 size, leap::GameObject* parent = nullptr, int layer = kAreaLayer) {
    leap::GameObject& o = scene.createObject(std::move(name), parent);
    o.setTag(std::move(tag));
    o.setLayer(layer);
    if (parent)
        o.setLocalPosition({centre.x, centre.y});
    else
        o.setPosition({centre.x, centre.y});
    o.addComponent<leap::BoxShape>(size).setTrigger(true);
    return o;
}

// A camera trigger: moved by code with the view, so it carries a kinematic body of its own
// and meets bodiless pieces (coins, activation triggers) as well.
leap::GameObject& cameraTrigger(leap::Scene& scene, leap::GameObject& camera, std::string name,
                                std::string tag) {
    leap::GameObject& o = area(scene, std::move(name), std::move(tag), {0.0f, 0.0f},
                               {kCameraTriggerWidth, kTriggerHeight}, &camera);
    o.addComponent<leap::Body>(leap::BodyType::Kinematic);
    return o;
}

float numberProp(const ObjectSpec& spec, const char* name, float fallback) {
    auto it = spec.props.find(name);
    return it != spec.props.end() && it->is_number() ? it->get<float>() : fallback;
}

// An area of `width` x `height` cells whose bottom-left cell is the object's own.
leap::GameObject& placedArea(leap::Scene& scene, const ObjectSpec& spec, std::string name, std::string tag,
                             int layer) {
    const float w = numberProp(spec, "width", 1.0f);
    const float h = numberProp(spec, "height", 1.0f);
    return area(scene, std::move(name), std::move(tag), {spec.x - 0.5f + w / 2.0f, spec.y - 0.5f + h / 2.0f},
                {w, h}, nullptr, layer);
}

ObjectType areaType(std::string name,
                    std::function<leap::GameObject&(leap::Scene&, const ObjectSpec&)> build) {
    ObjectType type;
    type.name = std::move(name);
    type.props.emplace("width", PropSpec::floatRange(0.1, 400));
    type.props.emplace("height", PropSpec::floatRange(0.1, 100));
    type.build = std::move(build);
    return type;
}

}  // namespace

void buildActivationAreas(leap::Scene& scene, const LevelData& level) {
    leap::Physics& physics = scene.engine().physics();
    for (int layer = 0; layer < 32; ++layer)
        physics.setLayersCollide(Monster::kDeadLayer, layer, layer == kAreaLayer);

    if (leap::GameObject* camera = findByName(scene, "Main Camera")) {
        cameraTrigger(scene, *camera, "Activator", "Activator").addComponent<Activator>();
        cameraTrigger(scene, *camera, "SweepingShredder", "Sweeping_Shredder");
        cameraTrigger(scene, *camera, "LeftShredder", "Left_Shredder");
    }

    const int width = level.width();
    const int bottom = level.height() - 1;
    if (bottom < 0) return;
    leap::GameObject& areas = scene.createObject("BottomAreas");
    for (int col = 0; col < width;) {
        if (level.solidAt(bottom, col)) {
            ++col;
            continue;
        }
        int end = col;
        while (end < width && !level.solidAt(bottom, end)) ++end;
        // One cell wider on each side: a body slipping past the pit's rim still meets it.
        const float w = static_cast<float>(end - col) + 2.0f;
        const float x = static_cast<float>(col + end) / 2.0f;
        auto& pit = area(scene, "Bottom_Shredder", "Bottom_Shredder",
                         {x, kPitAreaTop - kPitAreaHeight / 2.0f}, {w, kPitAreaHeight}, &areas);
        pit.addComponent<bottomShredder>();
        pit.addComponent<Player_Killer>();
        col = end;
    }
    // Knocked-out enemies fall through the ground anywhere.
    const float levelWidth = static_cast<float>(width) + 20.0f;
    auto& floor = area(scene, "Bottom_Shredder", "Bottom_Shredder",
                       {static_cast<float>(width) / 2.0f, kFloorAreaTop - kPitAreaHeight / 2.0f},
                       {levelWidth, kPitAreaHeight}, &areas);
    floor.addComponent<bottomShredder>();
}

ObjectType playerKillerObjectType() {
    return areaType("Player_Killer", [](leap::Scene& scene, const ObjectSpec& spec) -> leap::GameObject& {
        auto& o = placedArea(scene, spec, "Player_Killer", "Untagged", kHazardLayer);
        o.addComponent<Player_Killer>();
        return o;
    });
}

ObjectType killMonsterBoxObjectType() {
    return areaType("KillMonsterBox", [](leap::Scene& scene, const ObjectSpec& spec) -> leap::GameObject& {
        auto& o = placedArea(scene, spec, "KillMonsterBox", "Untagged", kHazardLayer);
        o.addComponent<KillMonsterBox>();
        return o;
    });
}

ObjectType bottomShredderObjectType() {
    return areaType("bottomShredder", [](leap::Scene& scene, const ObjectSpec& spec) -> leap::GameObject& {
        auto& o = placedArea(scene, spec, "Bottom_Shredder", "Bottom_Shredder", kAreaLayer);
        o.addComponent<bottomShredder>();
        return o;
    });
}

ObjectType objectActivationTriggerObjectType() {
    ObjectType type = areaType(
        "ObjectActivationTrigger", [](leap::Scene& scene, const ObjectSpec& spec) -> leap::GameObject& {
            auto& o = placedArea(scene, spec, "ObjectActivationTrigger", "Untagged", kActivationLayer);
            auto& trigger = o.addComponent<ObjectActivationTrigger>();
            if (auto it = spec.props.find("isActiveAtStart"); it != spec.props.end() && it->is_boolean())
                trigger.isActiveAtStart = it->get<bool>();
            return o;
        });
    type.props.emplace("isActiveAtStart", PropSpec::boolean());
    type.attachTarget = [](leap::GameObject& self, leap::GameObject& target) {
        auto* trigger = self.getComponent<ObjectActivationTrigger>();
        if (!trigger) return;
        // A prefab may hand back a part of its hierarchy (a trap inside its tube): hide and
        // release the whole of it, so the part keeps its place among the rest.
        leap::GameObject* root = &target;
        while (root->parent()) root = root->parent();
        trigger->targetObject = root;
        // Hidden from the start: a hidden object does not wake before it is shown.
        if (!trigger->isActiveAtStart) root->setActive(false);
    };
    return type;
}
