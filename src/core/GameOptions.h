#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>

#include "platform/KeyBindings.h"
#include "platform/Math.h"

namespace leap {
class Log;
class PreferenceStore;
}  // namespace leap

// The actions a player may put on other buttons, on the keyboard and on the gamepad.
enum class BoundAction { Left, Right, Jump, Shoot, Pause, Count };
inline constexpr std::size_t kBoundActionCount = static_cast<std::size_t>(BoundAction::Count);

const char* boundActionName(BoundAction action);  // "LEFT", "RIGHT", "JUMP", "SHOOT", "PAUSE"

// The player's choices, kept in a file of their own (kOptionsFile) apart from the saved game.
// The defaults leave every sound, key and button as the game has them.
struct GameOptions {
    static constexpr const char* kOptionsFile = "options.json";
    static constexpr int kVolumeStep = 10;
    static constexpr int kTouchSizes = 3;  // small, standard, large
    static constexpr int kMinTouchOpacity = 20;
    static constexpr int kOpacityStep = 20;

    int musicVolume = 100;    // percent
    int effectsVolume = 100;  // percent
    int touchSize = 1;        // 0 small, 1 standard, 2 large
    int touchOpacity = 100;   // percent
    bool showTimer = false;
    bool showGhost = true;
    bool fullScreen = false;
    leap::KeyBindings bindings = leap::KeyBindings::desktopDefaults();
    // Thumb buttons the player moved: their offsets from their corners, by button name.
    std::map<std::string, leap::Vec2, std::less<>> touchLayout;

    // Values out of range are brought into range with a log line; a binding table that cannot
    // be read gives the standard one, also with a log line.
    static GameOptions load(const leap::PreferenceStore& store, leap::Log& log);
    void save(leap::PreferenceStore& store) const;

    float touchScale() const;
};

// What a rebinding did: the action that lost the button to it, if any, and where that action
// went (its remaining buttons, or the one it took over from the rebound action).
struct RebindResult {
    bool done = false;
    std::string refused;  // why, when not done
    std::optional<BoundAction> displaced;
};

// Puts the action of the keyboard (or of the pad) on `button` alone. A button another action
// had leaves it; if that action is left with none on the device, it takes the rebound action's
// old first button. The buttons the menus keep for themselves (down, Enter) are refused.
RebindResult rebindAction(leap::KeyBindings& bindings, BoundAction action, bool pad, const std::string& button);
// The action's buttons on the keyboard or the pad, for display: "UP / W".
std::string boundButtonsText(const leap::KeyBindings& bindings, BoundAction action, bool pad);
