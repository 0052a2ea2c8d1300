/*
 * Builds the manager object for the shop dialogs and hangs the skins, add-on, gems and
 * gems-unlocked panels and the gem counter under it. Each builder creates its widgets, fills in
 * the fields of the components that run them, attaches a pair of fades and stores a pointer in the
 * manager. Clicks call the manager directly, and the ends of the panels' fades return to it
 * through an event relay on each panel. The four panels start inactive, while the root and the
 * counter stay active.
 */
#include "content/screens/OtherDialogsScreen.h"

#include <array>
#include <memory>
#include <string>

#include "content/prefabs/PlayerAnimation.h"
#include "content/screens/UiBuild.h"
#include "menus/AddOnOption.h"
#include "menus/AddOnPanel.h"
#include "menus/GemsIndicator.h"
#include "menus/GemsUnlockedPanel.h"
#include "menus/OtherDialogsManager.h"
#include "menus/SkinOption.h"
#include "platform/Audio.h"
#include "platform/EventRelay.h"
#include "platform/UI.h"

namespace {

using leap::AnimationClip;
using leap::AnimatorController;
using leap::GameObject;
using leap::Scene;
using leap::Vec2;
using uibuild::BaseAlpha;
using uibuild::centred;
using uibuild::fadeOf;
using uibuild::kGold;
using uibuild::label;
using uibuild::picture;
using uibuild::textButton;
using uibuild::timedClip;

constexpr float kFade = 0.3f;
// The gaps set the stacking: the counter (65) stays visible over the skins and add-on panels (60),
// the gems panel (70) covers it, and the gems-unlocked panel (75) lies over them all.
constexpr int kPanelOrder = 60;
constexpr int kIndicatorOrder = 65;
constexpr int kGemsPanelOrder = 70;
constexpr int kGemsUnlockedOrder = 75;

// The fades of one dialog: "<prefix>FadeIn" reports `inDone` at its end, "<prefix>FadeOut"
// reports the `outDone` events at its end.
std::shared_ptr<AnimatorController> dialogFades(const std::string& prefix, const char* inDone,
                                                std::vector<const char*> outDone) {
    // Both fades share one map, so a fade-out that starts from a half-faded panel still scales the
    // true alphas. A veil of 0.55 goes 0, 0.275, 0.55 on the way in and back along the same
    // values.
    auto base = std::make_shared<BaseAlpha>();
    auto c = std::make_shared<AnimatorController>();
    AnimationClip in = timedClip(kFade);
    in.tracks.push_back(fadeOf(base, nullptr, 0.0f, 1.0f, kFade));
    // Null means that nobody is told of the end of the fade-in.
    if (inDone) in.events.push_back({kFade, inDone});
    AnimationClip out = timedClip(kFade);
    out.tracks.push_back(fadeOf(base, nullptr, 1.0f, 0.0f, kFade));
    // All the end events carry the same time, so their order in the list is the order in which
    // they are added; the gems-unlocked panel depends on it.
    for (const char* e : outDone) out.events.push_back({kFade, e});
    c->addState(prefix + "FadeIn", std::move(in));
    c->addState(prefix + "Shown", timedClip(1.0f, true));
    c->addState(prefix + "FadeOut", std::move(out));
    // Without tracks, this state leaves the widgets at alpha 0 and does not deactivate the object.
    // That is left to whatever answers the fade-out's event.
    c->addState(prefix + "Hidden", timedClip(1.0f, true));
    c->addTransition(prefix + "FadeIn", prefix + "Shown", {}, true);
    c->addTransition(prefix + "FadeOut", prefix + "Hidden", {}, true);
    return c;
}

// The text size of 36 gives a label of 56 by 44 inside the 72 by 64 button, by textButton's
// margins.
leap::Button& closeButton(Scene& scene, std::string name, GameObject& box, Vec2 at, std::function<void()> f) {
    return textButton(scene, std::move(name), box, at, {72, 64}, "X", std::move(f), 36);
}

// References to parts the scene holds, meant to be unpacked on the spot. The callers unpack by
// position, so the order of the fields matters.
struct Card {
    GameObject& object;
    leap::Image& image;
    leap::Button& button;
};

// An option's card: a framed button with its own click.
Card optionCard(Scene& scene, std::string name, GameObject& box, Vec2 at, Vec2 size) {
    GameObject& card = centred(scene, std::move(name), &box, at, size);
    auto& image = card.addComponent<leap::Image>();
    image.sprite = "ui_card:plain";
    image.color = uibuild::kWhite;
    auto& button = card.addComponent<leap::Button>();
    // Half the padding of textButton, as neighbouring cards stand only 30 apart across: 330 less
    // 300 for skins, 300 less 270 for add-ons.
    button.hitPadding = 8.0f;
    auto& click = card.addComponent<leap::AudioPlayer>();
    click.clip = "buttonClicked";
    click.setVolume(0.32f);
    return {card, image, button};
}

// A dialog's fades on its panel, their ends reported to the controller through a relay, and
// the panel closed until a fade-in opens it.
struct Ends {
    // Both names are required here. dialogFades accepts a null inDone, but finishDialog also hands
    // the name to the relay without a check.
    const char* inDone;
    std::function<void()> onIn;
    const char* outDone;
    std::function<void()> onOut;
};
void finishDialog(GameObject& panel, const std::string& prefix, Ends ends) {
    // The animator sits on the panel itself because dialogFades passes no target, and the fade
    // then works on the animated object and all its children.
    panel.addComponent<leap::Animator>(dialogFades(prefix, ends.inDone, {ends.outDone}));
    auto& relay = panel.addComponent<leap::EventRelay>();
    // The names exposed must be the very ones put into the clips, so both are taken from the same
    // struct.
    relay.expose(ends.inDone, std::move(ends.onIn));
    relay.expose(ends.outDone, std::move(ends.onOut));
    panel.setActive(false);
}

// The gem symbol and a price on an option.
void priceRow(Scene& scene, GameObject& card, Vec2 at, leap::Image*& gem, leap::Text*& price) {
    // Both pointers are out-parameters, so the callers pass the option's own fields to be filled.
    // With x at 0, the gem is centred at -34 and the left-aligned price box runs from -22 to 58.
    gem = &picture(scene, "GemImage", card, {at.x - 34, at.y}, {36, 30}, "ui_gem_icon");
    price = &label(scene, "PriceText", card, {at.x + 18, at.y}, {80, 34}, "0", 30, leap::Color{1, 1, 1, 1},
                   leap::Text::Align::Left);
}

void buildSkinsPanel(Scene& scene, GameObject& root, OtherDialogsManager& odm, std::function<void()> gems) {
    GameObject& panel = uibuild::screenCanvas(scene, "SkinsPanel", kPanelOrder, uibuild::kDim, true);
    panel.setParent(&root, false);
    GameObject& box = centred(scene, "Panel", &panel, {0, -10}, {1040, 600});
    box.addComponent<leap::Image>().sprite = "ui_panel";
    label(scene, "Title", box, {0, 250}, {600, 60}, "SKINS", 52, kGold);
    // Indexed by skin number, like kSkinPrices and the sheets of playerSheet, so a new skin must
    // take the same place in all three.
    static const std::array<const char*, 6> names{"DEFAULT", "PYJAMAS",   "PIRATE",
                                                  "BEAR",    "GENTLEMAN", "NINJA"};
    for (int i = 0; i < 6; ++i) {
        // Three columns 330 apart in two rows. Skin 4 falls in column 1 of the lower row: x is
        // -330 + 330 = 0 and y is -140.
        const Vec2 at{-330.0f + 330.0f * static_cast<float>(i % 3), i < 3 ? 95.0f : -140.0f};
        auto [card, image, button] = optionCard(scene, "SkinOption" + std::to_string(i), box, at, {300, 220});
        GameObject& rays = picture(scene, "Radiation", card, {0, -14}, {140, 140}, "ui_glow").gameObject();
        // The character wearing the skin, in its resting pose, feet on the name.
        picture(scene, "Skin", card, {0, 34}, {96, 192}, playerSheet(i, false) + ":rest");
        label(scene, "Name", card, {0, -84}, {280, 30}, names[static_cast<std::size_t>(i)], 26);
        auto& option = card.addComponent<SkinOption>();
        option.skinNo = i;
        option.skinPrice = kSkinPrices[i];
        // The same sprite the card is built with, so a card looks unlocked and unselected until
        // its option changes the image.
        option.unlocked = "ui_card:plain";
        option.selected = "ui_card:selected";
        option.radiation = &rays;
        option.buttonImage = &image;
        option.lockedImage = &picture(scene, "LockedImage", card, {100, 62}, {48, 48}, "ui_lock");
        priceRow(scene, card, {-90, 70}, option.gemImage, option.priceText);
        // The click keeps the component's address. Option and button sit on the same card, so
        // neither should be removed alone.
        SkinOption* self = &option;
        button.onClick.push_back([self] { self->ButtonPressed(); });
    }
    OtherDialogsManager* d = &odm;
    closeButton(scene, "SkinsCloseButton", box, {470, 255}, [d] { d->SkinsPanelFadeOut(); });
    textButton(scene, "SkinsGemsButton", box, {-390, 255}, {200, 64}, "+ GEMS", std::move(gems));
    // The prefix yields the states OtherDialogs_SkinsPanelFadeIn, Shown, FadeOut and Hidden; code
    // that plays them must use these exact names.
    finishDialog(panel, "OtherDialogs_SkinsPanel",
                 {"SkinsPanelFadeInCompleted", [d] { d->SkinsPanelFadeInCompleted(); },
                  "SkinsPanelFadeOutCompleted", [d] { d->SkinsPanelFadeOutCompleted(); }});
    odm.skinsPanel = &panel;
}

void buildAddOnPanel(Scene& scene, GameObject& root, OtherDialogsManager& odm, bool inMenu,
                     std::function<void()> gems) {
    GameObject& panel = uibuild::screenCanvas(scene, "AddOnPanel", kPanelOrder, uibuild::kDim, true);
    panel.setParent(&root, false);
    panel.addComponent<AddOnPanel>();
    GameObject& box = centred(scene, "Panel", &panel, {0, -10}, {960, 460});
    box.addComponent<leap::Image>().sprite = "ui_panel";
    label(scene, "Title", box, {0, 180}, {600, 60}, "ADD-ONS", 52, kGold);
    // The option's number is stored apart from its place in the array, because the numbers run
    // from 2 to 4 while the prices are indexed from 0.
    struct Kind {
        int no;
        const char* name;
        const char* icon;
        Vec2 iconSize;
    };
    static const std::array<Kind, 3> kinds{Kind{2, "GROW", "item_growth_food", {96, 96}},
                                           Kind{3, "INVINCIBLE", "item_star_food:0", {96, 96}},
                                           Kind{4, "STOP CLOCK", "ui_clock_icon", {96, 96}}};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const Kind& k = kinds[i];
        // The centres fall at -300, 0 and 300, so the 270-wide cards span -435 to 435 within the
        // box's -480 to 480. A fourth kind would not fit without new spacing.
        const Vec2 at{-300.0f + 300.0f * static_cast<float>(i), -30.0f};
        auto [card, image, button] =
            optionCard(scene, "AddOnOption" + std::to_string(k.no), box, at, {270, 260});
        picture(scene, "Icon", card, {0, 40}, k.iconSize, k.icon);
        label(scene, "Name", card, {0, -40}, {250, 30}, k.name, 26);
        auto& option = card.addComponent<AddOnOption>();
        option.buttonNo = k.no;
        // Priced by position, not by number: INVINCIBLE has number 3 but index 1, so it costs 8.
        // The order of kinds must follow that of kAddOnPrices.
        option.buttonPrice = kAddOnPrices[i];
        option.normalSprite = "ui_card:plain";
        option.enabledSprite = "ui_card:enabled";
        option.buttonImage = &image;
        option.inMenu = inMenu;
        priceRow(scene, card, {0, -90}, option.gemImage, option.priceText);
        AddOnOption* self = &option;
        button.onClick.push_back([self] { self->ButtonPressed(); });
    }
    OtherDialogsManager* d = &odm;
    closeButton(scene, "AddOnCloseButton", box, {430, 185}, [d] { d->AddOnPanelFadeOut(); });
    textButton(scene, "AddOnGemsButton", box, {-360, 185}, {200, 64}, "+ GEMS", std::move(gems));
    finishDialog(panel, "OtherDialogs_AddOnPanel",
                 {"AddOnPanelFadeinCompleted", [d] { d->AddOnPanelFadeinCompleted(); },
                  "AddOnPanelFadeOutCompleted", [d] { d->AddOnPanelFadeOutCompleted(); }});
    odm.addOnPanel = &panel;
}

void buildGemsPanel(Scene& scene, GameObject& root, OtherDialogsManager& odm) {
    GameObject& panel = uibuild::screenCanvas(scene, "GemsPanel", kGemsPanelOrder, uibuild::kDim, true);
    panel.setParent(&root, false);
    GameObject& box = centred(scene, "Panel", &panel, {0, 0}, {680, 400});
    box.addComponent<leap::Image>().sprite = "ui_panel";
    label(scene, "Title", box, {0, 140}, {560, 60}, "MORE GEMS", 52, kGold);
    picture(scene, "GemPile", box, {0, 40}, {192, 96}, "ui_gem_pile:3");
    // The 5 is plain text, tied to no constant here, so it has to be edited by hand if the reward
    // changes.
    label(scene, "Offer", box, {0, -50}, {620, 40}, "WATCH A VIDEO FOR 5 GEMS", 30);
    OtherDialogsManager* d = &odm;
    textButton(scene, "GemsVideoButton", box, {0, -130}, {340, 72}, "WATCH", [d] { d->ViewAdPressed(); });
    closeButton(scene, "GemsCloseButton", box, {290, 150}, [d] { d->GemsPanelFadeOut(); });
    finishDialog(panel, "OtherDialogs_GemsPanel",
                 {"GemsPanelFadeInCompleted", [d] { d->GemsPanelFadeInCompleted(); },
                  "GemsPanelFadeOutCompleted", [d] { d->GemsPanelFadeOutCompleted(); }});
    odm.gemsPanel = &panel;
}

void buildGemsIndicator(Scene& scene, GameObject& root, OtherDialogsManager& odm) {
    GameObject& counter =
        uibuild::widget(scene, "GemsIndicator", &root, {1.0f, 1.0f}, {1.0f, 1.0f}, {-24, -20}, {230, 70});
    // The counter carries its own canvas because it needs a sorting order apart from the panels;
    // it is not modal and has no veil.
    counter.addComponent<leap::Canvas>().sortingOrder = kIndicatorOrder;
    counter.addComponent<leap::Image>().sprite = "ui_panel";
    picture(scene, "GemIcon", counter, {-70, 0}, {48, 40}, "ui_gem_icon");
    auto& text = label(scene, "GemsText", counter, {30, 0}, {140, 44}, "0000", 40, uibuild::kWhite,
                       leap::Text::Align::Left);
    // This second animator sits on the text's object and changes only the font size, while the
    // counter's own animator changes alpha. The figure can therefore shrink while the counter
    // fades.
    auto& shrink = text.gameObject().addComponent<leap::Animator>(uibuild::textShrinkController());
    // Nothing is reported after the fade-in, and no relay is added, so this code does not forward
    // FadeOutComplete to the manager.
    counter.addComponent<leap::Animator>(
        dialogFades("OtherDialogs_GemsIndicator", nullptr, {"FadeOutComplete"}));
    auto& indicator = counter.addComponent<GemsIndicator>();
    indicator.gemsText = &text;
    indicator.anim = &shrink;
    // The manager gets both the component, to work the figure, and the object that carries the
    // fades.
    odm.gemsIndicator = &indicator;
    odm.gemsIndicatorObject = &counter;
}

void buildGemsUnlocked(Scene& scene, GameObject& root, OtherDialogsManager& odm) {
    GameObject& panel =
        uibuild::screenCanvas(scene, "GemsUnlockedPanel", kGemsUnlockedOrder, uibuild::kDim, true);
    panel.setParent(&root, false);
    GameObject& box = centred(scene, "Panel", &panel, {0, 0}, {620, 420});
    box.addComponent<leap::Image>().sprite = "ui_panel";
    label(scene, "Title", box, {0, 150}, {580, 60}, "GEMS UNLOCKED!", 48, kGold);
    auto& pile = picture(scene, "GemsImage", box, {0, 40}, {256, 128}, "ui_gem_pile:1");
    auto& count = label(scene, "GemsText", box, {0, -60}, {400, 56}, "0", 52);
    // The panel component needs the figure, the picture and all six pile sprites. The "0" and the
    // first pile above are only starting values.
    auto& unlocked = panel.addComponent<GemsUnlockedPanel>();
    unlocked.gemsText = &count;
    unlocked.gemsImage = &pile;
    unlocked.gems1 = "ui_gem_pile:1";
    unlocked.gems2 = "ui_gem_pile:2";
    unlocked.gems3 = "ui_gem_pile:3";
    unlocked.gems4 = "ui_gem_pile:4";
    unlocked.gems5 = "ui_gem_pile:5";
    unlocked.gems6 = "ui_gem_pile:6";
    OtherDialogsManager* d = &odm;
    GemsUnlockedPanel* p = &unlocked;
    // One click does two things in a fixed order: the panel handles its own closing first, then
    // the manager is asked for the fade-out.
    textButton(scene, "GemsUnlockedCloseButton", box, {0, -150}, {260, 72}, "GREAT!", [d, p] {
        p->CloseButtonPressed();
        d->YouGotGemsFadeOut();
    });
    // The controller hears of the end before the panel switches itself off.
    panel.addComponent<leap::Animator>(dialogFades("OtherDialogs_GemsUnlocked", nullptr,
                                                   {"YouGotGemsFadeOutCompleted", "DeactivateObject"}));
    auto& relay = panel.addComponent<leap::EventRelay>();
    // finishDialog is not used here, as it takes one event for each end and this fade-out has two.
    // Only the manager's event is exposed; DeactivateObject is not routed through the relay.
    relay.expose("YouGotGemsFadeOutCompleted", [d] { d->YouGotGemsFadeOutCompleted(); });
    panel.setActive(false);
    // Unlike the skins, add-on and gems panels, this one is stored as its component rather than
    // its object.
    odm.gemsUnlockedPanel = &unlocked;
}

}  // namespace

GameObject& buildOtherDialogs(Scene& scene, bool inMenu) {
    GameObject& root = scene.createObject("OtherDialogsManager");
    auto& click = root.addComponent<leap::AudioPlayer>();
    click.clip = "buttonClicked";
    click.setVolume(0.32f);
    // The manager must exist before the dialogs, since each builder stores pointers in it and
    // binds clicks to its address. It lives on the root, which stays active, so it remains while
    // every dialog is closed.
    auto& odm = root.addComponent<OtherDialogsManager>();
    OtherDialogsManager* d = &odm;
    // Passed by copy, so the skins and add-on panels each own a callback that opens the same gems
    // dialog.
    auto gems = [d] { d->GemsButtonClicked(); };
    buildSkinsPanel(scene, root, odm, gems);
    buildAddOnPanel(scene, root, odm, inMenu, gems);
    // The builders from here on do not use one another's results; sorting orders, not the order of
    // these calls, decide which canvas lies on top.
    buildGemsIndicator(scene, root, odm);
    buildGemsPanel(scene, root, odm);
    buildGemsUnlocked(scene, root, odm);
    return root;
}
