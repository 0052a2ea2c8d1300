/*
 * Edits the player's options in place and keeps the dialog's texts in step with them. A setting's
 * method changes the object returned by options(), then changed() saves it and redraws the rows
 * through refresh. Rebinding takes two stages: StartCapture records the awaited action and device
 * in m_capture, and a later Update collects the button and passes it to finishCapture. Update
 * offers input to the layout editor first, then to a waiting capture, and last to the back key
 * that closes the dialog.
 */
#include "menus/OptionsPanel.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/GameSoundManager.h"
#include "core/OptionsManager.h"
#include "menus/TouchLayoutEditor.h"
#include "platform/Engine.h"
#include "platform/UI.h"

namespace {

std::string percent(int value) {
    return std::to_string(value) + "%";
}

const char* onOff(bool on) {
    return on ? "ON" : "OFF";
}

}  // namespace

void OptionsPanel::Awake() {
    if (auto* manager = scene().findObjectOfType<OptionsManager>()) m_manager = manager->instance;
    if (leap::GameObject* o = scene().find("GameManager")) m_gameManager = o->getComponent<GameManager>();
    if (leap::GameObject* o = scene().find("GameSoundManager")) m_sound = o->getComponent<GameSoundManager>();
    refresh();
}

// Without a manager the edits land in m_fallback: the dialog still works, but changed() has
// nowhere to save them.
GameOptions& OptionsPanel::options() {
    return m_manager ? m_manager->options : m_fallback;
}

void OptionsPanel::changed() {
    if (m_manager) m_manager->Save();
    refresh();
}

void OptionsPanel::click() {
    if (m_sound && (!m_gameManager || m_gameManager->IsSoundEnabled)) m_sound->Play("buttonClicked");
}

bool OptionsPanel::isOpen() const {
    return panel && panel->activeSelf();
}

bool OptionsPanel::holdsBackKey() const {
    // The layout editor counts as well, because the panel itself is inactive while the editor is
    // open.
    return isOpen() || m_backHeld || (layoutEditor && layoutEditor->isOpen());
}

void OptionsPanel::EditTouchLayout() {
    if (!layoutEditor) return;
    click();
    panel->setActive(false);
    layoutEditor->Open();
}

void OptionsPanel::Open() {
    if (!panel) return;
    click();
    // Clears what an earlier capture or reset left, so the dialog does not reopen with an old
    // message.
    if (messageText) messageText->text.clear();
    panel->setActive(true);
    refresh();
    if (firstButton) engine().ui().setFocus(firstButton);
}

void OptionsPanel::Close() {
    if (!isOpen()) return;
    click();
    // The input has to be released along with m_capture, or it would go on waiting for a button
    // that nobody collects.
    if (m_capture) engine().input().cancelCapture();
    m_capture.reset();
    panel->setActive(false);
}

void OptionsPanel::Update() {
    leap::Input& input = engine().input();
    const bool backHeld = input.getKey(leap::Key::Escape) || input.getKey(leap::Key::Back);
    const bool backPressed = input.getKeyDown(leap::Key::Escape) || input.getKeyDown(leap::Key::Back);
    // The latch can only fall here: it lasts while the key stays down and drops on the first frame
    // that finds it up.
    m_backHeld = m_backHeld && backHeld;
    if (layoutEditor && layoutEditor->isOpen()) {
        if (backPressed) {
            layoutEditor->Done();
            // Latched so that holdsBackKey stays true until this press is let go.
            m_backHeld = backHeld;
        }
        return;
    }
    if (!isOpen()) return;
    // This returns before the back key test, so Escape does not close the dialog while a capture
    // waits.
    if (m_capture) {
        if (auto button = input.takeCaptured()) finishCapture(*button);
        return;
    }
    if (backPressed && !m_backHeld) {
        Close();
        m_backHeld = backHeld;
    }
}

void OptionsPanel::ChangeMusicVolume(int steps) {
    click();
    // Steps may be negative; a change past either end stops at 0 or 100.
    options().musicVolume = std::clamp(options().musicVolume + steps * GameOptions::kVolumeStep, 0, 100);
    changed();
}

void OptionsPanel::ChangeEffectsVolume(int steps) {
    options().effectsVolume = std::clamp(options().effectsVolume + steps * GameOptions::kVolumeStep, 0, 100);
    changed();
    // After the change, so the click is heard at the new loudness.
    click();
}

void OptionsPanel::ToggleTimer() {
    click();
    options().showTimer = !options().showTimer;
    changed();
}

void OptionsPanel::ToggleGhost() {
    click();
    options().showGhost = !options().showGhost;
    changed();
}

void OptionsPanel::ToggleFullScreen() {
    click();
    options().fullScreen = !options().fullScreen;
    changed();
}

void OptionsPanel::NextTouchSize() {
    click();
    // Wraps round: from LARGE, (2 + 1) % 3 gives 0, which is SMALL.
    options().touchSize = (options().touchSize + 1) % GameOptions::kTouchSizes;
    changed();
}

void OptionsPanel::NextTouchOpacity() {
    click();
    int next = options().touchOpacity + GameOptions::kOpacityStep;
    // 100 itself is kept; only a step beyond it returns to the minimum.
    if (next > 100) next = GameOptions::kMinTouchOpacity;
    options().touchOpacity = next;
    changed();
}

void OptionsPanel::StartCapture(BoundAction action, bool pad) {
    click();
    // Choosing the waiting entry again cancels it, while choosing another replaces the pair and
    // begins a new capture.
    const bool same = m_capture && m_capture->first == action && m_capture->second == pad;
    if (same) {
        engine().input().cancelCapture();
        m_capture.reset();
        if (messageText) messageText->text.clear();
    } else {
        m_capture = std::pair{action, pad};
        engine().input().beginCapture();
        if (messageText)
            messageText->text = std::string(pad ? "PRESS A BUTTON FOR " : "PRESS A KEY FOR ") +
                                boundActionName(action);
    }
    refresh();
}

void OptionsPanel::finishCapture(const std::string& button) {
    // Copied out before the reset empties m_capture. The reset in turn comes before changed(), so
    // that refresh shows the binding and not the prompt.
    const auto [action, pad] = *m_capture;
    m_capture.reset();
    RebindResult r = rebindAction(options().bindings, action, pad, button);
    if (messageText) {
        // A refusal shows its reason, a button taken from another action tells where that action
        // is now, and a plain success clears the prompt.
        if (!r.done)
            messageText->text = r.refused;
        else if (r.displaced)
            messageText->text = std::string(boundActionName(action)) + " TOOK IT FROM " +
                                boundActionName(*r.displaced) + ": " + boundActionName(*r.displaced) + " IS ON " +
                                boundButtonsText(options().bindings, *r.displaced, pad);
        else
            messageText->text.clear();
    }
    // Needed after a refusal too, since the row still shows its prompt until refresh runs.
    changed();
}

void OptionsPanel::ResetControls() {
    click();
    if (m_capture) engine().input().cancelCapture();
    m_capture.reset();
    // Only the bindings go back to their defaults; volumes and touch settings stay.
    options().bindings = leap::KeyBindings::desktopDefaults();
    if (messageText) messageText->text = "CONTROLS BACK TO THE STANDARD KEYS";
    changed();
}

void OptionsPanel::refresh() {
    const GameOptions& o = options();
    // Texts that were not assigned are skipped.
    auto set = [](leap::Text* t, std::string text) {
        if (t) t->text = std::move(text);
    };
    set(musicText, percent(o.musicVolume));
    set(effectsText, percent(o.effectsVolume));
    set(timerText, onOff(o.showTimer));
    set(ghostText, onOff(o.showGhost));
    set(fullScreenText, onOff(o.fullScreen));
    // The index is clamped below, so a stored size of 5 would read LARGE.
    constexpr const char* kSizes[GameOptions::kTouchSizes] = {"SMALL", "STANDARD", "LARGE"};
    set(touchSizeText, kSizes[std::clamp(o.touchSize, 0, GameOptions::kTouchSizes - 1)]);
    set(touchOpacityText, percent(o.touchOpacity));
    for (std::size_t a = 0; a < kBoundActionCount; ++a) {
        const auto action = static_cast<BoundAction>(a);
        // The pair's second value is true for the pad, so only one of the action's two columns
        // shows the prompt.
        const bool waitingKey = m_capture && m_capture->first == action && !m_capture->second;
        const bool waitingPad = m_capture && m_capture->first == action && m_capture->second;
        set(keyTexts[a], waitingKey ? "PRESS A KEY" : boundButtonsText(o.bindings, action, false));
        set(padTexts[a], waitingPad ? "PRESS A BUTTON" : boundButtonsText(o.bindings, action, true));
    }
}
