/*
 * Builds the boss's health panel and the animator that shows and hides it. The animator runs on
 * two bools that nothing here sets: isFadeIn asks for the panel, and isHidden puts it away for a
 * while. Its clips do nothing but scale alpha, all through one shared BaseAlpha. The builder lays
 * out the frame, the icon and the bar, then gives the level manager the root's address.
 */
#include "content/screens/BossHPPanelScreen.h"

#include <memory>

#include "content/screens/UiBuild.h"
#include "enemies/boss/BossHPPanel.h"
#include "level/LevelManager.h"
#include "platform/Animator.h"
#include "platform/UI.h"

namespace {

using leap::AnimationClip;
using leap::GameObject;
using uibuild::ifFalse;
using uibuild::ifTrue;
using uibuild::timedClip;
using uibuild::widget;

constexpr float kFade = 0.5f;
constexpr float kHide = 0.15f;
constexpr int kPanelOrder = 12;

// The track captures the shared pointer by value, so the base alphas live on with the clips after
// panelController has returned.
leap::AnimationTrack alpha(std::shared_ptr<uibuild::BaseAlpha> base,
                           std::vector<std::pair<float, float>> keys) {
    return leap::keyframes(std::move(keys),
                           [base](GameObject& o, float a) { uibuild::scaleAlpha(o, a, *base); });
}

std::shared_ptr<leap::AnimatorController> panelController() {
    auto base = std::make_shared<uibuild::BaseAlpha>();
    auto c = std::make_shared<leap::AnimatorController>();
    const int isFadeIn = c->addBool("isFadeIn");
    const int isHidden = c->addBool("isHidden");
    // A loop with the same alpha at both ends, which holds the panel steady at 0 or 1 until a
    // transition moves on.
    const auto still = [&](float a) {
        AnimationClip clip = timedClip(1.0f, true);
        clip.tracks.push_back(alpha(base, {{0.0f, a}, {1.0f, a}}));
        return clip;
    };
    AnimationClip fadeIn = timedClip(kFade);
    fadeIn.tracks.push_back(alpha(base, {{0.0f, 0.0f}, {kFade, 1.0f}}));
    AnimationClip fadeOut = timedClip(kFade);
    fadeOut.tracks.push_back(alpha(base, {{0.0f, 1.0f}, {kFade, 0.0f}}));
    // Shorter than the fade out, 0.15 s against 0.5 s, so a pause clears the panel quickly.
    AnimationClip hide = timedClip(kHide);
    hide.tracks.push_back(alpha(base, {{0.0f, 1.0f}, {kHide, 0.0f}}));
    c->addState("bossHP_hidden", still(0.0f));
    c->addState("bossHP_fade_in", std::move(fadeIn));
    c->addState("bossHP_shown", still(1.0f));
    c->addState("bossHP_fade_out", std::move(fadeOut));
    c->addState("bossHP_paused", std::move(hide));
    // Both must hold: a boss arriving while isHidden is set waits here until it clears.
    c->addTransition("bossHP_hidden", "bossHP_fade_in", {ifTrue(isFadeIn), ifFalse(isHidden)});
    // Both bools are heeded during the fade in too, so the panel need not reach its shown state
    // before it can leave.
    for (const char* from : {"bossHP_fade_in", "bossHP_shown"}) {
        c->addTransition(from, "bossHP_fade_out", {ifFalse(isFadeIn)});
        c->addTransition(from, "bossHP_paused", {ifTrue(isHidden)});
    }
    c->addTransition("bossHP_fade_in", "bossHP_shown", {}, true);
    c->addTransition("bossHP_fade_out", "bossHP_hidden", {}, true);
    // Back from a pause the panel fades in again; at the end of the level it stays away.
    c->addTransition("bossHP_paused", "bossHP_hidden", {ifFalse(isFadeIn)});
    c->addTransition("bossHP_paused", "bossHP_fade_in", {ifFalse(isHidden)});
    return c;
}

}  // namespace

void buildBossHPPanel(leap::Scene& scene, LevelManager& lm, const std::string& icon) {
    GameObject& root = scene.createObject("BossHPPanel");
    root.setTag("BossHPPanel");
    root.addComponent<leap::UIRect>().stretch = true;
    root.addComponent<leap::Canvas>().sortingOrder = kPanelOrder;
    root.addComponent<leap::Animator>(panelController());
    root.addComponent<BossHPPanel>();

    const leap::Vec2 top{0.5f, 1.0f};
    // With a room of 320 the frame is 416 wide: the icon covers 12 to 60, the room 72 to 392, and
    // 24 units stay free on the right. Frame, room and bar all follow kBossHPBarRoom.
    GameObject& frame = widget(scene, "BossHPFrame", &root, top, top, {0, -84}, {kBossHPBarRoom + 96, 64});
    frame.addComponent<leap::Image>().sprite = "ui_panel";
    GameObject& iconImage = widget(scene, "BossIcon", &frame, {0.0f, 0.5f}, {0.0f, 0.5f}, {12, 0}, {48, 48});
    iconImage.addComponent<leap::Image>().sprite = icon;
    GameObject& room =
        widget(scene, "BossHPRoom", &frame, {0.0f, 0.5f}, {0.0f, 0.5f}, {72, 0}, {kBossHPBarRoom, 28});
    room.addComponent<leap::Image>().color = {0.08f, 0.05f, 0.10f, 1.0f};
    // Anchored on its left end, so it shortens towards the left as the boss loses health.
    GameObject& bar =
        widget(scene, "BossHPBar", &room, {0.0f, 0.5f}, {0.0f, 0.5f}, {0, 0}, {kBossHPBarRoom, 28});
    bar.setTag("BossHPBar");
    bar.addComponent<leap::Image>().sprite = "ui_boss_hp_bar";
    lm.bossHPPanel = &root;
}
