/*
 * Looks up what a button sends by its name, and turns presses and releases into changes of
 * actions. HeldButtons stores only device and name and reads the role from the table given with
 * each call, so a button's press and release should meet the same table. Both release methods go
 * through set, which appends a change only when an action's state flips.
 */
#include "platform/KeyBindings.h"

#include <algorithm>

namespace leap {

const KeyBindings& KeyBindings::desktopDefaults() {
    static const KeyBindings defaults = [] {
        KeyBindings b;
        auto both = [&](std::initializer_list<const char*> names, std::optional<Key> play, std::optional<Key> menu) {
            for (const char* name : names) b.setRole(name, {play, menu});
        };
        both({"Left", "A", "PadLeft", "StickLeft"}, Key::Left, Key::NavLeft);
        both({"Right", "D", "PadRight", "StickRight"}, Key::Right, Key::NavRight);
        both({"Up", "W", "PadUp", "StickUp"}, Key::Up, Key::NavUp);
        // The pad's jump: the player jumps on Up; A also presses the focused button.
        both({"PadA"}, Key::Up, Key::Accept);
        both({"Down", "S", "PadDown", "StickDown"}, Key::Down, Key::NavDown);
        both({"Space"}, Key::Space, std::nullopt);
        both({"Escape"}, Key::Escape, Key::Back);
        // With no menu action, these send Escape in play but not Back.
        both({"P", "PadStart"}, Key::Escape, std::nullopt);
        both({"X", "Ctrl", "PadX"}, Key::Shoot, std::nullopt);
        both({"PadB"}, Key::Shoot, Key::Back);
        both({"Return"}, Key::Enter, Key::Accept);
        return b;
    }();
    return defaults;
}

bool KeyBindings::isPadButton(std::string_view button) {
    return button.starts_with("Pad") || button.starts_with("Stick");
}

const ButtonRole* KeyBindings::roleOf(std::string_view button) const {
    auto found = m_roles.find(button);
    return found == m_roles.end() ? nullptr : &found->second;
}

void KeyBindings::setRole(const std::string& button, ButtonRole role) {
    // A role with neither action is kept as no entry at all, so a cleared button and one never
    // bound compare equal.
    if (!role.play && !role.menu)
        m_roles.erase(button);
    else
        m_roles[button] = role;
}

void KeyBindings::clear(std::string_view button) {
    if (auto found = m_roles.find(button); found != m_roles.end()) m_roles.erase(found);
}

// With the defaults, Key::Shoot gives PadB and PadX when pad is true, Ctrl and X when it is false.
std::vector<std::string> KeyBindings::buttonsFor(Key play, bool pad) const {
    std::vector<std::string> out;
    for (const auto& [name, role] : m_roles)
        if (role.play == play && isPadButton(name) == pad) out.push_back(name);
    return out;
}

bool HeldButtons::actionHeld(Key key, const KeyBindings& bindings) const {
    return std::any_of(m_held.begin(), m_held.end(), [&](const auto& held) {
        const ButtonRole* role = bindings.roleOf(held.second);
        return role && (role->play == key || role->menu == key);
    });
}

bool HeldButtons::isHeld(int device, std::string_view button) const {
    return std::any_of(m_held.begin(), m_held.end(),
                       [&](const auto& held) { return held.first == device && held.second == button; });
}

void HeldButtons::set(int device, std::string_view button, bool down, const KeyBindings& bindings,
                      std::vector<KeyChange>& changes) {
    const ButtonRole* role = bindings.roleOf(button);
    if (!role) return;
    const ButtonRole r = *role;
    // Both states are read before m_held changes; afterwards there would be nothing to compare
    // with.
    const bool playBefore = r.play && actionHeld(*r.play, bindings);
    const bool menuBefore = r.menu && actionHeld(*r.menu, bindings);
    if (down)
        m_held.emplace(device, std::string(button));
    else
        m_held.erase({device, std::string(button)});
    auto note = [&](std::optional<Key> action, bool before) {
        if (!action) return;
        // With Left and A both held, letting go of A still finds Key::Left held by the other, so
        // nothing is appended.
        const bool after = actionHeld(*action, bindings);
        if (before != after) changes.push_back({*action, after});
    };
    note(r.play, playBefore);
    note(r.menu, menuBefore);
}

void HeldButtons::releaseDevice(int device, const KeyBindings& bindings, std::vector<KeyChange>& changes) {
    std::vector<std::string> held;
    for (const auto& [d, b] : m_held)
        if (d == device) held.push_back(b);
    // set erases from m_held, so the names are copied out first rather than walked in place.
    for (const auto& b : held) set(device, b, false, bindings, changes);
}

void HeldButtons::releaseAll(const KeyBindings& bindings, std::vector<KeyChange>& changes) {
    auto held = m_held;
    // Going one by one, an action shared by two held buttons is reported up once, with the last of
    // them.
    for (const auto& [d, b] : held) set(d, b, false, bindings, changes);
}

}  // namespace leap
