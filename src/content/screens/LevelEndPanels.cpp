/*
 * Builds the two panels that can end a level, each a canvas with its own widgets, buttons and
 * animator. The won panel runs as a chain: fade in, up to three stars, then the buttons. Each clip
 * ends with a named event, and the bools that pick the next state are set outside this code, so
 * event names, bool names and state names must stay in step with whatever answers them. The won
 * panel's animator also carries the two clips of the all-levels finale. The game-over panel has a
 * single fade and then rests.
 */
#include "content/screens/LevelEndPanels.h"

#include <array>
#include <memory>
#include <unordered_map>

#include "content/screens/AllLevelsFinale.h"
#include "content/screens/UiBuild.h"
#include "level/GameOverPanel.h"
#include "level/GameWonPanel.h"
#include "level/LevelManager.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/UI.h"

namespace {

using leap::AnimationClip;
using leap::AnimatorCondition;
using leap::AnimatorController;
using leap::GameObject;
using leap::Scene;
using leap::Vec2;
using uibuild::BaseAlpha;
using uibuild::centred;
using uibuild::fadeOf;
using uibuild::ifTrue;
using uibuild::kGold;
using uibuild::kWhite;
using uibuild::label;
using uibuild::picture;
using uibuild::timedClip;

constexpr float kPanelFade = 0.4f;
constexpr float kStarPop = 0.5f;
constexpr float kStarSize = 120.0f;
constexpr float kButtonsFade = 0.3f;
constexpr int kPanelOrder = 40;

GameObject& panelCanvas(Scene& scene, std::string name) {
    return uibuild::screenCanvas(scene, std::move(name), kPanelOrder);
}

leap::Button& button(Scene& scene, std::string name, GameObject& parent, Vec2 position, Vec2 size,
                     std::string text, std::function<void()> onClick) {
    return uibuild::textButton(scene, std::move(name), parent, position, size, std::move(text),
                               std::move(onClick));
}

// A star pops in: it grows past its size and settles, then its step calls the next one.
AnimationClip starClip(leap::Image* star, const char* next) {
    AnimationClip clip = timedClip(kStarPop);
    // The star is 156 units wide at 0.25 s and back to 120 at 0.4 s; the last 0.1 s holds it still
    // before the event. The size is set outright from the key, not multiplied, so the star can
    // start at 0 by 0.
    clip.tracks.push_back(leap::keyframes(
        {{0.0f, 0.0f}, {0.25f, 1.3f}, {0.4f, 1.0f}, {kStarPop, 1.0f}}, [star](GameObject&, float s) {
            // The builder leaves the star disabled. One whose state is never reached stays that
            // way, and the "off" picture of its slot shows instead.
            star->enabled = true;
            if (auto* rect = star->gameObject().getComponent<leap::UIRect>())
                rect->size = {kStarSize * s, kStarSize * s};
        }));
    clip.events.push_back({kStarPop, next});
    return clip;
}

void buildWonPanel(Scene& scene, LevelManager& lm) {
    GameObject& root = panelCanvas(scene, "GameWonPanel");
    GameObject& box = centred(scene, "Panel", &root, {0, 0}, {700, 620});
    box.addComponent<leap::Image>().sprite = "ui_panel";
    label(scene, "Title", box, {0, 255}, {640, 60}, "LEVEL COMPLETE!", 52, kGold);

    // Kept for the star clips further down, each of which captures one of these images.
    std::array<leap::Image*, 3> stars{};
    for (int i = 0; i < 3; ++i) {
        const Vec2 at{-170.0f + 170.0f * static_cast<float>(i), 150.0f};
        auto& slot = picture(scene, "StarSlot" + std::to_string(i + 1), box, at, {kStarSize, kStarSize},
                             "ui_star:off");
        // A child at the centre of its slot, so it grows evenly over the "off" star beneath it.
        auto& star =
            picture(scene, "Star" + std::to_string(i + 1), slot.gameObject(), {0, 0}, {0, 0}, "ui_star:on");
        star.enabled = false;
        stars[static_cast<std::size_t>(i)] = &star;
    }

    picture(scene, "CoinIcon", box, {-120, 40}, {44, 44}, "ui_coin_icon");
    // The figures here are only starting texts. The level manager is given the address of each
    // label whose value depends on the run.
    lm.wonCoinsObtainedText = &label(scene, "WonCoinsObtainedText", box, {-30, 40}, {120, 48}, "0", 40,
                                     kWhite, leap::Text::Align::Right);
    label(scene, "CoinsSeparator", box, {40, 40}, {30, 48}, "/", 40);
    lm.wonCoinsAvailableText = &label(scene, "WonCoinsAvailableText", box, {110, 40}, {120, 48}, "0", 40,
                                      kWhite, leap::Text::Align::Left);
    label(scene, "ScoreLabel", box, {-110, -20}, {200, 44}, "SCORE", 34, kWhite, leap::Text::Align::Left);
    lm.wonScoreText =
        &label(scene, "WonScoreText", box, {90, -20}, {220, 44}, "0", 40, kWhite, leap::Text::Align::Right);
    picture(scene, "GemIcon", box, {-120, -80}, {44, 36}, "ui_gem_icon");
    lm.wonGemsText =
        &label(scene, "WonGemsText", box, {30, -80}, {200, 48}, "0000", 40, kWhite, leap::Text::Align::Left);

    // Shown once the stars are in.
    LevelManager* level = &lm;
    // The row is switched off below until its own state turns it on, so that it can't be pressed
    // while the stars come in. The callbacks hold the level manager by plain pointer, so it must
    // outlive the buttons.
    GameObject& buttons = centred(scene, "Buttons", &box, {0, -200}, {660, 180});
    button(scene, "MenuButton", buttons, {-220, 40}, {200, 72}, "LEVELS",
           [level] { level->StartLoadMenu(); });
    button(scene, "RestartButton", buttons, {0, 40}, {200, 72}, "RETRY", [level] { level->StartRestart(); });
    button(scene, "NextButton", buttons, {220, 40}, {200, 72}, "NEXT", [level] { level->StartNextLevel(); });
    // Without an ad network there is no video to offer: the skins stand alone.
    const bool videos = scene.engine().services().ads != nullptr;
    if (videos)
        button(scene, "VideoButton", buttons, {-120, -50}, {300, 64}, "+5 GEMS",
               [level] { level->ViewAdPressed(); });
    // With a video button the pair spans -270 to 30 and 70 to 270, centred as a whole; alone, the
    // skins button sits at 0.
    button(scene, "SkinsButton", buttons, {videos ? 170.0f : 0.0f, -50}, {200, 64}, "SKINS",
           [level] { level->SkinButtonPressed(); });
    buttons.setActive(false);

    // Passing the box as the finale's figures makes the finale's first pose switch off the results
    // and their buttons. It must be built before the controller, which takes over its two clips.
    AllLevelsFinale finale = buildAllLevelsFinale(scene, root, box, lm);

    auto base = std::make_shared<BaseAlpha>();
    auto c = std::make_shared<AnimatorController>();
    const int isFadeIn = c->addBool("isFadeIn");
    const int isStar1 = c->addBool("isStar1");
    const int isStar2 = c->addBool("isStar2");
    const int isStar3 = c->addBool("isStar3");
    const int isButton = c->addBool("isButton");
    AnimationClip idle = timedClip(1.0f, true);
    idle.tracks.push_back(fadeOf(base, nullptr, 0.0f, 0.0f, 1.0f));
    c->addState("GameWonPanel_idle", std::move(idle));
    AnimationClip fadeIn = timedClip(kPanelFade);
    fadeIn.tracks.push_back(fadeOf(base, nullptr, 0.0f, 1.0f, kPanelFade));
    // Placed at the very end of the fade, so the first star is asked for only when the panel is
    // fully in.
    fadeIn.events.push_back({kPanelFade, "DisplayStar1"});
    c->addState("GameWonPanel_fade_in", std::move(fadeIn));
    c->addState("GameWonPanel_star1", starClip(stars[0], "CheckStar2"));
    c->addState("GameWonPanel_star2", starClip(stars[1], "CheckStar3"));
    c->addState("GameWonPanel_star3", starClip(stars[2], "ButtonsFadeIn"));
    AnimationClip showButtons = timedClip(kButtonsFade);
    GameObject* buttonRow = &buttons;
    // Listed before the fade, so the row is active by the time its alpha is first scaled.
    showButtons.tracks.push_back([buttonRow](GameObject&, float) { buttonRow->setActive(true); });
    showButtons.tracks.push_back(fadeOf(base, buttonRow, 0.0f, 1.0f, kButtonsFade));
    c->addState(kGameWonButtonsState, std::move(showButtons));
    c->addState(kAllLevelsFinishedState, std::move(finale.intro));
    c->addState(kAllLevelsShownState, std::move(finale.shown));
    // The finale's entrance runs into its loop by itself. No transition leads into the entrance,
    // so it has to be played by its state name.
    c->addTransition(kAllLevelsFinishedState, kAllLevelsShownState, {}, true);
    c->addTransition("GameWonPanel_idle", "GameWonPanel_fade_in", {ifTrue(isFadeIn)});
    // The only way on from the fade: without isStar1 the panel stays here and the buttons don't
    // appear.
    c->addTransition("GameWonPanel_fade_in", "GameWonPanel_star1", {ifTrue(isStar1)});
    c->addTransition("GameWonPanel_star1", "GameWonPanel_star2", {ifTrue(isStar2)});
    // After the first or second star the chain either goes on or cuts to the buttons. If the bools
    // are set as soon as their events fire, one star brings the buttons at 0.4 + 0.5 = 0.9 s and
    // three stars at 1.9 s.
    c->addTransition("GameWonPanel_star1", kGameWonButtonsState, {ifTrue(isButton)});
    c->addTransition("GameWonPanel_star2", "GameWonPanel_star3", {ifTrue(isStar3)});
    c->addTransition("GameWonPanel_star2", kGameWonButtonsState, {ifTrue(isButton)});
    c->addTransition("GameWonPanel_star3", kGameWonButtonsState, {ifTrue(isButton)});
    root.addComponent<leap::Animator>(c);
    auto& panel = root.addComponent<GameWonPanel>();
    // Copies the pointer stored above, so the gems label has to exist by now.
    panel.gemsText = lm.wonGemsText;
    lm.gameWonPanel = &root;
}

// Works like the won panel with the chain left out: one bool starts the fade, and the fade leads
// to the resting state without a further condition. Its buttons are active from the start, unlike
// the won panel's row.
void buildOverPanel(Scene& scene, LevelManager& lm) {
    GameObject& root = panelCanvas(scene, "GameOverPanel");
    GameObject& box = centred(scene, "Panel", &root, {0, 0}, {560, 380});
    box.addComponent<leap::Image>().sprite = "ui_panel";
    label(scene, "Title", box, {0, 110}, {520, 70}, "GAME OVER", 60, {1.0f, 0.45f, 0.4f, 1.0f});
    LevelManager* level = &lm;
    button(scene, "GameOverRestartButton", box, {0, -10}, {380, 72}, "RETRY",
           [level] { level->StartRestart(); });
    button(scene, "GameOverMenuButton", box, {0, -100}, {380, 72}, "LEVELS",
           [level] { level->StartLoadMenu(); });

    auto base = std::make_shared<BaseAlpha>();
    auto c = std::make_shared<AnimatorController>();
    const int isFadeIn = c->addBool("isFadeIn");
    AnimationClip idle = timedClip(1.0f, true);
    idle.tracks.push_back(fadeOf(base, nullptr, 0.0f, 0.0f, 1.0f));
    c->addState("GameOverPanel_idle", std::move(idle));
    AnimationClip fadeIn = timedClip(kPanelFade);
    fadeIn.tracks.push_back(fadeOf(base, nullptr, 0.0f, 1.0f, kPanelFade));
    // Fires when the fade is complete, so the call comes with the panel already in full view.
    fadeIn.events.push_back({kPanelFade, "ShowEndGameAd"});
    c->addState("GameOverPanel_fade_in", std::move(fadeIn));
    // A clip without tracks: it changes nothing on the panel and gives the animator a named state
    // to rest in.
    c->addState(kGameOverShownState, timedClip(1.0f, true));
    c->addTransition("GameOverPanel_idle", "GameOverPanel_fade_in", {ifTrue(isFadeIn)});
    c->addTransition("GameOverPanel_fade_in", kGameOverShownState, {}, true);
    root.addComponent<leap::Animator>(c);
    root.addComponent<GameOverPanel>();
    lm.gameOverPanel = &root;
}

}  // namespace

void buildLevelEndPanels(Scene& scene, LevelManager& lm) {
    buildWonPanel(scene, lm);
    buildOverPanel(scene, lm);
}
