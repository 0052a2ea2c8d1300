#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_set>

#include "platform/DrawList.h"
#include "platform/sdl/Frontend.h"

namespace leap {
class GameObject;
class Scene;
}

namespace leap::sdl {

// Whether the on-screen buttons are drawn. They come up on a touch screen and go away once
// a keyboard or gamepad is used (and back at the next touch), unless forced on or off. Hidden
// buttons still work: only their drawing is skipped.
class TouchControlsPolicy {
public:
    static constexpr std::array<std::string_view, 4> kButtonNames{"LeftButton", "RightButton", "JumpButton",
                                                                  "ShootButton"};

    TouchControlsPolicy(FrontendOptions::TouchControls mode, bool touchScreenPresent);

    void touchUsed();
    void keyboardOrPadUsed();
    bool visible() const;
    // Finds the buttons and what is drawn on them, active or not, once per scene.
    void sceneLoaded(const Scene& scene);
    // Whether the object is part of a button whose drawing is skipped now.
    bool hides(const GameObject& object) const;
    // Leaves out of the picture the widgets of the buttons (and their children) while hidden.
    void apply(DrawList& list) const;

private:
    FrontendOptions::TouchControls m_mode;
    bool m_touchActive;
    std::unordered_set<std::uint64_t> m_buttonParts;  // object serials
};

}  // namespace leap::sdl
