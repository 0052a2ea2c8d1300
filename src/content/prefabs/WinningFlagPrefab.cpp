/*
 * Builds the finish flag as a small tree of objects: a pole stacked from one-unit pieces, a waving
 * pennant and a flower bud at the top. The pennant and the bud have their own animator
 * controllers, created once and shared by all flags. The flag's behaviour is added between those
 * two children, and the order of these steps matters.
 */
#include "content/prefabs/WinningFlagPrefab.h"

#include <memory>

#include "content/levels/LevelFile.h"
#include "level/FinishBloom.h"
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

// The bud on top opens into a flower when the level is won, then twinkles.
std::shared_ptr<const leap::AnimatorController> bloomController() {
    static const auto controller = [] {
        auto c = std::make_shared<leap::AnimatorController>();
        const int isOpen = c->addBool(FinishBloom::kOpenParameter);
        leap::AnimationClip closed;
        // One frame is enough here, and it is the same frame that the opening clip starts with, so
        // the bud doesn't jump when it begins to open.
        closed.frames = {"finish_bloom:0"};
        leap::AnimationClip opening;
        opening.frames = {"finish_bloom:0", "finish_bloom:1", "finish_bloom:2", "finish_bloom:3",
                          "finish_bloom:4"};
        opening.frameRate = 20.0f;
        opening.loop = false;
        leap::AnimationClip twinkle;
        // Starts on the last frame of the opening clip, which makes the change from one to the
        // other seamless.
        twinkle.frames = {"finish_bloom:4", "finish_bloom:5"};
        twinkle.frameRate = 4.0f;
        c->addState("bloom_closed", closed);
        c->addState("bloom_opening", opening);
        c->addState("bloom_twinkle", twinkle);
        c->addTransition("bloom_closed", "bloom_opening",
                         {{leap::AnimatorCondition::Mode::IfTrue, isOpen, 0.0f}});
        // With no conditions and the last argument true, the state moves on when its clip is over:
        // five frames at 20 a second, so after 0.25 seconds.
        c->addTransition("bloom_opening", "bloom_twinkle", {}, true);
        return c;
    }();
    return controller;
}

}  // namespace

ObjectType winningFlagObjectType() {
    ObjectType type;
    type.name = "WinningFlag";
    type.endsLevel = true;
    // The lower bound leaves room for a base, a middle and a top piece.
    type.props.emplace("height", PropSpec::intRange(3, 30));
    type.build = buildWinningFlag;
    return type;
}

leap::GameObject& buildWinningFlag(leap::Scene& scene, const ObjectSpec& spec) {
    int height = kDefaultHeight;
    if (auto it = spec.props.find("height"); it != spec.props.end() && it->is_number())
        height = it->get<int>();

    leap::GameObject& flag = scene.createObject("WinningFlag");
    // Half a unit down from the cell's centre is its bottom edge, so the heights below count from
    // the ground.
    flag.setPosition({spec.x, spec.y - 0.5f});
    for (int i = 0; i < height; ++i) {
        auto& piece = scene.createObject("Pole", &flag);
        // Pieces are placed by their centres. At height 9 they sit at 0.5, 1.5 and so on up to
        // 8.5, and the pole's top edge is at 9.
        piece.setLocalPosition({0.0f, static_cast<float>(i) + 0.5f});
        const char* frame = i == 0 ? "flag_pole:base" : i == height - 1 ? "flag_pole:top" : "flag_pole:mid";
        piece.addComponent<leap::SpriteRenderer>(frame, -2);
    }
    auto& pennant = scene.createObject("Pennant", &flag);
    // At height 9 this is 7.4, a little below the centre of the top piece.
    pennant.setLocalPosition({-0.5f, static_cast<float>(height) - 1.6f});
    pennant.addComponent<leap::SpriteRenderer>("flag:wave0", -1);
    pennant.addComponent<leap::Animator>(pennantController());
    auto& winning = flag.addComponent<WinningFlag>();
    // After the pennant: the flag's own animator (the one its freeze stops) stays the pennant's.
    auto& bloom = scene.createObject("Bloom", &flag);
    // The same spot as the top pole piece, with a higher sorting order so that the flower is drawn
    // over it.
    bloom.setLocalPosition({0.0f, static_cast<float>(height) - 0.5f});
    auto& picture = bloom.addComponent<leap::SpriteRenderer>("finish_bloom:0", -1);
    picture.enabled = false;
    auto& look = bloom.addComponent<FinishBloom>();
    look.flag = &winning;
    look.picture = &picture;
    look.anim = &bloom.addComponent<leap::Animator>(bloomController());
    return flag;
}
