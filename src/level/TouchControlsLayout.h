#pragma once

#include <array>
#include <string_view>

#include "platform/Behaviour.h"

namespace leap {
class GameObject;
class UIRect;
}
struct GameOptions;

// The top of the screen the HUD's figures and buttons take: a moved thumb stays below it.
inline constexpr float kHudBand = 190.0f;

// Gives the thumb buttons of play the size, opacity and places the options hold, before
// the HUD first shows them.
class TouchControlsLayout : public leap::Behaviour {
public:
    std::array<leap::GameObject*, 4> thumbs{};  // left, right, jump, shoot (kThumbs' order)

    void Awake() override;
};

// One thumb as the options have it: its size scaled, its picture's opacity, its place if moved.
void applyThumbOptions(leap::GameObject& thumb, std::string_view name, const GameOptions& options);
// Moves the thumb back onto the screen and below the HUD's band at the top, if it left them.
void keepThumbOnScreen(leap::UIRect& rect);
