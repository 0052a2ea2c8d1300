/*
 * Builds the rating pop-up in a wide or an upright layout, with five star buttons that pass their
 * index to one control component. A single routine makes the widgets and the three animation
 * states; the two public functions differ only in whether the result is built now and hidden, or
 * later and left active.
 */
#include "content/screens/RatePopup.h"

#include <memory>
#include <string>

#include "content/screens/UiBuild.h"
#include "menus/RateGameControl.h"
#include "platform/UI.h"

namespace {

using leap::AnimationClip;
using leap::GameObject;
using uibuild::fadeOf;
using uibuild::timedClip;

constexpr float kFade = 0.3f;
constexpr int kRateOrder = 80;

GameObject& build(leap::Scene& scene, bool upright) {
    GameObject& root = uibuild::screenCanvas(scene, "RatePopup", kRateOrder, uibuild::kDim, true);
    const leap::Vec2 boxSize = upright ? leap::Vec2{420, 680} : leap::Vec2{760, 380};
    GameObject& box = uibuild::centred(scene, "Panel", &root, {0, 0}, boxSize);
    box.addComponent<leap::Image>().sprite = "ui_panel";
    // The title's height, from which the rest is measured: 130 in the wide box, 280 in the upright
    // one.
    const float top = boxSize.y / 2 - 60;
    uibuild::label(scene, "Title", box, {0, top}, {boxSize.x - 40, 56}, "ENJOYING LEAPLING?", 40,
                   uibuild::kGold);
    uibuild::label(scene, "Ask", box, {0, top - 56}, {boxSize.x - 40, 36}, "RATE US IN THE STORE", 28);
    auto& control = root.addComponent<RateGameControl>();
    RateGameControl* rate = &control;
    for (int i = 0; i < 5; ++i) {
        const float f = static_cast<float>(i);
        // The column puts star 0 highest, at y 130, and star 4 at -238. The row runs from x -280
        // to 280, star 0 leftmost.
        const leap::Vec2 at = upright ? leap::Vec2{0, top - 150 - 92 * f} : leap::Vec2{-280 + 140 * f, -50};
        GameObject& star = uibuild::centred(scene, "RateStar" + std::to_string(i), &box, at, {112, 112});
        star.addComponent<leap::Image>().sprite = "ui_star:on";
        star.addComponent<leap::Button>().onClick.push_back([rate, i] { rate->ClickStar(i); });
    }

    // Shared by both fades, so closing the pop-up early does not record half-faded alphas.
    auto base = std::make_shared<uibuild::BaseAlpha>();
    auto c = std::make_shared<leap::AnimatorController>();
    AnimationClip in = timedClip(kFade);
    in.tracks.push_back(fadeOf(base, nullptr, 0.0f, 1.0f, kFade));
    c->addState("RateGame", std::move(in));
    c->addState("RateGameShown", timedClip(1.0f, true));
    AnimationClip off = timedClip(kFade);
    off.tracks.push_back(fadeOf(base, nullptr, 1.0f, 0.0f, kFade));
    // RateGameOff has no transition onward; this event is what ends the pop-up.
    off.events.push_back({kFade, "DisableObject"});
    c->addState("RateGameOff", std::move(off));
    c->addTransition("RateGame", "RateGameShown", {}, true);
    control._anim = &root.addComponent<leap::Animator>(c);
    return root;
}

}  // namespace

GameObject& buildRatePopup(leap::Scene& scene, bool upright) {
    GameObject& root = build(scene, upright);
    root.setActive(false);
    return root;
}

leap::Prefab ratePopupTemplate(bool upright) {
    // Only the layout flag is kept, so each call builds a separate pop-up in the scene it is
    // given.
    return [upright](leap::Scene& scene) -> GameObject& { return build(scene, upright); };
}
