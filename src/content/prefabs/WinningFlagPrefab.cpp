#include "content/prefabs/WinningFlagPrefab.h"

#include <memory>

#include "content/levels/LevelFile.h"
#include "level/WinningFlag.h"
#include "platform/Animator.h"
#include "platform/SpriteRenderer.h"

namespace {

constexpr int kDefaultHeight = 9;

std::shared_ptr<const leap::AnimatorController> pennantController() {
    static const auto controller = [] {
        auto c = std::make_shared<leap::AnimatorController>();
        leap::AnimationClip wave;
        wave.frames = {"flag:wave0", "flag:wave1"};
        wave.frameRate = 4.0f;
        c->addState("flag_wave", wave);
        return c;
    }();
    return controller;
}

}  // namespace

ObjectType winningFlagObjectType() {
    ObjectType type;
    type.name = "WinningFlag";
    type.endsLevel = true;
    type.props.emplace("height", PropSpec::intRange(3, 30));
    type.build = buildWinningFlag;
    return type;
}

leap::GameObject& buildWinningFlag(leap::Scene& scene, const ObjectSpec& spec) {
    int height = kDefaultHeight;
    if (auto it = spec.props.find("height"); it != spec.props.end() && it->is_number())
        height = it->get<int>();

    leap::GameObject& flag = scene.createObject("WinningFlag");
    flag.setPosition({spec.x, spec.y - 0.5f});
    for (int i = 0; i < height; ++i) {
        auto& piece = scene.createObject("Pole", &flag);
        piece.setLocalPosition({0.0f, static_cast<float>(i) + 0.5f});
        const char* frame = i == 0 ? "flag_pole:base" : i == height - 1 ? "flag_pole:top" : "flag_pole:mid";
        piece.addComponent<leap::SpriteRenderer>(frame, -2);
    }
    auto& pennant = scene.createObject("Pennant", &flag);
    pennant.setLocalPosition({-0.5f, static_cast<float>(height) - 1.6f});
    pennant.addComponent<leap::SpriteRenderer>("flag:wave0", -1);
    pennant.addComponent<leap::Animator>(pennantController());
    flag.addComponent<WinningFlag>();
    return flag;
}
