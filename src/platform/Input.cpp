/*
 * Compares each action's held state with a snapshot from the frame's start and queues pointer
 * events in arrival order. beginFrame has to run before the frame's setKey and pointer calls, as
 * it takes that snapshot and empties the queue. Button capture is kept beside this and does not
 * touch the key state.
 */
#include "platform/Input.h"

#include "platform/InputListener.h"
#include "platform/KeyBindings.h"

namespace leap {

Input::Input() : m_bindings(std::make_unique<KeyBindings>(KeyBindings::desktopDefaults())) {}
Input::~Input() = default;

void Input::setBindings(const KeyBindings& bindings) {
    if (*m_bindings == bindings) return;
    *m_bindings = bindings;
    ++m_bindingsRevision;
}

void Input::beginCapture() {
    m_capturing = true;
    m_captured.reset();
}

void Input::cancelCapture() {
    m_capturing = false;
}

void Input::captureButton(std::string button) {
    if (!m_capturing) return;
    m_capturing = false;
    m_captured = std::move(button);
}

std::optional<std::string> Input::takeCaptured() {
    auto captured = std::move(m_captured);
    // A moved-from optional still holds a value, so without this reset the next call would return
    // a string again.
    m_captured.reset();
    return captured;
}

void Input::beginFrame() {
    m_heldBefore = m_held;
    m_pressed.fill(false);
    m_released.fill(false);
    m_pointerEvents.clear();
}

void Input::swallowKeys() {
    m_held.fill(false);
    // With the snapshot cleared too, a key sent down again later in this frame counts as a new
    // press.
    m_heldBefore.fill(false);
    m_pressed.fill(false);
    m_released.fill(false);
}

void Input::setKey(Key key, bool down) {
    auto i = index(key);
    if (m_held[i] == down) return;
    m_held[i] = down;
    m_pressed[i] = down && !m_heldBefore[i];
    m_released[i] = !down && m_heldBefore[i];
    if (m_listener) m_listener->keyChanged(key, down);
}

void Input::pointerDown(std::int64_t id, Vec2 p) {
    m_pointerEvents.push_back({PointerEvent::Kind::Down, {id, p, true}});
}

void Input::pointerMove(std::int64_t id, Vec2 p) {
    m_pointerEvents.push_back({PointerEvent::Kind::Move, {id, p, true}});
}

void Input::pointerUp(std::int64_t id, Vec2 p) {
    m_pointerEvents.push_back({PointerEvent::Kind::Up, {id, p, false}});
}

}  // namespace leap
