#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/Input.h"
#include "platform/KeyBindings.h"
#include "platform/Math.h"

namespace leap::sdl {

// Physical buttons the desktop knows, whatever device they sit on.
enum class DeviceButton : std::uint8_t {
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    KeyA,
    KeyD,
    KeyW,
    KeyS,
    Space,
    Enter,
    Escape,
    KeyX,
    Ctrl,
    KeyP,
    PadLeft,
    PadRight,
    PadUp,
    PadDown,
    PadA,
    PadB,
    PadX,
    PadStart,
    StickLeft,
    StickRight,
    StickUp,
    StickDown,
};

// Device events into game actions through the bindings, queued until the next fixed step
// takes them.
class InputMap {
public:
    static constexpr int kKeyboard = -1;
    static constexpr std::int64_t kMousePointer = 0;

    // The button's name in the bindings (KeyBindings).
    static const char* buttonName(DeviceButton button);
    // What the button sends with the standard bindings.
    static std::optional<Key> actionFor(DeviceButton button);
    // The menu action of the same button: focus moves, presses and goes back.
    static std::optional<Key> navigationFor(DeviceButton button);

    void setBindings(const KeyBindings& bindings) { m_bindings = bindings; }
    // While set, the next button pressed is queued as captured (Input::captureButton) and
    // sends nothing; its release sends nothing either.
    void setCapturing(bool capturing) { m_capturing = capturing; }
    // Each finger of each touch device gets its own pointer, never the mouse's.
    static std::int64_t touchPointerId(std::int64_t touchDevice, std::int64_t finger);

    void button(int device, DeviceButton button, bool down);
    // Any other key, by its name.
    void button(int device, std::string_view name, bool down);
    // Left stick, -1..1 each way, y growing downwards as pads report it.
    void stick(int device, float x, float y);
    void pointerDown(std::int64_t id, Vec2 canvas);
    void pointerMove(std::int64_t id, Vec2 canvas);
    void pointerUp(std::int64_t id, Vec2 canvas);
    // A pad unplugged: whatever it held is let go.
    void removeDevice(int device);
    // The window lost focus: everything is let go.
    void releaseAll();

    // Hands the queued changes to the game's input for the coming step; a key's second
    // change waits for the step after.
    void flush(Input& input);
    bool hasPending() const { return !m_pending.empty(); }

private:
    struct Change {
        enum class Kind { Key, PointerDown, PointerMove, PointerUp, Captured } kind;
        Key key = Key::Space;
        bool down = false;
        std::int64_t pointer = 0;
        Vec2 position;
        std::string captured;
    };
    void setHeld(int device, std::string_view button, bool down);
    void queue(const std::vector<KeyChange>& changes);

    KeyBindings m_bindings = KeyBindings::desktopDefaults();
    HeldButtons m_held;
    bool m_capturing = false;
    std::map<std::int64_t, Vec2> m_pointers;
    std::vector<Change> m_pending;
};

}  // namespace leap::sdl
