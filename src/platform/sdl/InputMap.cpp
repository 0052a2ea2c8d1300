/*
 * Turns button, stick and pointer events into an ordered queue of changes that flush() hands to
 * the game's input. Buttons and stick directions share one path, setHeld(), which either gives the
 * press to a pending capture or lets the bindings turn it into key changes. Pointers skip the
 * bindings and are tracked by id while they are down. Releases for unplugged pads or lost focus go
 * through the same queue, so they reach the game in order with everything else.
 */
#include "platform/sdl/InputMap.h"

#include <algorithm>

namespace leap::sdl {

namespace {

// Past half way the stick counts as pushed; it must come back under a third to let go.
constexpr float kStickPress = 0.5f;
// The gap between the two limits stops a stick resting near one of them from flickering: at 0.4 a
// held direction stays held, but a released one is not pressed.
constexpr float kStickRelease = 0.33f;

}  // namespace

// These strings are the keys used to look up roles in KeyBindings and to track held buttons, so a
// changed spelling no longer matches its binding. Note that Enter is named "Return".
const char* InputMap::buttonName(DeviceButton button) {
    switch (button) {
        case DeviceButton::ArrowLeft:
            return "Left";
        case DeviceButton::ArrowRight:
            return "Right";
        case DeviceButton::ArrowUp:
            return "Up";
        case DeviceButton::ArrowDown:
            return "Down";
        case DeviceButton::KeyA:
            return "A";
        case DeviceButton::KeyD:
            return "D";
        case DeviceButton::KeyW:
            return "W";
        case DeviceButton::KeyS:
            return "S";
        case DeviceButton::Space:
            return "Space";
        case DeviceButton::Enter:
            return "Return";
        case DeviceButton::Escape:
            return "Escape";
        case DeviceButton::KeyX:
            return "X";
        case DeviceButton::Ctrl:
            return "Ctrl";
        case DeviceButton::KeyP:
            return "P";
        case DeviceButton::PadLeft:
            return "PadLeft";
        case DeviceButton::PadRight:
            return "PadRight";
        case DeviceButton::PadUp:
            return "PadUp";
        case DeviceButton::PadDown:
            return "PadDown";
        case DeviceButton::PadA:
            return "PadA";
        case DeviceButton::PadB:
            return "PadB";
        case DeviceButton::PadX:
            return "PadX";
        case DeviceButton::PadStart:
            return "PadStart";
        case DeviceButton::StickLeft:
            return "StickLeft";
        case DeviceButton::StickRight:
            return "StickRight";
        case DeviceButton::StickUp:
            return "StickUp";
        case DeviceButton::StickDown:
            return "StickDown";
    }
    return "";
}

std::optional<Key> InputMap::actionFor(DeviceButton button) {
    // A button without a role in the standard bindings gives a null role, and so no action.
    const ButtonRole* role = KeyBindings::desktopDefaults().roleOf(buttonName(button));
    return role ? role->play : std::nullopt;
}

std::optional<Key> InputMap::navigationFor(DeviceButton button) {
    const ButtonRole* role = KeyBindings::desktopDefaults().roleOf(buttonName(button));
    return role ? role->menu : std::nullopt;
}

// The finger fills the low 40 bits and the device the 14 bits above, so the two cannot overlap.
// Adding 1 keeps the result off 0, the mouse's id: device 0, finger 0 gives 1, and device 1,
// finger 0 gives 2^40 + 1. Higher bits of either number are cut off.
std::int64_t InputMap::touchPointerId(std::int64_t touchDevice, std::int64_t finger) {
    auto f = static_cast<std::uint64_t>(finger) & 0xff'ffff'ffffull;
    auto d = (static_cast<std::uint64_t>(touchDevice) & 0x3fffull) << 40;
    return static_cast<std::int64_t>((f | d) + 1);
}

void InputMap::queue(const std::vector<KeyChange>& changes) {
    for (const KeyChange& c : changes) m_pending.push_back({Change::Kind::Key, c.key, c.down, 0, {}, {}});
}

void InputMap::setHeld(int device, std::string_view name, bool down) {
    // Only a fresh press is captured; a repeated down event from a button already held is not. The
    // captured press is never entered in m_held.
    if (m_capturing && down && !m_held.isHeld(device, name)) {
        // Taken by the capture; the rest of the frame's presses go on as usual.
        m_capturing = false;
        m_pending.push_back({Change::Kind::Captured, Key::Space, true, 0, {}, std::string(name)});
        return;
    }
    std::vector<KeyChange> changes;
    m_held.set(device, name, down, m_bindings, changes);
    queue(changes);
}

void InputMap::button(int device, DeviceButton b, bool down) {
    setHeld(device, buttonName(b), down);
}

void InputMap::button(int device, std::string_view name, bool down) {
    setHeld(device, name, down);
}

void InputMap::stick(int device, float x, float y) {
    auto axis = [&](float v, DeviceButton negative, DeviceButton positive) {
        const char* neg = buttonName(negative);
        const char* pos = buttonName(positive);
        bool negHeld = m_held.isHeld(device, neg);
        bool posHeld = m_held.isHeld(device, pos);
        // The limit depends on whether this direction is already held. The negative side goes
        // first, so a stick thrown from left to right lets go of left before it presses right.
        setHeld(device, neg, negHeld ? v < -kStickRelease : v < -kStickPress);
        setHeld(device, pos, posHeld ? v > kStickRelease : v > kStickPress);
    };
    axis(x, DeviceButton::StickLeft, DeviceButton::StickRight);
    axis(y, DeviceButton::StickUp, DeviceButton::StickDown);
}

void InputMap::pointerDown(std::int64_t id, Vec2 canvas) {
    // The missing release is queued at the last known position, so the game sees the old press end
    // before the new one begins.
    if (m_pointers.count(id)) pointerUp(id, m_pointers[id]);  // a lost release
    m_pointers[id] = canvas;
    m_pending.push_back({Change::Kind::PointerDown, Key::Space, true, id, canvas, {}});
}

void InputMap::pointerMove(std::int64_t id, Vec2 canvas) {
    auto it = m_pointers.find(id);
    if (it == m_pointers.end()) return;  // hovering: the game only follows held pointers
    it->second = canvas;
    m_pending.push_back({Change::Kind::PointerMove, Key::Space, true, id, canvas, {}});
}

void InputMap::pointerUp(std::int64_t id, Vec2 canvas) {
    // A release for a pointer that is not down is dropped, such as the real one arriving after
    // releaseAll() has already let it go.
    if (m_pointers.erase(id) == 0) return;
    m_pending.push_back({Change::Kind::PointerUp, Key::Space, false, id, canvas, {}});
}

void InputMap::removeDevice(int device) {
    std::vector<KeyChange> changes;
    m_held.releaseDevice(device, m_bindings, changes);
    queue(changes);
}

void InputMap::releaseAll() {
    std::vector<KeyChange> changes;
    m_held.releaseAll(m_bindings, changes);
    queue(changes);
    // Copied because pointerUp() erases from m_pointers, which would invalidate the loop's
    // iterator.
    auto pointers = m_pointers;
    for (const auto& [id, p] : pointers) pointerUp(id, p);
}

void InputMap::flush(Input& input) {
    // A step sees each key change at most once: a key let go in the same display frame it was
    // pressed is let go in the next step, so a quick tap still presses.
    std::set<Key> changed;
    auto c = m_pending.begin();
    for (; c != m_pending.end(); ++c) {
        // Stopping here, rather than skipping the one change, keeps the order of events. With X
        // down, X up and a pointer move queued, this step gets only X down; X up and the move wait
        // for the next flush. Pointer changes are not limited this way, so one step can receive
        // several.
        if (c->kind == Change::Kind::Key && !changed.insert(c->key).second) break;
        switch (c->kind) {
            case Change::Kind::Key:
                input.setKey(c->key, c->down);
                break;
            case Change::Kind::PointerDown:
                input.pointerDown(c->pointer, c->position);
                break;
            case Change::Kind::PointerMove:
                input.pointerMove(c->pointer, c->position);
                break;
            case Change::Kind::PointerUp:
                input.pointerUp(c->pointer, c->position);
                break;
            case Change::Kind::Captured:
                input.captureButton(c->captured);
                break;
        }
    }
    // Removes just what was handed over; c is the end of the queue unless a repeated key stopped
    // the loop.
    m_pending.erase(m_pending.begin(), c);
}

}  // namespace leap::sdl
