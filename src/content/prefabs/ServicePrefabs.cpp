/*
 * Creates the scene objects that carry the advertising, remote configuration and notification
 * services, builds the splash page and fills in the house ads' content. The splash page is one
 * stretched canvas with two full-screen children, a loading display and a pop-up, both built
 * hidden. Its controller sits on the canvas root and receives pointers to the two, while the
 * pop-up's button calls back into that controller.
 */
#include "content/prefabs/ServicePrefabs.h"

#include "content/screens/UiBuild.h"
#include "platform/Engine.h"
#include "platform/UI.h"
#include "services/AdManagernew.h"
#include "services/NotificationControl.h"
#include "services/RemoteConfigControl.h"
#include "services/splPageControl.h"

namespace {

using leap::GameObject;
using leap::Scene;
using leap::Vec2;
using uibuild::centred;

constexpr int kSplashOrder = 800;  // over the menu, under the ads
const leap::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const leap::Color kGold{1.0f, 0.85f, 0.25f, 1.0f};
const leap::Color kNight{0.07f, 0.09f, 0.18f, 1.0f};

// The colour's alpha decides what stays visible behind: the loading display is opaque, while the
// pop-up's 0.55 black only dims.
GameObject& fullScreen(Scene& scene, std::string name, GameObject* parent, leap::Color color) {
    GameObject& o = scene.createObject(std::move(name), parent);
    o.addComponent<leap::UIRect>().stretch = true;
    o.addComponent<leap::Image>().color = color;
    return o;
}

// The box is 8 units taller than the font size, so a 72 unit title gets a box 80 high.
void caption(Scene& scene, std::string name, GameObject& parent, Vec2 at, float width, std::string text,
             float size, leap::Color color = kWhite) {
    auto& t = centred(scene, std::move(name), &parent, at, {width, size + 8.0f}).addComponent<leap::Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.color = color;
}

// The label is a child of the button's object, so it moves and hides with it; at 280 wide it
// leaves 10 units free on either side of the 300 wide panel. The button is returned without an
// action, and the caller adds one to onClick.
leap::Button& panelButton(Scene& scene, std::string name, GameObject& parent, Vec2 at, std::string text) {
    GameObject& o = centred(scene, std::move(name), &parent, at, {300.0f, 76.0f});
    o.addComponent<leap::Image>().sprite = "ui_panel";
    auto& b = o.addComponent<leap::Button>();
    b.hitPadding = 12.0f;
    caption(scene, "Label", o, {0.0f, 0.0f}, 280.0f, std::move(text), 34.0f);
    return b;
}

}  // namespace

// The check comes before the object is created, so a run without ads is not left with an empty
// one.
void addAdManager(Scene& scene) {
    if (!scene.engine().services().ads) return;
    scene.createObject("AdManagernew").addComponent<AdManagernew>();
}

splPageControl& addMenuServices(Scene& scene) {
    addAdManager(scene);
    scene.createObject("RemoteConfigControl").addComponent<RemoteConfigControl>();
    scene.createObject("NotificationControl").addComponent<NotificationControl>();

    GameObject& root = scene.createObject("SplashPage");
    root.addComponent<leap::UIRect>().stretch = true;
    root.addComponent<leap::Canvas>().sortingOrder = kSplashOrder;

    GameObject& loading = fullScreen(scene, "Loading", &root, kNight);
    centred(scene, "Hero", &loading, {0.0f, 110.0f}, {128.0f, 128.0f}).addComponent<leap::Image>().sprite =
        "player_default_small";
    caption(scene, "Title", loading, {0.0f, -10.0f}, 900.0f, "LEAPLING", 72.0f, kGold);
    caption(scene, "Text", loading, {0.0f, -90.0f}, 900.0f, "LOADING...", 32.0f);
    // Hiding the parent hides the picture and captions under it as well, so they need no switching
    // of their own.
    loading.setActive(false);

    GameObject& popup = fullScreen(scene, "PopupNetwork", &root, {0.0f, 0.0f, 0.0f, 0.55f});
    GameObject& box = centred(scene, "Panel", &popup, {0.0f, 0.0f}, {620.0f, 340.0f});
    box.addComponent<leap::Image>().sprite = "ui_panel";
    caption(scene, "Title", box, {0.0f, 100.0f}, 580.0f, "READY TO LEAP?", 46.0f, kGold);
    caption(scene, "Text", box, {0.0f, 30.0f}, 580.0f, "SIXTY LEVELS ARE WAITING", 28.0f);
    // The controller is added before the button because the button's callback captures a pointer
    // to it. Both live under the same root.
    auto& splash = root.addComponent<splPageControl>();
    splPageControl* page = &splash;
    panelButton(scene, "SplashContinueButton", box, {0.0f, -80.0f}, "CONTINUE").onClick.push_back([page] {
        page->TaskOnClickPopUp();
    });
    popup.setActive(false);

    // These pointers are set only after the component has been added, so code that runs during
    // addComponent cannot rely on them.
    splash._loading = &loading;
    splash.popupNetwork = &popup;
    return splash;
}

// The reward text is display only and grants nothing, so a change to the gems paid has to be
// repeated here. Each card is a headline, a line of text and a sprite name.
leap::HouseAdLook houseAdLook() {
    leap::HouseAdLook look;
    look.panelSprite = "ui_panel";
    look.rewardText = "+5 GEMS EARNED!";
    look.cards = {
        {"THE ICE WORLD", "SLIDE THROUGH TWENTY FROZEN LEVELS", "enemy_walker_ice"},
        {"PIRATE LEAPLING", "A NEW SKIN IN THE SKINS SHOP", "player_pirate_small"},
        {"STAR POWER", "START A LEVEL INVINCIBLE WITH A BOOST", "item_star_food"},
        {"THE DESERT WORLD", "SUN, SAND AND TWENTY HOT LEVELS", "enemy_walker_desert"},
        {"NINJA LEAPLING", "QUIET FEET, SHARP JUMPS", "player_ninja_small"},
        {"GROW AT THE START", "BEGIN A LEVEL IN THE BIG FORM", "item_growth_food"},
    };
    return look;
}
