#include "platform/sdl/InputMap.h"

#include <algorithm>

namespace leap::sdl {

namespace {

// Past half way the stick counts as pushed; it must come back under a third to let go.
constexpr float kStickPress = 0.5f;
constexpr float kStickRelease = 0.33f;

}  // namespace

std::optional<Key> InputMap::actionFor(DeviceButton button) {
    switch (button) {
        case DeviceButton::ArrowLeft:
        case DeviceButton::KeyA:
        case DeviceButton::PadLeft:
        case DeviceButton::StickLeft:
            return Key::Left;
        case DeviceButton::ArrowRight:
        case DeviceButton::KeyD:
        case DeviceButton::PadRight:
        case DeviceButton::StickRight:
            return Key::Right;
        case DeviceButton::ArrowUp:
        case DeviceButton::KeyW:
        case DeviceButton::PadA:  // the pad's jump: the player jumps on Up, Space shoots
        case DeviceButton::PadUp:
        case DeviceButton::StickUp:
            return Key::Up;
        case DeviceButton::ArrowDown:
        case DeviceButton::KeyS:
        case DeviceButton::PadDown:
        case DeviceButton::StickDown:
            return Key::Down;
        case DeviceButton::Space:
            return Key::Space;
        case DeviceButton::Escape:
        case DeviceButton::KeyP:
        case DeviceButton::PadStart:
            return Key::Escape;
        case DeviceButton::KeyX:
        case DeviceButton::Ctrl:
        case DeviceButton::PadB:
        case DeviceButton::PadX:
            return Key::Shoot;
        case DeviceButton::Enter:
            return Key::Enter;
    }
    return std::nullopt;
}

std::optional<Key> InputMap::navigationFor(DeviceButton button) {
    switch (button) {
        case DeviceButton::ArrowLeft:
        case DeviceButton::KeyA:
        case DeviceButton::PadLeft:
        case DeviceButton::StickLeft:
            return Key::NavLeft;
        case DeviceButton::ArrowRight:
        case DeviceButton::KeyD:
        case DeviceButton::PadRight:
        case DeviceButton::StickRight:
            return Key::NavRight;
        case DeviceButton::ArrowUp:
        case DeviceButton::KeyW:
        case DeviceButton::PadUp:
        case DeviceButton::StickUp:
            return Key::NavUp;
        case DeviceButton::ArrowDown:
        case DeviceButton::KeyS:
        case DeviceButton::PadDown:
        case DeviceButton::StickDown:
            return Key::NavDown;
        case DeviceButton::Enter:
        case DeviceButton::PadA:
            return Key::Accept;
        case DeviceButton::Escape:
        case DeviceButton::PadB:
            return Key::Back;
        default:
            return std::nullopt;
    }
}

std::int64_t InputMap::touchPointerId(std::int64_t touchDevice, std::int64_t finger) {
    auto f = static_cast<std::uint64_t>(finger) & 0xff'ffff'ffffull;
    auto d = (static_cast<std::uint64_t>(touchDevice) & 0x3fffull) << 40;
    return static_cast<std::int64_t>((f | d) + 1);
}

bool InputMap::actionHeld(Key key) const {
    return std::any_of(m_held.begin(), m_held.end(), [&](const auto& held) {
        return actionFor(held.second) == key || navigationFor(held.second) == key;
    });
}

void InputMap::noteChange(std::optional<Key> action, bool before) {
    if (!action) return;
    bool after = actionHeld(*action);
    if (before != after) m_pending.push_back({Change::Kind::Key, *action, after, 0, {}});
}

void InputMap::setHeld(int device, DeviceButton b, bool down) {
    auto action = actionFor(b);
    auto navigation = navigationFor(b);
    if (!action && !navigation) return;
    bool actionBefore = action && actionHeld(*action);
    bool navigationBefore = navigation && actionHeld(*navigation);
    if (down)
        m_held.insert({device, b});
    else
        m_held.erase({device, b});
    noteChange(action, actionBefore);
    noteChange(navigation, navigationBefore);
}

void InputMap::button(int device, DeviceButton b, bool down) {
    setHeld(device, b, down);
}

void InputMap::stick(int device, float x, float y) {
    auto axis = [&](float v, DeviceButton negative, DeviceButton positive) {
        bool negHeld = m_held.count({device, negative}) > 0;
        bool posHeld = m_held.count({device, positive}) > 0;
        setHeld(device, negative, negHeld ? v < -kStickRelease : v < -kStickPress);
        setHeld(device, positive, posHeld ? v > kStickRelease : v > kStickPress);
    };
    axis(x, DeviceButton::StickLeft, DeviceButton::StickRight);
    axis(y, DeviceButton::StickUp, DeviceButton::StickDown);
}

void InputMap::pointerDown(std::int64_t id, Vec2 canvas) {
    if (m_pointers.count(id)) pointerUp(id, m_pointers[id]);  // a lost release
    m_pointers[id] = canvas;
    m_pending.push_back({Change::Kind::PointerDown, Key::Space, true, id, canvas});
}

void InputMap::pointerMove(std::int64_t id, Vec2 canvas) {
    auto it = m_pointers.find(id);
    if (it == m_pointers.end()) return;  // hovering: the game only follows held pointers
    it->second = canvas;
    m_pending.push_back({Change::Kind::PointerMove, Key::Space, true, id, canvas});
}

void InputMap::pointerUp(std::int64_t id, Vec2 canvas) {
    if (m_pointers.erase(id) == 0) return;
    m_pending.push_back({Change::Kind::PointerUp, Key::Space, false, id, canvas});
}

void InputMap::removeDevice(int device) {
    std::vector<DeviceButton> held;
    for (const auto& [d, b] : m_held)
        if (d == device) held.push_back(b);
    for (auto b : held) setHeld(device, b, false);
}

void InputMap::releaseAll() {
    auto held = m_held;
    for (const auto& [d, b] : held) setHeld(d, b, false);
    auto pointers = m_pointers;
    for (const auto& [id, p] : pointers) pointerUp(id, p);
}

void InputMap::flush(Input& input) {
    // A step sees each key change at most once: a key let go in the same display frame it was
    // pressed is let go in the next step, so a quick tap still presses.
    std::set<Key> changed;
    auto c = m_pending.begin();
    for (; c != m_pending.end(); ++c) {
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
        }
    }
    m_pending.erase(m_pending.begin(), c);
}

}  // namespace leap::sdl
