/*
 * Builds the screens and the controller that a level is played through: canvases, animator
 * controllers and callbacks, tied together by one LevelManager. buildLevelSpine creates that
 * manager first and hands it to the builders, which store pointers to their objects in its fields.
 * From then on control runs both ways: buttons call the manager through a captured pointer, while
 * bools on the animators choose a fade and a named event at a clip's end reports that it is done.
 * The layers are kept apart by sorting order, from 5 for the score pop-ups to 100 for the fade
 * panel. buildLevelRunClock is a separate, later step that needs the RunTimeViews the first one
 * returned.
 */
#include "content/screens/LevelSpine.h"

#include <memory>
#include <unordered_map>

#include "content/levels/LevelFile.h"
#include "content/prefabs/BossPrefab.h"
#include "content/prefabs/ManagerPrefab.h"
#include "content/prefabs/ServicePrefabs.h"
#include "content/screens/BossHPPanelScreen.h"
#include "content/screens/HudLayout.h"
#include "content/screens/LevelEndPanels.h"
#include "content/screens/OptionsScreen.h"
#include "content/screens/OtherDialogsScreen.h"
#include "content/screens/RatePopup.h"
#include "content/screens/ThumbLayout.h"
#include "content/screens/UiBuild.h"
#include "core/GameManager.h"
#include "core/GameMusicManager.h"
#include "core/GameSoundManager.h"
#include "level/FadePanel.h"
#include "level/GameUICanvas.h"
#include "level/GameUIIcons.h"
#include "level/HurryUpText.h"
#include "level/LevelManager.h"
#include "level/LevelRunClock.h"
#include "level/PausedPanel.h"
#include "level/TouchControlsLayout.h"
#include "level/ScoreEarnedText.h"
#include "menus/OptionsPanel.h"
#include "menus/OtherDialogsManager.h"
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/UI.h"

namespace {

using leap::AnimationClip;
using leap::AnimatorCondition;
using leap::AnimatorController;
using leap::GameObject;
using leap::Scene;
using leap::Vec2;
using uibuild::BaseAlpha;
using uibuild::ifFalse;
using uibuild::ifTrue;
using uibuild::scaleAlpha;
using uibuild::textShrinkController;
using uibuild::timedClip;
using uibuild::widget;

// These lengths also set the time of a clip's last key and of its closing event, so a change here
// keeps the movement and its report in step.
constexpr float kHudFade = 0.3f;
constexpr float kPanelFade = 0.3f;
constexpr float kScreenFade = 0.5f;
constexpr float kPopupLife = 0.8f;
// Where the point scored sits across a pop-up's box: near its right end, the figure left of it.
constexpr float kPopupSide = 0.9f;
constexpr float kHurryUpFlash = 2.0f;
// Set in addButton, so it reaches the HUD controls, the thumbs and the paused panel's buttons
// alike.
constexpr float kButtonHitPadding = 24.0f;

const leap::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const leap::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};

// Fades the animated object and every widget under it together.
leap::AnimationTrack fade(std::shared_ptr<BaseAlpha> base, std::vector<std::pair<float, float>> keys) {
    // The track shares ownership of base, which therefore lives as long as the clip. Where a
    // controller fades both ways, the two tracks are given the same base, so they scale from one
    // record of the widgets' alpha and not from each other's half-faded values.
    return leap::keyframes(std::move(keys), [base](GameObject& o, float a) { scaleAlpha(o, a, *base); });
}

GameObject& fullScreen(Scene& scene, std::string name, GameObject* parent) {
    GameObject& o = scene.createObject(std::move(name), parent);
    o.addComponent<leap::UIRect>().stretch = true;
    return o;
}

// A root object with its own place in the stack; a higher order covers a lower one, as the fade
// panel's 100 covers the HUD's 10.
GameObject& canvas(Scene& scene, std::string name, int order) {
    GameObject& o = fullScreen(scene, std::move(name), nullptr);
    o.addComponent<leap::Canvas>().sortingOrder = order;
    return o;
}

// Returns the component so that callers can keep its address in the LevelManager or change its
// look, as the hurry-up banner does with the colour.
leap::Text& addText(GameObject& o, std::string text, float size,
                    leap::Text::Align align = leap::Text::Align::Center) {
    auto& t = o.addComponent<leap::Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.align = align;
    t.color = kWhite;
    return t;
}

leap::Image& addImage(GameObject& o, std::string sprite, leap::Color color = kWhite) {
    auto& img = o.addComponent<leap::Image>();
    img.sprite = std::move(sprite);
    img.color = color;
    return img;
}

// A HUD icon that keeps moving while the world does: its width swings back and forth.
std::shared_ptr<AnimatorController> iconController(std::string state, float period, float narrowest) {
    auto c = std::make_shared<AnimatorController>();
    AnimationClip clip = timedClip(period, true);
    // Minus one means "not measured yet". The first frame stores the icon's real width and later
    // frames scale that stored value; scaling the current width would shrink the icon further on
    // each frame. The value belongs to the controller, so icons of different widths need a
    // controller each. With 1.2 and 0.2, a 44 wide coin is 8.8 wide at 0.6 and 44 again at 1.2.
    auto base = std::make_shared<float>(-1.0f);
    clip.tracks.push_back(leap::keyframes({{0.0f, 1.0f}, {period / 2, narrowest}, {period, 1.0f}},
                                          [base](GameObject& o, float s) {
                                              auto* r = o.getComponent<leap::UIRect>();
                                              if (!r) return;
                                              if (*base < 0.0f) *base = r->size.x;
                                              r->size.x = *base * s;
                                          }));
    c->addState(state, std::move(clip));
    return c;
}

leap::Button& addButton(GameObject& o, std::string sprite) {
    addImage(o, std::move(sprite));
    auto& b = o.addComponent<leap::Button>();
    b.hitPadding = kButtonHitPadding;
    return b;
}

// A control of play: the keyboard and gamepad have keys of their own for it, no focus.
leap::Button& addControl(GameObject& o, std::string sprite) {
    // Goes through addButton for the sprite and the padding, then takes the button out of focus
    // navigation.
    auto& b = addButton(o, std::move(sprite));
    b.navigable = false;
    return b;
}

// One of the HUD's top panels, where its table places it.
GameObject& topPanel(Scene& scene, std::string_view name, GameObject& hud) {
    const HudTopPanel& panel = hudTopPanel(name);
    // The same corner serves as anchor and pivot, so the offset is the gap between the panel's
    // corner and the screen's, whatever the panel's size. From the right edge, a negative x
    // therefore moves it inwards.
    const Vec2 corner = panel.fromRight ? Vec2{1.0f, 1.0f} : Vec2{0.0f, 1.0f};
    return widget(scene, std::string(name), &hud, corner, corner, panel.offset, panel.size);
}

// The HUD: time, score and coins along the top, the pause button top right, and the thumb
// buttons in the bottom corners of a phone held sideways.
void buildHud(Scene& scene, LevelManager& lm, RunTimeViews& views) {
    GameObject& hud = canvas(scene, "GameUICanvas", 10);
    // Shared by the fade in and the fade out below, which take turns on the same widgets.
    auto base = std::make_shared<BaseAlpha>();
    auto c = std::make_shared<AnimatorController>();
    int isFadeOut = c->addBool("isFadeOut");
    AnimationClip fadeIn = timedClip(kHudFade);
    fadeIn.tracks.push_back(fade(base, {{0.0f, 0.0f}, {kHudFade, 1.0f}}));
    // Timed with the last key, when the HUD is back at its full alpha.
    fadeIn.events.push_back({kHudFade, "ResumeGame"});
    AnimationClip fadeOut = timedClip(kHudFade);
    fadeOut.tracks.push_back(fade(base, {{0.0f, 1.0f}, {kHudFade, 0.0f}}));
    c->addState("gameUI_fade_in", std::move(fadeIn));
    // A looping clip with no tracks: it changes nothing and only gives the animator a place to
    // wait for isFadeOut.
    c->addState("gameUI_shown", timedClip(1.0f, true));
    c->addState("gameUI_fade_out", std::move(fadeOut));
    // The fade in can be left as well as the shown state, so a request to hide the HUD need not
    // wait for it to finish.
    c->addTransition("gameUI_fade_in", "gameUI_fade_out", {ifTrue(isFadeOut)});
    // With no condition, the last argument lets the state move on when its clip has ended.
    c->addTransition("gameUI_fade_in", "gameUI_shown", {}, true);
    c->addTransition("gameUI_shown", "gameUI_fade_out", {ifTrue(isFadeOut)});
    // The fade out has no exit at its end, so the HUD stays hidden until isFadeOut is cleared.
    c->addTransition("gameUI_fade_out", "gameUI_fade_in", {ifFalse(isFadeOut)});
    hud.addComponent<leap::Animator>(c);
    hud.addComponent<GameUICanvas>();
    lm.gameUICanvas = &hud;

    const Vec2 topLeft{0.0f, 1.0f};
    const Vec2 topRight{1.0f, 1.0f};
    const float figure = 40.0f;

    // Dark plates under the figures keep them legible over any sky, ceiling or background.
    GameObject& leftPlate = topPanel(scene, "HudPlateLeft", hud);
    // Both plates are created before the icons and figures, which come later under the same parent
    // and so lie on top.
    addImage(leftPlate, "ui_hud_plate");
    GameObject& rightPlate = topPanel(scene, "HudPlateRight", hud);
    addImage(rightPlate, "ui_hud_plate");

    GameObject& score = widget(scene, "ScoreText", &hud, topLeft, topLeft, {32, -18}, {260, 48});
    lm.scoreText = &addText(score, "000000", figure, leap::Text::Align::Left);
    score.addComponent<leap::Animator>(textShrinkController());

    GameObject& coinIcon = widget(scene, "CoinIcon", &hud, topLeft, topLeft, {364, -20}, {44, 44});
    addImage(coinIcon, "ui_coin_icon");
    coinIcon.addComponent<leap::Animator>(iconController("gameUI_coin_spin", 1.2f, 0.2f));
    lm.iconCoin = &coinIcon.addComponent<GameUIIcons>();
    // The three coin boxes touch: this one spans 414 to 484, the slash 484 to 512, and the
    // available count starts at 512. Aligning right before the slash and left after it keeps the
    // digits close to it, so a change to one width or x has to be carried to its neighbours.
    GameObject& obtained = widget(scene, "CoinsObtainedText", &hud, topLeft, topLeft, {414, -18}, {70, 48});
    lm.coinsObtainedText = &addText(obtained, "000", figure, leap::Text::Align::Right);
    obtained.addComponent<leap::Animator>(textShrinkController());
    GameObject& slash = widget(scene, "CoinsSeparator", &hud, topLeft, topLeft, {484, -18}, {28, 48});
    addText(slash, "/", figure);
    GameObject& available =
        widget(scene, "CoinsAvailableText", &hud, topLeft, topLeft, {512, -18}, {100, 48});
    lm.coinsAvailableText = &addText(available, "000", figure, leap::Text::Align::Left);

    // Measured from the right edge, the icon spans -314 to -270 and the figure -260 to -140, which
    // leaves a gap of 10 between them.
    GameObject& clock = widget(scene, "ClockIcon", &hud, topRight, topRight, {-270, -20}, {44, 44});
    addImage(clock, "ui_clock_icon");
    clock.addComponent<leap::Animator>(iconController("gameUI_clock_tick", 1.0f, 0.8f));
    lm.iconTimeLeft = &clock.addComponent<GameUIIcons>();
    GameObject& time = widget(scene, "GameSecLeftText", &hud, topRight, topRight, {-140, -18}, {120, 48});
    lm.GameSecLeftText = &addText(time, "000", figure, leap::Text::Align::Right);
    // The speed-run timer, when the options ask for it.
    GameObject& timer = widget(scene, "HudTimerText", &hud, {0.5f, 1.0f}, {0.5f, 1.0f}, {60, -24}, {200, 48});
    // Handed out through views and not through the LevelManager, because the run clock is what
    // writes to it.
    views.hudTimer = &addText(timer, "0.00", figure);
    timer.setActive(false);

    // The callbacks keep this bare pointer, so the LevelManager has to live as long as the buttons
    // do.
    LevelManager* level = &lm;
    GameObject& pause = topPanel(scene, "PauseButton", hud);
    addControl(pause, "ui_button_pause").onClick.push_back([level] { level->PauseGame(); });
    // The boosts from play: the game pauses under the add-on panel.
    GameObject& boosts = topPanel(scene, "AddOnPlayButton", hud);
    addControl(boosts, "ui_gem_icon").onClick.push_back([level] { level->AddOnWithPause(); });

    // The thumbs; their padding keeps them easy to hit.
    std::array<leap::Button*, kThumbs.size()> thumbs{};
    std::array<GameObject*, kThumbs.size()> thumbObjects{};
    for (std::size_t i = 0; i < kThumbs.size(); ++i) {
        const ThumbSpec& t = kThumbs[i];
        // The thumb's own corner is both anchor and pivot, as with the top panels, so its position
        // counts from that corner of the screen.
        GameObject& o = widget(scene, t.name, &hud, t.corner, t.corner, t.position, kThumbSize);
        thumbs[i] = &addControl(o, t.sprite);
        thumbObjects[i] = &o;
    }
    // The index into kThumbs decides the action: 0 left, 1 right, 2 jump, 3 shoot. Reordering that
    // table without changing these lines would put an action under the wrong picture. Each thumb
    // needs both callbacks, since the release is what ends an action begun by the press.
    thumbs[0]->onPress.push_back([level] { level->SetPlayerIsMoveLeft(); });
    thumbs[0]->onRelease.push_back([level] { level->SetPlayerNotMoveLeft(); });
    thumbs[1]->onPress.push_back([level] { level->SetPlayerIsMoveRight(); });
    thumbs[1]->onRelease.push_back([level] { level->SetPlayerNotMoveRight(); });
    thumbs[2]->onPress.push_back([level] { level->SetPlayerJumpButtonDown(); });
    thumbs[2]->onRelease.push_back([level] { level->SetPlayerJumpButtonUp(); });
    thumbs[3]->onPress.push_back([level] { level->SetPlayerShootButtonDown(); });
    thumbs[3]->onRelease.push_back([level] { level->SetPlayerShootButtonUp(); });
    // Their size, look and place as the options have them.
    scene.createObject("TouchControlsLayout").addComponent<TouchControlsLayout>().thumbs = thumbObjects;
}

// "Level N" over a dark screen; it fades when the controller sets "isFading".
void buildReadyOverlay(Scene& scene, LevelManager& lm) {
    // Order 20 lies above the HUD at 10 and the hurry-up banner at 11, and below the paused panel
    // at 30.
    GameObject& ready = canvas(scene, "ReadyCanvas", 20);
    GameObject& panel = fullScreen(scene, "ReadyPanel", &ready);
    addImage(panel, "", kBlack);
    auto c = std::make_shared<AnimatorController>();
    int isFading = c->addBool("isFading");
    c->addState("ready_stay", timedClip(1.0f, true));
    // The duration is read once, while the clip is built. A later change to readyFadeDuration
    // would not reach the clip, so it has to be set before this call.
    AnimationClip fading = timedClip(lm.readyFadeDuration);
    fading.tracks.push_back(
        fade(std::make_shared<BaseAlpha>(), {{0.0f, 1.0f}, {lm.readyFadeDuration, 0.0f}}));
    c->addState("ready_fade", std::move(fading));
    // The only transition: once faded, the overlay has no way back to its dark state within this
    // controller.
    c->addTransition("ready_stay", "ready_fade", {ifTrue(isFading)});
    panel.addComponent<leap::Animator>(c);
    GameObject& label = widget(scene, "LevelNoText", &panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 80});
    lm.levelNoText = &addText(label, "Level", 64);
    lm.readyCanvas = &ready;
}

void buildHurryUpBanner(Scene& scene, LevelManager& lm) {
    GameObject& banner = widget(scene, "HurryUp", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 140}, {640, 80});
    banner.addComponent<leap::Canvas>().sortingOrder = 11;
    // On its own plate: a bright sky would swallow the warm letters.
    addImage(banner, "ui_hud_plate");
    addText(banner, "HURRY UP!", 60).color = {1.0f, 0.85f, 0.2f, 1.0f};
    // The controller has neither parameters nor transitions, so the flash has to be started by
    // playing its state by name through HurryUpAnimator, and the return to idle has to be asked
    // for in the same way.
    auto c = std::make_shared<AnimatorController>();
    c->addState("hurryup_idle", timedClip(1.0f, true));
    AnimationClip flash = timedClip(kHurryUpFlash);
    std::vector<std::pair<float, float>> blink;
    // Nine keys, 0.25 apart over the length of 2: even ones at full alpha, odd ones at 0.15. That
    // gives four dips, for example at 0.75 for i = 3, and since 8 is even the text ends fully
    // visible.
    for (int i = 0; i <= 8; ++i)
        blink.emplace_back(kHurryUpFlash * static_cast<float>(i) / 8.0f, i % 2 ? 0.15f : 1.0f);
    flash.tracks.push_back(fade(std::make_shared<BaseAlpha>(), std::move(blink)));
    flash.events.push_back({kHurryUpFlash, "StopFlashing"});
    c->addState("hurryup_flash", std::move(flash));
    lm.HurryUpAnimator = &banner.addComponent<leap::Animator>(c);
    banner.addComponent<HurryUpText>();
    lm.HurryUpObject = &banner;
}

// Places a button by its height above or below the parent's centre. Callers add their own onClick
// through getComponent, which finds the Button because addButton has put it on this object. It
// stays navigable, unlike the controls of play.
GameObject& panelButton(Scene& scene, std::string name, GameObject& parent, float y, std::string label) {
    GameObject& o = widget(scene, std::move(name), &parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {380, 72});
    addButton(o, "ui_panel");
    GameObject& text = widget(scene, "Label", &o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {360, 40});
    addText(text, std::move(label), 32);
    return o;
}

void buildPausedPanel(Scene& scene, LevelManager& lm) {
    GameObject& root = canvas(scene, "PausedPanel", 30);
    addImage(root, "", {0.0f, 0.0f, 0.0f, 0.65f});
    auto base = std::make_shared<BaseAlpha>();
    auto c = std::make_shared<AnimatorController>();
    // The sense is opposite to the HUD's isFadeOut: true shows this panel, true hides that one.
    // The fade in also gives way to the fade out while the bool is false, so it has to be true for
    // the panel to come up.
    int isFadeIn = c->addBool("isFadeIn");
    AnimationClip appear = timedClip(kPanelFade);
    appear.tracks.push_back(fade(base, {{0.0f, 0.0f}, {kPanelFade, 1.0f}}));
    appear.events.push_back({kPanelFade, "SetPausedCompleted"});
    AnimationClip disappear = timedClip(kPanelFade);
    disappear.tracks.push_back(fade(base, {{0.0f, 1.0f}, {kPanelFade, 0.0f}}));
    // Events are known by their text alone, so this spelling and that of its handler can only
    // change together.
    disappear.events.push_back({kPanelFade, "FadeOoutComplete"});
    c->addState("pausedPanel_fade_in", std::move(appear));
    c->addState("pausedPanel_shown", timedClip(1.0f, true));
    c->addState("pausedPanel_fade_out", std::move(disappear));
    c->addTransition("pausedPanel_fade_in", "pausedPanel_fade_out", {ifFalse(isFadeIn)});
    c->addTransition("pausedPanel_fade_in", "pausedPanel_shown", {}, true);
    c->addTransition("pausedPanel_shown", "pausedPanel_fade_out", {ifFalse(isFadeIn)});
    c->addTransition("pausedPanel_fade_out", "pausedPanel_fade_in", {ifTrue(isFadeIn)});
    root.addComponent<leap::Animator>(c);
    root.addComponent<PausedPanel>();

    // The height fits five buttons at steps of 90. The lowest is centred at -225 and is 72 high,
    // so it ends at -261, 24 above the box's edge at -285. One more button needs a taller box and
    // new positions.
    GameObject& box = widget(scene, "Panel", &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {520, 570});
    addImage(box, "ui_panel");
    GameObject& title = widget(scene, "Title", &box, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -24}, {480, 56});
    addText(title, "PAUSED", 48);

    LevelManager* level = &lm;
    auto& resume = panelButton(scene, "ResumeButton", box, 135, "RESUME");
    resume.getComponent<leap::Button>()->onClick.push_back([level] { level->UnPauseGame(); });
    auto& sound = panelButton(scene, "SoundButton", box, 45, "SOUND");
    sound.getComponent<leap::Button>()->onClick.push_back([level] { level->SetSound(); });
    // The HUD's gem button calls AddOnWithPause; here the game is already paused, so the variant
    // without a pause is used.
    auto& addOn = panelButton(scene, "AddOnButton", box, -45, "ADD-ONS");
    addOn.getComponent<leap::Button>()->onClick.push_back([level] { level->AddOnWithoutPause(); });
    // A way out of the level without finishing it.
    auto& levels = panelButton(scene, "PausedMenuButton", box, -135, "LEVELS");
    levels.getComponent<leap::Button>()->onClick.push_back([level] { level->StartLoadMenu(); });
    // Built before its button because the callback captures the pointer. The panel is not a child
    // of the paused box, and the LevelManager keeps the same pointer.
    OptionsPanel* options = &buildOptionsPanel(scene, 70);
    auto& optionsButton = panelButton(scene, "PausedOptionsButton", box, -225, "OPTIONS");
    optionsButton.getComponent<leap::Button>()->onClick.push_back([options] { options->Open(); });
    lm.optionsPanel = options;

    lm.pausedPanel = &root;
    lm.soundButton = sound.getComponent<leap::Button>();
    // The frame stays; the speaker on it shows the setting.
    lm.unMutedSprite = "ui_sound_button:on";
    lm.mutedSprite = "ui_sound_button:off";
}

// Covers the screen before a scene change and uncovers the level at its start.
void buildFadePanel(Scene& scene, LevelManager& lm) {
    // The highest order in these builders, so that a scene change hides the other screens too.
    GameObject& root = canvas(scene, "FadePanel", 100);
    addImage(root, "", kBlack);
    auto base = std::make_shared<BaseAlpha>();
    auto c = std::make_shared<AnimatorController>();
    int isFadeIn = c->addBool("isFadeIn");
    AnimationClip uncover = timedClip(kScreenFade);
    uncover.tracks.push_back(fade(base, {{0.0f, 1.0f}, {kScreenFade, 0.0f}}));
    uncover.events.push_back({kScreenFade, "FadeOutComplete"});
    AnimationClip cover = timedClip(kScreenFade);
    cover.tracks.push_back(fade(base, {{0.0f, 0.0f}, {kScreenFade, 1.0f}}));
    cover.events.push_back({kScreenFade, "FadeInComplete"});
    // Uncover is added first and is the starting state, so a level begins black and clears by
    // itself.
    c->addState("fadePanel_uncover", std::move(uncover));
    c->addState("fadePanel_cover", std::move(cover));
    // Covering is final: no transition leads back, as a new scene follows with a fade panel of its
    // own.
    c->addTransition("fadePanel_uncover", "fadePanel_cover", {ifTrue(isFadeIn)});
    root.addComponent<leap::Animator>(c);
    root.addComponent<FadePanel>();
    lm.fadePanel = &root;
}

// One score pop-up: the figure rises and fades, then the pop-up returns to its pool.
leap::Prefab scoreEarnedCanvasTemplate() {
    // Made once and captured by the returned function, so the pop-ups created from one template
    // run on the same controller and only their objects are new.
    auto c = std::make_shared<AnimatorController>();
    AnimationClip popup = timedClip(kPopupLife);
    // The pop-up lives in the view, where the camera keeps the player centred: it stands to
    // the side of the point scored (see the template's pivot) so it never covers the player.
    popup.tracks.push_back(leap::keyframes({{0.0f, 0.5f}, {kPopupLife, 2.0f}}, [](GameObject& o, float rise) {
        // Lowering the pivot lifts the box while its position stays free for placing the pop-up.
        // Rise 0.5 gives pivot 0, with the bottom edge on the point; rise 2.0 gives -1.5, which
        // puts a box 40 high 60 above it.
        for (auto* child : o.children())
            if (auto* r = child->getComponent<leap::UIRect>()) r->pivot.y = 0.5f - rise;
    }));
    // The figure stays opaque until 0.48, which is 0.6 of 0.8, and fades over the rest, so it can
    // be read while it rises.
    popup.tracks.push_back(
        fade(std::make_shared<BaseAlpha>(), {{0.0f, 1.0f}, {kPopupLife * 0.6f, 1.0f}, {kPopupLife, 0.0f}}));
    popup.events.push_back({kPopupLife, "Destroyit"});
    // The name comes from ScoreEarnedText, so the component and the controller cannot drift apart.
    c->addState(ScoreEarnedText::kPopupState, std::move(popup));
    return [c](Scene& scene) -> GameObject& {
        GameObject& root = scene.createObject("ScoreEarnedCanvas");
        root.addComponent<leap::Canvas>().sortingOrder = 5;
        // A pivot of 0.9 on a width of 160 puts 144 of the box to the left of the point and 16 to
        // its right.
        GameObject& figure = widget(scene, "ScoreText", &root, {0, 0}, {kPopupSide, 0.5f}, {0, 0}, {160, 40});
        addText(figure, "", 28);
        root.addComponent<leap::Animator>(c);
        root.addComponent<ScoreEarnedText>();
        return root;
    };
}

}  // namespace

RunTimeViews buildLevelSpine(Scene& scene, const LevelData& level) {
    RunTimeViews views;
    buildGameManagers(scene);
    addAdManager(scene);

    GameObject& controller = scene.createObject("LevelManager");
    auto& click = controller.addComponent<leap::AudioPlayer>();
    click.clip = "buttonClicked";
    click.setVolume(0.32f);
    // Created before the screens, which all fill in its fields, and given the level's own values
    // before any builder receives it.
    auto& lm = controller.addComponent<LevelManager>();
    lm.GameSecAllowed = level.timeLimit;
    lm.musicToPlay = level.music;
    lm.isWater = level.isWater;
    lm.scoreEarnedCanvas = scoreEarnedCanvasTemplate();

    buildHud(scene, lm, views);
    buildReadyOverlay(scene, lm);
    buildHurryUpBanner(scene, lm);
    buildPausedPanel(scene, lm);
    buildFadePanel(scene, lm);
    // Takes views as buildHud did: the HUD supplies the timer, the end panels the won panel's
    // texts.
    buildLevelEndPanels(scene, lm, views);
    lm._popupRate = &buildRatePopup(scene);
    GameObject& dialogs = buildOtherDialogs(scene, false);
    lm.otherDialogManagerObject = &dialogs;
    lm.otherDialogsManager = dialogs.getComponent<OtherDialogsManager>();
    buildBossHPPanel(scene, lm, bossIconOf(level));
    // Returned so that the caller can keep the pointers until the player exists and the run clock
    // can be built.
    return views;
}

// The views are bare pointers into the scene's objects, so they must come from the buildLevelSpine
// call made for this same scene.
void buildLevelRunClock(Scene& scene, const LevelData& level, const RunTimeViews& views) {
    auto& clock = scene.createObject("LevelRunClock").addComponent<LevelRunClock>();
    clock.levelFingerprint = level.fingerprint;
    clock.wonTimeText = views.wonTime;
    clock.wonBestText = views.wonBest;
    clock.newBestObject = views.newBest;
    clock.hudTimerText = views.hudTimer;
}
