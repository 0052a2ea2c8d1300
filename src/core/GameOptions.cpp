/*
 * Loads, checks and saves the player's options, and changes which button performs which action.
 * Bindings and touch button places are stored as one line of text each, with a writer and a reader
 * that must agree on the format. An action is not stored as such: it is recognised by the play key
 * in a button's role, so playKeys, roleFor and actionOf have to stay consistent with one another.
 * Rebinding works on a KeyBindings in memory; nothing reaches the store until save is called.
 */
#include "core/GameOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace {

using leap::ButtonRole;
using leap::Key;

// Indexed by the value of Key, so the order must follow that enum. These words are also what is
// saved: after a rename, bindings stored with the old word can no longer be read.
constexpr std::array<const char*, static_cast<std::size_t>(Key::Count)> kKeyNames{
    "left",  "right",    "up",        "down",   "space",     "escape", "shoot",
    "enter", "nav-left", "nav-right", "nav-up", "nav-down", "accept", "back"};

// Gives no key both for "-" and for an unknown word. readBindings tells the two apart by looking
// at the text again.
std::optional<Key> keyNamed(const std::string& name) {
    if (name == "-") return std::nullopt;
    for (std::size_t k = 0; k < kKeyNames.size(); ++k)
        if (name == kKeyNames[k]) return static_cast<Key>(k);
    return std::nullopt;
}

std::string keyText(std::optional<Key> key) {
    return key ? kKeyNames[static_cast<std::size_t>(*key)] : "-";
}

// "Button=play/menu Button=play/menu ...", in name order.
std::string writeBindings(const leap::KeyBindings& b) {
    std::string out;
    for (const auto& [name, role] : b.roles())
        out += (out.empty() ? "" : " ") + name + "=" + keyText(role.play) + "/" + keyText(role.menu);
    return out;
}

// "LeftButton=40,12 JumpButton=-60,30"
std::string writeLayout(const std::map<std::string, leap::Vec2, std::less<>>& layout) {
    std::string out;
    for (const auto& [name, p] : layout) {
        char buffer[64];
        // Nine significant digits are enough to bring a float back exactly.
        std::snprintf(buffer, sizeof buffer, "%.9g,%.9g", static_cast<double>(p.x), static_cast<double>(p.y));
        out += (out.empty() ? "" : " ") + name + "=" + buffer;
    }
    return out;
}

// One bad entry refuses the whole text, so a layout is never half applied. Text without entries
// gives an empty map, which is a valid result and not a failure.
std::optional<std::map<std::string, leap::Vec2, std::less<>>> readLayout(const std::string& text) {
    std::map<std::string, leap::Vec2, std::less<>> layout;
    std::istringstream in(text);
    std::string entry;
    while (in >> entry) {
        const auto eq = entry.find('=');
        // The search starts at the equals sign, so a comma inside the name is not taken for the
        // separator. Without an equals sign it starts at 0, and the next line refuses the entry
        // anyway.
        const auto comma = entry.find(',', eq == std::string::npos ? 0 : eq);
        if (eq == std::string::npos || eq == 0 || comma == std::string::npos) return std::nullopt;
        char* end = nullptr;
        const std::string xs = entry.substr(eq + 1, comma - eq - 1), ys = entry.substr(comma + 1);
        const float x = std::strtof(xs.c_str(), &end);
        // strtof leaves end at the first character it could not use, so anything but the
        // terminator there means leftovers: "40x" is refused. Empty text has to be tested apart,
        // because there end already stands on the terminator.
        if (xs.empty() || *end) return std::nullopt;
        const float y = std::strtof(ys.c_str(), &end);
        if (ys.empty() || *end) return std::nullopt;
        // Within the screen's size either way from a corner.
        if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1280.0f || std::fabs(y) > 720.0f)
            return std::nullopt;
        // When a name occurs twice, the later entry wins.
        layout[entry.substr(0, eq)] = {x, y};
    }
    return layout;
}

std::optional<leap::KeyBindings> readBindings(const std::string& text) {
    leap::KeyBindings b;
    std::istringstream in(text);
    std::string entry;
    while (in >> entry) {
        const auto eq = entry.find('=');
        const auto slash = entry.find('/', eq == std::string::npos ? 0 : eq);
        if (eq == std::string::npos || eq == 0 || slash == std::string::npos) return std::nullopt;
        const std::string play = entry.substr(eq + 1, slash - eq - 1);
        const std::string menu = entry.substr(slash + 1);
        ButtonRole role{keyNamed(play), keyNamed(menu)};
        // A half may be left open with "-", but an unknown word refuses the whole text. "shoot/-"
        // reads as play shoot and no menu key; "shot/-" fails.
        if ((play != "-" && !role.play) || (menu != "-" && !role.menu)) return std::nullopt;
        b.setRole(entry.substr(0, eq), role);
    }
    return b;
}

// The play actions an action sends: shoot has two (space and the desktop's shoot keys).
std::vector<Key> playKeys(BoundAction action) {
    switch (action) {
        case BoundAction::Left:
            return {Key::Left};
        case BoundAction::Right:
            return {Key::Right};
        case BoundAction::Jump:
            return {Key::Up};
        case BoundAction::Shoot:
            return {Key::Shoot, Key::Space};
        case BoundAction::Pause:
        case BoundAction::Count:
            break;
    }
    // Reached by Pause. Count is no real action and shares the result, so the function has a value
    // to return on each path.
    return {Key::Escape};
}

// The role a button takes when the action is put on it: left, right and up also move the
// focus, the pad's jump presses the focused button, pause also goes back.
ButtonRole roleFor(BoundAction action, bool pad) {
    switch (action) {
        case BoundAction::Left:
            return {Key::Left, Key::NavLeft};
        case BoundAction::Right:
            return {Key::Right, Key::NavRight};
        case BoundAction::Jump:
            return {Key::Up, pad ? Key::Accept : Key::NavUp};
        case BoundAction::Shoot:
            // No menu key: a button put on shoot does nothing in the menus.
            return {Key::Shoot, std::nullopt};
        case BoundAction::Pause:
        case BoundAction::Count:
            break;
    }
    return {Key::Escape, Key::Back};
}

// The reverse of playKeys. A button without a play key matches nothing here, which is how
// rebindAction recognises one that serves the menus only.
std::optional<BoundAction> actionOf(std::optional<Key> play) {
    for (std::size_t a = 0; a < kBoundActionCount; ++a) {
        const auto action = static_cast<BoundAction>(a);
        for (Key k : playKeys(action))
            if (play == k) return action;
    }
    return std::nullopt;
}

// Collects the buttons for each of the action's play keys, so shoot gathers those on Shoot and on
// Space. Sorting gives a fixed order, which decides both the text shown and which old button
// rebindAction hands over.
std::vector<std::string> buttonsOf(const leap::KeyBindings& b, BoundAction action, bool pad) {
    std::vector<std::string> out;
    for (Key k : playKeys(action))
        for (auto& name : b.buttonsFor(k, pad)) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

// The texts are shown as they are, and the options dialog also forms its button names from them,
// so a change here renames those objects too.
const char* boundActionName(BoundAction action) {
    switch (action) {
        case BoundAction::Left:
            return "LEFT";
        case BoundAction::Right:
            return "RIGHT";
        case BoundAction::Jump:
            return "JUMP";
        case BoundAction::Shoot:
            return "SHOOT";
        case BoundAction::Pause:
        case BoundAction::Count:
            break;
    }
    return "PAUSE";
}

GameOptions GameOptions::load(const leap::PreferenceStore& store, leap::Log& log) {
    GameOptions o;
    // A missing key gives the fallback, and a value out of range is pulled to the nearest limit
    // and logged: a stored volume of 130 becomes 100. The calls below pass the fields of a fresh
    // GameOptions as fallbacks, so the defaults are written in one place only.
    auto ranged = [&](const char* key, int fallback, int lo, int hi) {
        const int stored = store.getInt(key, fallback);
        const int value = std::clamp(stored, lo, hi);
        if (value != stored)
            log.info(std::string("Options: ") + key + " is " + std::to_string(stored) + ", outside " +
                     std::to_string(lo) + ".." + std::to_string(hi) + "; using " + std::to_string(value));
        return value;
    };
    o.musicVolume = ranged("musicVolume", o.musicVolume, 0, 100);
    o.effectsVolume = ranged("effectsVolume", o.effectsVolume, 0, 100);
    o.touchSize = ranged("touchSize", o.touchSize, 0, kTouchSizes - 1);
    o.touchOpacity = ranged("touchOpacity", o.touchOpacity, kMinTouchOpacity, 100);
    o.showTimer = store.getInt("showTimer", o.showTimer) != 0;
    o.showGhost = store.getInt("showGhost", o.showGhost) != 0;
    o.fullScreen = store.getInt("fullScreen", o.fullScreen) != 0;
    // A missing key is an ordinary first run and stays silent; only text that is present but
    // unreadable is logged. In both cases the member keeps its initial value.
    if (store.hasKey("bindings")) {
        if (auto b = readBindings(store.getString("bindings")))
            o.bindings = std::move(*b);
        else
            log.info("Options: the key bindings cannot be read; using the standard keys");
    }
    if (store.hasKey("touchLayout")) {
        if (auto layout = readLayout(store.getString("touchLayout")))
            o.touchLayout = std::move(*layout);
        else
            log.info("Options: the touch buttons' places cannot be read; using the standard places");
    }
    return o;
}

void GameOptions::save(leap::PreferenceStore& store) const {
    store.setInt("musicVolume", musicVolume);
    store.setInt("effectsVolume", effectsVolume);
    store.setInt("touchSize", touchSize);
    store.setInt("touchOpacity", touchOpacity);
    store.setInt("showTimer", showTimer ? 1 : 0);
    store.setInt("showGhost", showGhost ? 1 : 0);
    store.setInt("fullScreen", fullScreen ? 1 : 0);
    store.setString("bindings", writeBindings(bindings));
    store.setString("touchLayout", writeLayout(touchLayout));
    // Flushed once, after all the values are set.
    store.flush();
}

float GameOptions::touchScale() const {
    constexpr float kScales[kTouchSizes] = {0.75f, 1.0f, 1.35f};
    // The size is clamped again because the field is public and may have been changed since load;
    // the index must stay inside the table.
    return kScales[std::clamp(touchSize, 0, kTouchSizes - 1)];
}

// Puts the action on one button of the keyboard or the pad. Both refusals come before the first
// change, so a refused call leaves the bindings as they were.
RebindResult rebindAction(leap::KeyBindings& bindings, BoundAction action, bool pad, const std::string& button) {
    RebindResult result;
    if (leap::KeyBindings::isPadButton(button) != pad) {
        result.refused = pad ? "THAT IS NOT A GAMEPAD BUTTON" : "THAT IS NOT A KEY";
        return result;
    }
    const ButtonRole* current = bindings.roleOf(button);
    // The owner is worked out and copied now, because the role that current points to is about to
    // change.
    const std::optional<BoundAction> owner = current ? actionOf(current->play) : std::nullopt;
    if (current && !owner) {
        result.refused = upper(button) + " IS KEPT FOR THE MENUS";
        return result;
    }
    // All of the action's buttons on this device are released, so an action that had two keys ends
    // up with just the new one. Those of the other device stay.
    const std::vector<std::string> old = buttonsOf(bindings, action, pad);
    for (const auto& name : old) bindings.clear(name);
    bindings.setRole(button, roleFor(action, pad));
    result.done = true;
    if (owner && *owner != action) {
        result.displaced = owner;
        // Swaps instead of leaving the other action without a button. If jump is on A and shoot
        // only on B, putting jump on B gives A to shoot. If shoot has another button on this
        // device, A stays free. The displaced action is reported either way.
        if (buttonsOf(bindings, *owner, pad).empty() && !old.empty() && old.front() != button)
            bindings.setRole(old.front(), roleFor(*owner, pad));
    }
    return result;
}

std::string boundButtonsText(const leap::KeyBindings& bindings, BoundAction action, bool pad) {
    std::string out;
    for (const auto& name : buttonsOf(bindings, action, pad)) {
        std::string shown = name;
        if (pad) {
            // The stick follows the d-pad; the pad's buttons go by their own letters.
            if (name.starts_with("Stick")) continue;
            const bool dpad = name == "PadLeft" || name == "PadRight" || name == "PadUp" || name == "PadDown";
            // Drops the first three letters, so PadLeft becomes D-LEFT and PadA becomes A. It
            // expects each remaining pad name to begin with Pad.
            shown = (dpad ? "D-" : "") + name.substr(3);
        }
        out += (out.empty() ? "" : " / ") + upper(shown);
    }
    // An action held by the stick alone also ends up here as NONE, since the stick's names are
    // skipped.
    return out.empty() ? "NONE" : out;
}
