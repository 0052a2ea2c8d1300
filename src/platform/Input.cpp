#include "platform/Input.h"

#include "platform/InputListener.h"

namespace leap {

void Input::beginFrame() {
    m_heldBefore = m_held;
    m_pressed.fill(false);
    m_released.fill(false);
    m_pointerEvents.clear();
}

void Input::swallowKeys() {
    m_held.fill(false);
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
