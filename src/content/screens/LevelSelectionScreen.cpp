/*
 * Builds the level selection scene: three world pages of twenty levels side by side, two arrows to
 * turn them, the buttons around them and a hidden rating question. The pages sit in one container,
 * and turning a page slides that container while the arrows stay put. Presses go to the
 * LevelSelectionManager on the root. The animator on the same root holds a still state for each
 * page, a slide for each turn between neighbours and two fades that end in a load event. Nothing
 * here starts the slides or fades; they are entered by state name.
 */
#include "content/screens/LevelSelectionScreen.h"

#include <array>
#include <memory>
#include <string>

#include "content/prefabs/ManagerPrefab.h"
#include "content/prefabs/ServicePrefabs.h"
#include "content/screens/OtherDialogsScreen.h"
#include "content/screens/UiBuild.h"
#include "menus/LevelSelectionManager.h"
#include "menus/Level_Button.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/UI.h"

namespace {

using leap::AnimationClip;
using leap::AnimatorController;
using leap::GameObject;
using leap::Scene;
using leap::Vec2;
using uibuild::centred;
using uibuild::fadeOf;
using uibuild::label;
using uibuild::textButton;
using uibuild::timedClip;

// Both the spacing of the pages and the distance of one slide, so the two can't drift apart.
constexpr float kPageWidth = 1280.0f;
constexpr float kSlide = 0.45f;
constexpr float kLeave = 0.4f;

struct World {
    const char* page;
    const char* title;
    const char* tile;
    leap::Color tint;
};
// The order matters: the index is the page's place in the row and also picks its levels, 1 to 20,
// 21 to 40 and 41 to 60. The animator's list of views has to follow the same order.
const std::array<World, 3> kWorlds{
    World{"GreenWorldPage", "GREEN WORLD", "ui_level_button:green", {0.20f, 0.45f, 0.22f, 0.55f}},
    World{"IceWorldPage", "ICE WORLD", "ui_level_button:ice", {0.55f, 0.75f, 0.95f, 0.55f}},
    World{"DesertPage", "DESERT", "ui_level_button:desert", {0.85f, 0.62f, 0.30f, 0.55f}}};

void buildLevelButton(Scene& scene, GameObject& page, int level) {
    // Levels count from 1, slots from 0, five to a row. Level 28 gives slot 7, which is column 2
    // of row 1, at (0, 25); its world is 27 / 20 = 1, the ice tiles.
    const int slot = (level - 1) % 20;
    const Vec2 at{-340.0f + 170.0f * static_cast<float>(slot % 5),
                  150.0f - 125.0f * static_cast<float>(slot / 5)};
    GameObject& o = centred(scene, "LevelButton" + std::to_string(level), &page, at, {112, 112});
    auto& image = o.addComponent<leap::Image>();
    image.sprite = kWorlds[static_cast<std::size_t>((level - 1) / 20)].tile;
    image.color = uibuild::kWhite;
    auto& button = o.addComponent<leap::Button>();
    button.hitPadding = 8.0f;
    label(scene, "Number", o, {0, 18}, {100, 44}, std::to_string(level), 44);
    uibuild::picture(scene, "Star", o, {0, -30}, {84, 24}, "ui_stars_row:0");
    auto& b = o.addComponent<Level_Button>();
    // The number and the pictures for each star count and for the locked look are handed over
    // here; the tile and empty star row set above are just what the button starts with.
    b.level_no = level;
    b.star_0 = "ui_stars_row:0";
    b.star_1 = "ui_stars_row:1";
    b.star_2 = "ui_stars_row:2";
    b.star_3 = "ui_stars_row:3";
    b.locked = "ui_level_button:locked";
    b.locked_snow = "ui_level_button:locked_snow";
    Level_Button* self = &b;
    button.onClick.push_back([self] { self->ButtonPressed(); });
}

// An arrow shown or hidden; one hidden with the focus on it hands the focus to the other arrow.
void showArrow(GameObject* arrow, bool shown, GameObject* other) {
    // The page tracks call this on every step, so an arrow already in the right state must be left
    // alone, or the focus would be handled again and again.
    if (arrow->activeSelf() == shown) return;
    leap::UISystem& ui = arrow->engine().ui();
    // Read before the arrow is switched off, while the focus is still sure to be on it.
    const bool hadFocus = ui.focused() == arrow->getComponent<leap::Button>();
    arrow->setActive(shown);
    if (hadFocus && !shown && other->activeSelf()) ui.setFocus(other->getComponent<leap::Button>());
}

// Page p shown: the pages slid so, and only the arrows that lead somewhere. While the pages
// slide an arrow that leads somewhere from either page stays, so the one pressed keeps the
// focus and a second press turns the next page.
leap::AnimationTrack showPage(GameObject* pages, GameObject* previous, GameObject* next, float from, float to,
                              float duration) {
    return [=](GameObject&, float t) {
        // A duration of 0 means a still page: it counts as settled at once and the division is
        // avoided.
        const float k = duration > 0.0f ? std::min(t / duration, 1.0f) : 1.0f;
        // Eased: quick away, gentle to rest.
        const float eased = 1.0f - (1.0f - k) * (1.0f - k);
        // Halfway in time k is 0.5 and eased is 0.75, so from green to ice the container is
        // already at -960 of its -1280.
        const float page = from + (to - from) * eased;
        pages->getComponent<leap::UIRect>()->position.x = -page * kPageWidth;
        const bool settled = k >= 1.0f;
        // Pages are whole numbers, so 0.5 and 1.5 divide the first page from the second and the
        // second from the third. Going from ice to green, the left arrow stays until the slide
        // settles, then hides and passes the focus to the right one, which was showing all along.
        showArrow(previous, to > 0.5f || (!settled && from > 0.5f), next);
        showArrow(next, to < 1.5f || (!settled && from < 1.5f), previous);
    };
}

std::shared_ptr<AnimatorController> pageAnimations(GameObject* root, GameObject* pages, GameObject* previous,
                                                   GameObject* next) {
    auto c = std::make_shared<AnimatorController>();
    const std::array<const char*, 3> views{LevelSelectionManager::kViewGreen, LevelSelectionManager::kViewIce,
                                           LevelSelectionManager::kViewDesert};
    // A still view for each page, with from and to alike. As it loops, it keeps putting the
    // container and the arrows where they belong.
    for (std::size_t p = 0; p < views.size(); ++p) {
        AnimationClip view = timedClip(1.0f, true);
        const float at = static_cast<float>(p);
        view.tracks.push_back(showPage(pages, previous, next, at, at, 0.0f));
        c->addState(views[p], std::move(view));
    }
    struct Turn {
        const char* name;
        int from, to;
    };
    // Only neighbours have a slide, so going from green to desert takes two turns. Each slide ends
    // in the still view of the page it reached.
    for (const Turn& t :
         {Turn{"LevelSelection_GreenToIce", 0, 1}, Turn{"LevelSelection_IceToGreen", 1, 0},
          Turn{"LevelSelection_IceToDesert", 1, 2}, Turn{"LevelSelection_DesertToIce", 2, 1}}) {
        AnimationClip slide = timedClip(kSlide);
        slide.tracks.push_back(
            showPage(pages, previous, next, static_cast<float>(t.from), static_cast<float>(t.to), kSlide));
        c->addState(t.name, std::move(slide));
        c->addTransition(t.name, views[static_cast<std::size_t>(t.to)], {}, true);
    }
    // Shared by both leaving clips, which fade the whole root. Their events come at the end of the
    // fade, so the load is called for only once the screen has gone.
    auto base = std::make_shared<uibuild::BaseAlpha>();
    AnimationClip back = timedClip(kLeave);
    back.tracks.push_back(fadeOf(base, root, 1.0f, 0.0f, kLeave));
    back.events.push_back({kLeave, "LoadMainMenu"});
    c->addState("LevelSelection_ToMainMenuPressed", std::move(back));
    AnimationClip load = timedClip(kLeave);
    load.tracks.push_back(fadeOf(base, root, 1.0f, 0.0f, kLeave));
    load.events.push_back({kLeave, "LoadLevel"});
    c->addState("LevelSelection_LoadLevelPressed", std::move(load));
    return c;
}

// The arrows bob towards the page they lead to.
std::shared_ptr<AnimatorController> arrowBob(float direction) {
    auto c = std::make_shared<AnimatorController>();
    AnimationClip bob = timedClip(1.0f, true);
    // The arrow's resting x, taken on the first step. The track overwrites the position, so
    // without this memory each step would add its offset to the last. The values are shared
    // pointers so that copies of the track see the same ones, and each arrow has its own pair
    // because each gets its own controller.
    auto base = std::make_shared<float>(0.0f);
    auto taken = std::make_shared<bool>(false);
    bob.tracks.push_back(
        leap::keyframes({{0.0f, 0.0f}, {0.5f, 10.0f}, {1.0f, 0.0f}}, [=](GameObject& o, float dx) {
            auto* r = o.getComponent<leap::UIRect>();
            if (!*taken) {
                *base = r->position.x;
                *taken = true;
            }
            // Over one second the right arrow goes from 580 to 590 and back, the left one from
            // -580 to -590.
            r->position.x = *base + direction * dx;
        }));
    c->addState("LevelSelection_ArrowBob", std::move(bob));
    return c;
}

GameObject& arrowButton(Scene& scene, std::string name, GameObject& root, float x, const char* sprite,
                        float direction, std::function<void()> f) {
    GameObject& o = centred(scene, std::move(name), &root, {x, -10}, {96, 96});
    o.addComponent<leap::Image>().sprite = sprite;
    auto& b = o.addComponent<leap::Button>();
    b.hitPadding = 16.0f;
    b.onClick.push_back(std::move(f));
    o.addComponent<leap::Animator>(arrowBob(direction));
    return o;
}

// Its canvas has order 80 against the selection's 10, so the question lies over the pages. It is
// built inactive, and the manager gets its address to bring it up.
void buildAskRatePanel(Scene& scene, LevelSelectionManager& lsm) {
    GameObject& panel = uibuild::screenCanvas(scene, "AskRatePanel", 80, uibuild::kDim, true);
    GameObject& box = centred(scene, "Panel", &panel, {0, 0}, {700, 340});
    box.addComponent<leap::Image>().sprite = "ui_panel";
    label(scene, "Question", box, {0, 90}, {660, 56}, "ENJOYING LEAPLING?", 44, uibuild::kGold);
    label(scene, "Ask", box, {0, 30}, {660, 36}, "RATE IT IN THE STORE", 30);
    LevelSelectionManager* m = &lsm;
    textButton(scene, "AskRateYesButton", box, {-150, -80}, {260, 80}, "YES", [m] { m->AskRateYes(); });
    textButton(scene, "AskRateNoButton", box, {150, -80}, {260, 80}, "LATER", [m] { m->AskRateNo(); });
    panel.setActive(false);
    lsm.askRatePanel = &panel;
}

}  // namespace

void buildLevelSelectionScene(Scene& scene) {
    buildGameManagers(scene);
    addAdManager(scene);
    auto& cameraObject = scene.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.addComponent<leap::Camera>().background = {0.16f, 0.20f, 0.36f, 1.0f};

    GameObject& root = uibuild::screenCanvas(scene, "LevelSelection", 10, {0, 0, 0, 0});
    // Made before the widgets because their callbacks capture its address; it must live as long as
    // they do.
    auto& lsm = root.addComponent<LevelSelectionManager>();
    LevelSelectionManager* m = &lsm;

    GameObject& pages =
        uibuild::widget(scene, "Pages", &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kPageWidth, 720});
    // The pages stand at 0, 1280 and 2560 inside the container, so moving the container to -1280
    // centres the ice page.
    for (std::size_t w = 0; w < kWorlds.size(); ++w) {
        GameObject& page = uibuild::widget(scene, kWorlds[w].page, &pages, {0.5f, 0.5f}, {0.5f, 0.5f},
                                           {kPageWidth * static_cast<float>(w), 0}, {kPageWidth, 720});
        GameObject& backdrop = centred(scene, "Backdrop", &page, {0, -10}, {980, 560});
        auto& tint = backdrop.addComponent<leap::Image>();
        tint.sprite = "ui_panel";
        tint.color = kWorlds[w].tint;
        label(scene, "WorldTitle", page, {0, 240}, {800, 60}, kWorlds[w].title, 52, uibuild::kGold);
        for (int i = 1; i <= 20; ++i) buildLevelButton(scene, page, static_cast<int>(w) * 20 + i);
    }

    // A child of the root and not of the container, like the buttons below, so it doesn't slide
    // away with the pages.
    GameObject& previous = arrowButton(scene, "PreviousPageButton", root, -580, "ui_arrow:left", -1.0f,
                                       [m] { m->PreviousPage(); });
    GameObject& next =
        arrowButton(scene, "NextPageButton", root, 580, "ui_arrow:right", 1.0f, [m] { m->NextPage(); });
    textButton(scene, "BackButton", root, {-520, 310}, {200, 64}, "BACK", [m] { m->ToMainMenUPressed(); });
    textButton(scene, "VideoButton", root, {-400, -320}, {300, 64}, "+5 GEMS", [m] { m->ViewAdPressed(); });
    textButton(scene, "SkinsButton", root, {400, -320}, {300, 64}, "SKINS", [m] { m->SkinButtonPressed(); });
    // Added last, since its tracks keep plain pointers to the container and both arrows.
    root.addComponent<leap::Animator>(pageAnimations(&root, &pages, &previous, &next));

    buildAskRatePanel(scene, lsm);
    buildOtherDialogs(scene, true);
}
