#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace leap {

class InputListener;
class KeyBindings;

// Game actions. The desktop maps keyboard keys and gamepad buttons onto these. The Nav*
// actions, Accept and Back move and press the focus of on-screen buttons; they come from the
// same keys as play (arrows, Enter, escape) but keep the pad's A (jump) apart from Up.
enum class Key : std::uint8_t {
    Left,
    Right,
    Up,
    Down,
    Space,
    Escape,
    Shoot,
    Enter,
    NavLeft,
    NavRight,
    NavUp,
    NavDown,
    Accept,
    Back,
    Count
};

struct Pointer {
    std::int64_t id = 0;  // mouse 0, touches by finger id
    Vec2 position;        // canvas units, origin bottom-left
    bool down = false;
};

// Pressed and released this frame, plus held state. Fed by a back end before each frame.
class Input {
public:
    Input();
    ~Input();

    void beginFrame();
    // Something over the game (an ad card) took this frame's keys: the game sees none held.
    void swallowKeys();

    // The last change of a key in a frame wins: pressed and released say how the key stands
    // against the frame before, so an up and a down in one frame leave it held, unchanged.
    void setKey(Key key, bool down);
    bool getKey(Key key) const { return m_held[index(key)]; }
    bool getKeyDown(Key key) const { return m_pressed[index(key)]; }
    bool getKeyUp(Key key) const { return m_released[index(key)]; }

    void pointerDown(std::int64_t id, Vec2 canvasPosition);
    void pointerMove(std::int64_t id, Vec2 canvasPosition);
    void pointerUp(std::int64_t id, Vec2 canvasPosition);

    struct PointerEvent {
        enum class Kind { Down, Move, Up } kind;
        Pointer pointer;
    };
    const std::vector<PointerEvent>& pointerEvents() const { return m_pointerEvents; }

    // Told of every key change, button press and application pause; none when null.
    void setListener(InputListener* listener) { m_listener = listener; }
    InputListener* listener() const { return m_listener; }

    // Which physical button sends which action; the devices' back ends read it. The revision
    // changes with every new table.
    const KeyBindings& bindings() const { return *m_bindings; }
    void setBindings(const KeyBindings& bindings);
    std::uint64_t bindingsRevision() const { return m_bindingsRevision; }

    // "Press a key": while capturing, the next physical button pressed is handed over by name
    // instead of sending its actions; the capture then ends.
    void beginCapture();
    void cancelCapture();
    bool capturing() const { return m_capturing; }
    void captureButton(std::string button);
    std::optional<std::string> takeCaptured();

private:
    static constexpr std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    std::array<bool, kKeys> m_held{};
    std::array<bool, kKeys> m_heldBefore{};  // as the frame before left it
    std::array<bool, kKeys> m_pressed{};
    std::array<bool, kKeys> m_released{};
    std::vector<PointerEvent> m_pointerEvents;
    InputListener* m_listener = nullptr;
    std::unique_ptr<KeyBindings> m_bindings;
    std::uint64_t m_bindingsRevision = 0;
    bool m_capturing = false;
    std::optional<std::string> m_captured;
};

}  // namespace leap
