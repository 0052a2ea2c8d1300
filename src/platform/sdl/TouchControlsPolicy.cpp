/*
 * Decides whether the on-screen buttons are drawn and filters them out of the draw list while
 * hidden. The latest kind of input sets m_touchActive, which matters only in Auto mode.
 * sceneLoaded collects the serials that hides and apply look up, so it has to run for a new scene
 * before they are asked about it.
 */
#include "platform/sdl/TouchControlsPolicy.h"

#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace leap::sdl {

TouchControlsPolicy::TouchControlsPolicy(FrontendOptions::TouchControls mode, bool touchScreenPresent)
    : m_mode(mode), m_touchActive(touchScreenPresent) {}

void TouchControlsPolicy::touchUsed() {
    m_touchActive = true;
}

void TouchControlsPolicy::keyboardOrPadUsed() {
    m_touchActive = false;
}

bool TouchControlsPolicy::visible() const {
    switch (m_mode) {
        case FrontendOptions::TouchControls::On:
            return true;
        case FrontendOptions::TouchControls::Off:
            return false;
        case FrontendOptions::TouchControls::Auto:
            break;
    }
    return m_touchActive;
}

void TouchControlsPolicy::sceneLoaded(const Scene& scene) {
    m_buttonParts.clear();
    // The lambda receives itself as self to recurse through all descendants; a button nested in
    // another is simply inserted twice into the set.
    auto add = [&](auto&& self, const GameObject& o) -> void {
        m_buttonParts.insert(o.serial());
        for (const GameObject* child : o.children()) self(self, *child);
    };
    scene.forEachObject([&](const GameObject& o) {
        for (std::string_view name : kButtonNames)
            if (o.name() == name) add(add, o);
    });
}

bool TouchControlsPolicy::hides(const GameObject& object) const {
    return !visible() && m_buttonParts.count(object.serial()) > 0;
}

void TouchControlsPolicy::apply(DrawList& list) const {
    if (visible() || m_buttonParts.empty()) return;
    std::erase_if(list.widgets, [&](const DrawList::Widget& w) { return m_buttonParts.count(w.id) > 0; });
}

}  // namespace leap::sdl
