#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace leap {
class Button;
class GameObject;
}
class OptionsPanel;

// The touch buttons' layout edit: pictures of the four thumbs, in their size and opacity,
// dragged by finger or mouse to where the player wants them, kept on the screen and clear of
// the HUD. DONE stores the places, RESET puts them back where the game has them.
class TouchLayoutEditor : public leap::Behaviour {
public:
    leap::GameObject* panel = nullptr;
    std::array<leap::GameObject*, 4> thumbs{};  // kThumbs' order
    OptionsPanel* optionsPanel = nullptr;
    leap::Button* doneButton = nullptr;  // takes the focus

    void Update() override;

    void Open();
    void Done();
    void Reset();
    bool isOpen() const;

private:
    void place();
    struct Drag {
        std::int64_t pointer;
        std::size_t thumb;
        leap::Vec2 from;  // where the pointer went down
        leap::Vec2 start; // the thumb's offset then
    };
    std::optional<Drag> m_drag;
};
