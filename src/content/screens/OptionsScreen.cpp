/*
 * Builds the options dialog and the touch layout editor from widgets, and ties their buttons to
 * methods of OptionsPanel and TouchLayoutEditor. The row helpers create value labels without text
 * and return pointers to them, which the panel component keeps so the values can be shown later.
 * Clicks run long after building, through lambdas holding plain pointers to the two components, so
 * those components must live as long as the buttons. The canvases are filled first and switched
 * off afterwards, and the dialog and the editor are linked to each other at the end.
 */
#include "content/screens/OptionsScreen.h"

#include <string>

#include "content/screens/ThumbLayout.h"
#include "content/screens/UiBuild.h"
#include "level/TouchControlsLayout.h"
#include "menus/OptionsPanel.h"
#include "menus/TouchLayoutEditor.h"
#include "platform/UI.h"

namespace {

using leap::GameObject;
using leap::Scene;
using leap::Vec2;
using uibuild::label;
using uibuild::textButton;

// The step from one row to the next. Row buttons are 52 high, so 14 units stay free between
// neighbours; a taller button needs a larger step.
constexpr float kRow = 66.0f;
constexpr float kFont = 26.0f;
constexpr float kLabelFont = 28.0f;

// Relies on textButton giving the button a child named "Label" that carries a Text. Neither
// look-up is checked, so renaming that child means changing this too.
leap::Text* labelOf(leap::Button& button) {
    return button.gameObject().findChild("Label")->getComponent<leap::Text>();
}

// A name on the left, a value button on the right; the button's label shows the value.
leap::Text* settingRow(Scene& scene, GameObject& box, std::string buttonName, std::string name, float y,
                       std::function<void()> onClick, leap::Button** button = nullptr) {
    // The name label has to be made first: it reads buttonName, which the button below moves away.
    label(scene, buttonName + "Name", box, {-420, y}, {260, 40}, std::move(name), kLabelFont, uibuild::kWhite,
          leap::Text::Align::Left);
    // The button starts without text. The caller gets its label back and decides what it shows.
    auto& b = textButton(scene, std::move(buttonName), box, {-150, y}, {220, 52}, "", std::move(onClick), kFont);
    if (button) *button = &b;
    return labelOf(b);
}

// A volume: [-] value [+].
leap::Text* volumeRow(Scene& scene, GameObject& box, const std::string& prefix, std::string name, float y,
                      OptionsPanel* p, void (OptionsPanel::*change)(int), leap::Button** first) {
    label(scene, prefix + "Name", box, {-420, y}, {260, 40}, std::move(name), kLabelFont, uibuild::kWhite,
          leap::Text::Align::Left);
    // Both buttons share one method and differ only in the step, -1 or +1. The lambda copies the
    // panel pointer and the method pointer, since this function's parameters are gone by the time
    // of a click.
    auto& down = textButton(scene, prefix + "DownButton", box, {-230, y}, {60, 52}, "-",
                            [p, change] { (p->*change)(-1); }, kFont);
    // Only the minus button is handed out. The music row uses this to give the panel its
    // firstButton; the effects row passes null.
    if (first) *first = &down;
    textButton(scene, prefix + "UpButton", box, {-70, y}, {60, 52}, "+", [p, change] { (p->*change)(1); }, kFont);
    return &label(scene, prefix + "Value", box, {-150, y}, {90, 40}, "", kFont);
}

// The layout edit: the thumbs' pictures over the screen, the HUD's band marked at the top.
TouchLayoutEditor& buildTouchLayoutEditor(Scene& scene, int order, OptionsPanel& options) {
    GameObject& root = uibuild::screenCanvas(scene, "TouchLayoutEditor", order, uibuild::kDim, true);
    // Anchor and pivot are both the top centre, so the band hangs down from the top edge by its
    // full height, kHudBand.
    GameObject& band = uibuild::widget(scene, "HudBand", &root, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0},
                                       {1280, kHudBand});
    band.addComponent<leap::Image>().color = {0.0f, 0.0f, 0.0f, 0.5f};
    label(scene, "HudBandText", band, {0, 0}, {1200, 40}, "THE HUD STAYS HERE", 26);
    label(scene, "Hint", root, {0, 90}, {1200, 44}, "DRAG THE BUTTONS WHERE YOUR THUMBS WANT THEM", 32,
          uibuild::kGold);
    // The component sits on an object of its own, not under the canvas, so switching the canvas
    // off leaves it active.
    auto& editor = scene.createObject("TouchLayout").addComponent<TouchLayoutEditor>();
    TouchLayoutEditor* e = &editor;
    editor.panel = &root;
    editor.optionsPanel = &options;
    // The pictures take corner, offset and size from the same table as the play buttons, so they
    // start at the standard places. The index is shared: thumbs[i] belongs to kThumbs[i], and the
    // editor's array must have room for the whole table.
    for (std::size_t i = 0; i < kThumbs.size(); ++i) {
        const ThumbSpec& t = kThumbs[i];
        // The corner serves as anchor and pivot alike, so an offset means the same here as in
        // ThumbSpec. LeftButton, for example, becomes EditLeftButton, 24 units in from the left
        // edge.
        GameObject& o = uibuild::widget(scene, std::string("Edit") + t.name, &root, t.corner, t.corner, t.position,
                                        kThumbSize);
        auto& image = o.addComponent<leap::Image>();
        image.sprite = t.sprite;
        image.color = uibuild::kWhite;
        editor.thumbs[i] = &o;
    }
    textButton(scene, "TouchLayoutResetButton", root, {-150, 0}, {240, 64}, "RESET", [e] { e->Reset(); });
    editor.doneButton =
        &textButton(scene, "TouchLayoutDoneButton", root, {150, 0}, {240, 64}, "DONE", [e] { e->Done(); });
    root.setActive(false);
    return editor;
}

}  // namespace

OptionsPanel& buildOptionsPanel(Scene& scene, int order) {
    GameObject& root = uibuild::screenCanvas(scene, "OptionsPanel", order, uibuild::kDim, true);
    GameObject& box = uibuild::centred(scene, "Panel", &root, {0, 0}, {1200, 680});
    box.addComponent<leap::Image>().sprite = "ui_panel";
    label(scene, "Title", box, {0, 290}, {600, 60}, "OPTIONS", 48, uibuild::kGold);
    // Kept apart from the dialog, which is inactive while closed: the key that closed it is
    // followed until it is let go.
    auto& p = scene.createObject("Options").addComponent<OptionsPanel>();
    OptionsPanel* panel = &p;
    p.panel = &root;

    // Sound and view on the left.
    float y = 210.0f;
    // The eight rows of this column step down from 210 by kRow: 210, 144, 78, 12, -54, -120, -186
    // and -252. A further row would land at -318, level with the close button at -300.
    p.musicText = volumeRow(scene, box, "Music", "MUSIC", y, panel, &OptionsPanel::ChangeMusicVolume, &p.firstButton);
    y -= kRow;
    p.effectsText = volumeRow(scene, box, "Effects", "EFFECTS", y, panel, &OptionsPanel::ChangeEffectsVolume, nullptr);
    y -= kRow;
    p.timerText = settingRow(scene, box, "TimerButton", "TIMER", y, [panel] { panel->ToggleTimer(); });
    y -= kRow;
    p.ghostText = settingRow(scene, box, "GhostButton", "GHOST", y, [panel] { panel->ToggleGhost(); });
    y -= kRow;
    p.fullScreenText =
        settingRow(scene, box, "FullScreenButton", "FULL SCREEN", y, [panel] { panel->ToggleFullScreen(); });
    y -= kRow;
    p.touchSizeText =
        settingRow(scene, box, "TouchSizeButton", "TOUCH SIZE", y, [panel] { panel->NextTouchSize(); });
    y -= kRow;
    p.touchOpacityText =
        settingRow(scene, box, "TouchOpacityButton", "TOUCH OPACITY", y, [panel] { panel->NextTouchOpacity(); });
    y -= kRow;
    // This row has no value to follow, so its label gets a fixed text once and no pointer to it is
    // kept.
    settingRow(scene, box, "TouchLayoutButton", "TOUCH LAYOUT", y, [panel] { panel->EditTouchLayout(); })->text =
        "EDIT";

    // The controls on the right: one row per action, the keyboard's and the pad's buttons.
    label(scene, "ControlsTitle", box, {330, 240}, {540, 40}, "CONTROLS", 32, uibuild::kGold);
    label(scene, "KeysHeading", box, {300, 195}, {200, 36}, "KEYBOARD", 24);
    label(scene, "PadHeading", box, {500, 195}, {180, 36}, "GAMEPAD", 24);
    y = 140.0f;
    // The loop index doubles as the BoundAction and as the index into keyTexts and padTexts. With
    // five actions the rows run from 140 down to -124, and y is left at -190 for the reset button
    // and the message below it.
    for (std::size_t a = 0; a < kBoundActionCount; ++a, y -= kRow) {
        const auto action = static_cast<BoundAction>(a);
        std::string name = boundActionName(action);
        // "Jump" in the button names: KeyJumpButton, PadJumpButton.
        std::string title = name.substr(0, 1);
        // Lowers the letters after the first by their distance from 'A', so JUMP gives Jump. This
        // holds for the capitals A to Z only; an action name with a space or a digit would come
        // out garbled.
        for (std::size_t i = 1; i < name.size(); ++i) title += static_cast<char>(name[i] - 'A' + 'a');
        label(scene, "Key" + title + "Name", box, {110, y}, {140, 40}, name, kLabelFont, uibuild::kWhite,
              leap::Text::Align::Left);
        // The action is captured by value because the click comes after the loop variable is gone.
        // The flag tells StartCapture which device to listen to: false for the keyboard, true for
        // the pad.
        auto& key = textButton(scene, "Key" + title + "Button", box, {300, y}, {200, 52}, "",
                               [panel, action] { panel->StartCapture(action, false); }, 22);
        auto& pad = textButton(scene, "Pad" + title + "Button", box, {500, y}, {180, 52}, "",
                               [panel, action] { panel->StartCapture(action, true); }, 22);
        p.keyTexts[a] = labelOf(key);
        p.padTexts[a] = labelOf(pad);
    }
    textButton(scene, "ResetControlsButton", box, {400, y}, {300, 52}, "RESET CONTROLS",
               [panel] { panel->ResetControls(); }, kFont);
    p.messageText = &label(scene, "OptionsMessage", box, {330, y - 52}, {540, 32}, "", 18, uibuild::kGold);
    textButton(scene, "OptionsCloseButton", box, {0, -300}, {260, 56}, "CLOSE", [panel] { panel->Close(); }, kFont);
    root.setActive(false);
    // A higher sorting order puts the editor's canvas above the dialog's.
    p.layoutEditor = &buildTouchLayoutEditor(scene, order + 5, p);
    return p;
}
