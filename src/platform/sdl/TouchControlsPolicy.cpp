/*
 * Decides from the mode and the last kind of input whether the buttons are drawn, and strips their
 * widgets from a draw list when they are not. The input notices flip one flag, which counts only
 * in Auto mode; apply consults it through visible and leaves the scene itself unchanged.
 */
#include "platform/sdl/TouchControlsPolicy.h"

#include <unordered_set>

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

void TouchControlsPolicy::apply(DrawList& list, const Scene& scene) const {
    if (visible()) return;
    // Widgets are matched by object serial, so each button's whole subtree is gathered first and
    // the list is then swept once.
    std::unordered_set<std::uint64_t> hidden;
    auto hide = [&](auto&& self, const GameObject& o) -> void {
        hidden.insert(o.serial());
        for (const GameObject* child : o.children()) self(self, *child);
    };
    for (std::string_view name : kButtonNames)
        if (const GameObject* button = scene.find(name)) hide(hide, *button);
    if (hidden.empty()) return;
    std::erase_if(list.widgets, [&](const DrawList::Widget& w) { return hidden.count(w.id) > 0; });
}

}  // namespace leap::sdl
