/*
 * Builds the main menu scene: camera, scenery, buttons, exit dialog and the one animator that runs
 * both the menu's fades and the dialog's. Buttons call the MainMenuManager through a captured
 * pointer, and named events at the end of clips report when a fade is done or the next scene is
 * due. The order of building matters: the dialog must exist before the animator, whose clips
 * capture it, and the splash comes last because it is given the finished buttons and the animator.
 */
#include "content/screens/MainMenuScreen.h"

#include <memory>
#include <string>

#include "content/prefabs/ManagerPrefab.h"
#include "content/prefabs/ServicePrefabs.h"
#include "content/screens/RatePopup.h"
#include "content/screens/UiBuild.h"
#include "menus/MainMenuManager.h"
#include "menus/RateGameCallColtrol.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/UI.h"
#include "services/splPageControl.h"

namespace {

using leap::AnimationClip;
using leap::AnimatorController;
using leap::GameObject;
using leap::Scene;
using uibuild::BaseAlpha;
using uibuild::centred;
using uibuild::fadeOf;
using uibuild::label;
using uibuild::picture;
using uibuild::textButton;
using uibuild::timedClip;

// Each sets a clip's length, its last key and its closing event together; the dialog uses one
// length for both directions.
constexpr float kOpening = 0.8f;
constexpr float kFadeOut = 0.5f;
constexpr float kDialogFade = 0.3f;

// The opening, the fade to the level selection and the exit dialog's fades, each reporting
// its end to the menu.
std::shared_ptr<AnimatorController> menuAnimations(GameObject* dialog) {
    // Two records, because the fades have different roots: a null target means the animated menu
    // itself, while the dialog's fades name the dialog.
    auto menuBase = std::make_shared<BaseAlpha>();
    auto dialogBase = std::make_shared<BaseAlpha>();
    auto c = std::make_shared<AnimatorController>();
    AnimationClip opening = timedClip(kOpening);
    opening.tracks.push_back(fadeOf(menuBase, nullptr, 0.0f, 1.0f, kOpening));
    // Ignores the time and simply keeps the dialog switched off on each frame of the opening,
    // whatever state it was built in.
    opening.tracks.push_back([dialog](GameObject&, float) { dialog->setActive(false); });
    opening.events.push_back({kOpening, "PlayMenuTheme"});
    c->addState("MainMenu_Opening", std::move(opening));
    AnimationClip shown = timedClip(1.0f, true);
    // This is also what removes the dialog after its fade out: that clip only brings the alpha to
    // zero, then moves on to this state, which switches the object off.
    shown.tracks.push_back([dialog](GameObject&, float) { dialog->setActive(false); });
    c->addState("MainMenu_Shown", std::move(shown));
    AnimationClip fadeOut = timedClip(kFadeOut);
    fadeOut.tracks.push_back(fadeOf(menuBase, nullptr, 1.0f, 0.0f, kFadeOut));
    // No transition leaves this state; the event is what carries the game on to the level
    // selection.
    fadeOut.events.push_back({kFadeOut, "LoadLevelSelectionScene"});
    c->addState("MainMenu_FadeOut", std::move(fadeOut));
    AnimationClip dialogIn = timedClip(kDialogFade);
    // Listed before the fade, so the dialog is active by the time its alpha is written.
    dialogIn.tracks.push_back([dialog](GameObject&, float) { dialog->setActive(true); });
    dialogIn.tracks.push_back(fadeOf(dialogBase, dialog, 0.0f, 1.0f, kDialogFade));
    dialogIn.events.push_back({kDialogFade, "FinishedFadeInExitDialog"});
    c->addState("MainMenu_ExitDialogFadeIn", std::move(dialogIn));
    c->addState("MainMenu_ExitDialogShown", timedClip(1.0f, true));
    AnimationClip dialogOut = timedClip(kDialogFade);
    dialogOut.tracks.push_back(fadeOf(dialogBase, dialog, 1.0f, 0.0f, kDialogFade));
    dialogOut.events.push_back({kDialogFade, "FinishedFadeOutExitDialog"});
    c->addState("MainMenu_ExitDialogFadeOut", std::move(dialogOut));
    // The three transitions only follow the end of a clip. The menu's fade out and both dialog
    // fades have none leading to them, so they have to be played by state name; renaming a state
    // means changing its caller too.
    c->addTransition("MainMenu_Opening", "MainMenu_Shown", {}, true);
    c->addTransition("MainMenu_ExitDialogFadeIn", "MainMenu_ExitDialogShown", {}, true);
    c->addTransition("MainMenu_ExitDialogFadeOut", "MainMenu_Shown", {}, true);
    return c;
}

// A strip of ground and distant hills along the bottom, the hero standing on it.
void buildScenery(Scene& scene, GameObject& menu) {
    // Five pictures 256 wide fill 1280, the width of the ground strip. They start at 64, so the
    // ground, 96 high and created later, hides their lowest 32.
    for (int i = 0; i < 5; ++i) {
        GameObject& hills = uibuild::widget(scene, "Hills", &menu, {0.0f, 0.0f}, {0.0f, 0.0f},
                                            {256.0f * static_cast<float>(i), 64}, {256, 256});
        hills.addComponent<leap::Image>().sprite = "bg_green_overworld_far";
    }
    GameObject& ground =
        uibuild::widget(scene, "Ground", &menu, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 0}, {1280, 96});
    // Twenty columns of 64 make 1280. The upper row spans 32 to 96 and the lower one -32 to 32,
    // half of it below the screen's edge.
    for (int i = 0; i < 20; ++i) {
        GameObject& tile = uibuild::widget(scene, "GroundTile", &ground, {0.0f, 0.0f}, {0.0f, 0.0f},
                                           {64.0f * static_cast<float>(i), 32}, {64, 64});
        tile.addComponent<leap::Image>().sprite = "tiles_green_overworld_ground:14";
        GameObject& under = uibuild::widget(scene, "GroundTile", &ground, {0.0f, 0.0f}, {0.0f, 0.0f},
                                            {64.0f * static_cast<float>(i), -32}, {64, 64});
        under.addComponent<leap::Image>().sprite = "tiles_green_overworld_ground:15";
    }
    // The pivot is at the feet, so a y of 96 stands the hero exactly on top of the upper tiles.
    GameObject& hero =
        uibuild::widget(scene, "Hero", &menu, {0.5f, 0.0f}, {0.5f, 0.0f}, {-420, 96}, {64, 128});
    hero.addComponent<leap::Image>().sprite = "player_default_small:rest";
    picture(scene, "Coin", menu, {-330, -190}, {48, 48}, "item_coin");
}

}  // namespace

void buildMainMenuScene(Scene& scene) {
    buildGameManagers(scene);
    auto& cameraObject = scene.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.addComponent<leap::Camera>().background = {0.42f, 0.64f, 0.98f, 1.0f};

    GameObject& menu = uibuild::screenCanvas(scene, "MainMenu", 10, {0, 0, 0, 0});
    // Built before the title and the buttons so that it lies behind them.
    buildScenery(scene, menu);
    label(scene, "Title", menu, {0, 220}, {1000, 140}, "LEAPLING", 128, uibuild::kGold);
    label(scene, "Tagline", menu, {0, 130}, {1000, 40}, "RUN, JUMP AND LEAP THROUGH SIXTY LEVELS", 30);

    auto& manager = menu.addComponent<MainMenuManager>();
    MainMenuManager* m = &manager;
    auto& play = textButton(
        scene, "PlayButton", menu, {0, 20}, {360, 104}, "PLAY", [m] { m->PlayButtonPressed(); }, 56);
    // Gives the keyboard and gamepad a button to start from.
    scene.engine().ui().setFocus(&play);
    auto& sound =
        textButton(scene, "SoundButton", menu, {-200, -110}, {360, 72}, "SOUND", [m] { m->TurnSound(); });
    // Moves the text right to leave room for the speaker in the button's sprite. It relies on
    // textButton naming its text child "Label"; renaming that child would break this line.
    sound.gameObject().findChild("Label")->getComponent<leap::UIRect>()->position.x = 24;
    auto& rate =
        textButton(scene, "RateButton", menu, {200, -110}, {360, 72}, "RATE US", [m] { m->OpenRate(); });
    // Read once and copied into the callback, so a changed setting takes effect the next time the
    // menu is built.
    const std::string website = scene.engine().services().settings.get(kWebsiteSetting, kDefaultWebsite);
    auto& site = textButton(scene, "WebsiteButton", menu, {0, -200}, {360, 64}, "WEBSITE",
                            [m, website] { m->OpenLink(website); });
    label(scene, "ExitHint", menu, {480, -320}, {300, 30}, "ESC: EXIT", 24);
    manager.soundButton = &sound;
    manager.soundOnSprite = "ui_sound_button:on";
    manager.soundOffSprite = "ui_sound_button:off";

    GameObject& dialog = uibuild::screenCanvas(scene, "ExitDialog", 50, uibuild::kDim, true);
    // The dialog keeps its own order of 50 above the menu's 10, but as a child it goes when the
    // menu goes.
    dialog.setParent(&menu, false);
    GameObject& box = centred(scene, "Panel", &dialog, {0, 0}, {640, 340});
    box.addComponent<leap::Image>().sprite = "ui_panel";
    label(scene, "Question", box, {0, 90}, {600, 60}, "LEAVE THE GAME?", 48, uibuild::kGold);
    textButton(scene, "ExitYesButton", box, {-140, -60}, {240, 80}, "YES", [m] { m->YesPressed(); });
    // NO starts the fade out and does not hide the dialog at once; the shown state does that
    // afterwards.
    manager.exitNoButton = &textButton(scene, "ExitNoButton", box, {140, -60}, {240, 80}, "NO",
                                       [m] { m->ToFadeOutExitDialog(); });
    auto& animator = menu.addComponent<leap::Animator>(menuAnimations(&dialog));

    // The rating prompt's spawner, kept for the run; nothing in the game calls it yet.
    GameObject& spawner = scene.createObject("RateGameCallColtrol");
    auto& call = spawner.addComponent<RateGameCallColtrol>();
    call.hc = ratePopupTemplate(false);
    call.vc = ratePopupTemplate(true);

    // The splash covers the first opening in a run: the buttons hidden, the opening held.
    splPageControl& splash = addMenuServices(scene);
    // The list names the menu's own buttons and leaves out the exit dialog's. A button added to
    // the menu has to be added here too, or the splash will not know of it.
    splash._bt = {&play.gameObject(), &sound.gameObject(), &rate.gameObject(), &site.gameObject()};
    splash._animMain = &animator;
}
