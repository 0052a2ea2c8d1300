#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Input.h"

namespace leap {

// What one physical button sends: an action in play and one in the menus (either may be none).
struct ButtonRole {
    std::optional<Key> play;
    std::optional<Key> menu;
    bool operator==(const ButtonRole&) const = default;
};

// Physical buttons by name, one word each: keyboard keys as the desktop names them ("Up",
// "K", "Space", "Return", "Ctrl") and the gamepad's as "Pad" and the button ("PadA",
// "PadStart", "PadLeft" for the d-pad, "StickLeft" for the left stick).
class KeyBindings {
public:
    // The desktop's standard keys: arrows and W A S D, space, X and Ctrl to shoot, escape and
    // P to pause, Enter; the pad's d-pad and stick, A to jump, B and X to shoot, Start.
    static const KeyBindings& desktopDefaults();
    static bool isPadButton(std::string_view button);

    const ButtonRole* roleOf(std::string_view button) const;
    void setRole(const std::string& button, ButtonRole role);
    void clear(std::string_view button);
    // The buttons whose play action is `play`, of the keyboard or of the pad, in name order.
    std::vector<std::string> buttonsFor(Key play, bool pad) const;
    const std::map<std::string, ButtonRole, std::less<>>& roles() const { return m_roles; }
    bool operator==(const KeyBindings&) const = default;

private:
    std::map<std::string, ButtonRole, std::less<>> m_roles;
};

struct KeyChange {
    Key key;
    bool down;
};

// Buttons held on each device, turned into the actions they send: an action is held while any
// of its buttons on any device is held, so letting go of one key does not cancel the same
// action held on a gamepad.
class HeldButtons {
public:
    // Appends the changes of actions that the button's change brings: its play action first.
    void set(int device, std::string_view button, bool down, const KeyBindings& bindings,
             std::vector<KeyChange>& changes);
    bool isHeld(int device, std::string_view button) const;
    // Every button of the device (or of every device) let go.
    void releaseDevice(int device, const KeyBindings& bindings, std::vector<KeyChange>& changes);
    void releaseAll(const KeyBindings& bindings, std::vector<KeyChange>& changes);

private:
    bool actionHeld(Key key, const KeyBindings& bindings) const;
    std::set<std::pair<int, std::string>, std::less<>> m_held;
};

}  // namespace leap
