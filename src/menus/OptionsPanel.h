#pragma once

#include <array>
#include <optional>

#include "core/GameOptions.h"
#include "platform/Behaviour.h"

namespace leap {
class Button;
class GameObject;
class Text;
}  // namespace leap
class GameManager;
class GameSoundManager;
class OptionsManager;
class TouchLayoutEditor;

// The OPTIONS dialog: volumes, the timer, the ghost and full screen, the touch buttons, and
// the controls of the keyboard and the pad with "press a key" capture. Each change is stored
// at once. Escape (or the pad's B) closes it before anything beneath sees the key.
class OptionsPanel : public leap::Behaviour {
public:
    leap::GameObject* panel = nullptr;
    leap::Button* firstButton = nullptr;
    leap::Text* musicText = nullptr;
    leap::Text* effectsText = nullptr;
    leap::Text* timerText = nullptr;
    leap::Text* ghostText = nullptr;
    leap::Text* fullScreenText = nullptr;
    leap::Text* touchSizeText = nullptr;
    leap::Text* touchOpacityText = nullptr;
    leap::Text* messageText = nullptr;
    std::array<leap::Text*, kBoundActionCount> keyTexts{};
    std::array<leap::Text*, kBoundActionCount> padTexts{};
    TouchLayoutEditor* layoutEditor = nullptr;

    void Awake() override;
    void Update() override;

    void Open();
    void Close();
    bool isOpen() const;
    // The back key belongs to this dialog: it is open, or the key that closed it is still down.
    bool holdsBackKey() const;

    void ChangeMusicVolume(int steps);
    void ChangeEffectsVolume(int steps);
    void ToggleTimer();
    void ToggleGhost();
    void ToggleFullScreen();
    void NextTouchSize();
    void NextTouchOpacity();
    // The dialog gives way to the touch buttons' layout edit, and comes back after it.
    void EditTouchLayout();
    // The next key (or pad button) pressed takes the action; pressed again, the wait ends.
    void StartCapture(BoundAction action, bool pad);
    void ResetControls();

private:
    GameOptions& options();
    void changed();
    void click();
    void refresh();
    void finishCapture(const std::string& button);

    OptionsManager* m_manager = nullptr;
    GameManager* m_gameManager = nullptr;
    GameSoundManager* m_sound = nullptr;
    GameOptions m_fallback;
    std::optional<std::pair<BoundAction, bool>> m_capture;
    bool m_backHeld = false;
};
