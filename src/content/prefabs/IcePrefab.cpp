#include "content/prefabs/IcePrefab.h"

#include <string>

#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "content/prefabs/Tunables.h"
#include "items/SlipperyIce.h"
#include "platform/Physics.h"
#include "platform/SpriteRenderer.h"

namespace {

using leap::Vec2;

// With the ground tiles, behind everything that moves.
constexpr int kIceOrder = -10;
// The feet's sensor meets a strip this tall along the slab's top.
constexpr float kSurfaceDepth = 0.2f;

const std::vector<Tunable<SlipperyIce>>& iceTunables() {
    static const std::vector<Tunable<SlipperyIce>> t = {
        {"grip", &SlipperyIce::grip, PropSpec::floatRange(0.05, 1)},
    };
    return t;
}

// The picture of one cell: the glazed top row or the ice under it, by its place in the row.
std::string cellSprite(int col, int width, bool top) {
    const char* part = width == 1 ? "single" : col == 0 ? "l" : col == width - 1 ? "r" : "m";
    return std::string("ice_slab:") + (top ? "top_" : "fill_") + part;
}

ObjectType slipperyIceType() {
    ObjectType type;
    type.name = "SlipperyIce";
    addProps(type, iceTunables());
    type.props.emplace("width", PropSpec::intRange(1, 64));
    type.props.emplace("height", PropSpec::intRange(1, 8));
    type.build = [](leap::Scene& scene, const ObjectSpec& spec) -> leap::GameObject& {
        const int width = propValue<int>(spec, "width", 1);
        const int height = propValue<int>(spec, "height", 1);
        const float w = static_cast<float>(width);
        const float h = static_cast<float>(height);
        // Solid as the ground tiles are, on their layer: walkers and the player's rays meet it
        // as ground.
        auto& o = scene.createObject("SlipperyIce");
        o.setLayer(kGroundLayer);
        o.setPosition({spec.x, spec.y, 0.0f});
        o.addComponent<leap::BoxShape>(Vec2{w, h});
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) {
                auto& cell = scene.createObject("IceCell", &o);
                cell.setLocalPosition({-w / 2.0f + 0.5f + static_cast<float>(c), h / 2.0f - 0.5f - static_cast<float>(r), 0.0f});
                cell.addComponent<leap::SpriteRenderer>(cellSprite(c, width, r == 0), kIceOrder);
            }
        auto& surface = scene.createObject("IceSurface", &o);
        surface.setLayer(kItemLayer);
        surface.setLocalPosition({0.0f, h / 2.0f, 0.0f});
        surface.addComponent<leap::BoxShape>(Vec2{w, kSurfaceDepth}).setTrigger(true);
        auto& ice = surface.addComponent<SlipperyIce>();
        applyProps(ice, spec, iceTunables());
        return o;
    };
    type.topOf = [](const ObjectSpec& spec) {
        return spec.y + static_cast<float>(propValue<int>(spec, "height", 1)) / 2.0f;
    };
    return type;
}

}  // namespace

std::vector<ObjectType> iceObjectTypes() {
    return {slipperyIceType()};
}
