#pragma once

#include <string_view>

#include "platform/Math.h"

// The panels and buttons the HUD hangs along the top of the view, in canvas units: each is
// placed by its top corner on the canvas's top left or top right corner. They all keep to
// the top strip of the view, above the rows where play happens.
struct HudTopPanel {
    std::string_view name;
    bool fromRight;     // hangs from the top right corner, else the top left
    leap::Vec2 offset;  // of its hanging corner from the canvas's corner (x inwards is +, y down is -)
    leap::Vec2 size;
};

inline constexpr HudTopPanel kHudTopPanels[] = {
    {"HudPlateLeft", false, {16, -10}, {612, 64}},
    {"HudPlateRight", true, {-126, -10}, {210, 64}},
    {"PauseButton", true, {-20, -10}, {68, 68}},
    // The boosts sit between the plates, in the same thin strip as the rest.
    {"AddOnPlayButton", true, {-352, -12}, {72, 60}},
};

// How far a panel reaches down from the view's top, in world units, for a view `viewHeight`
// tall shown on a canvas `canvasHeight` units tall.
constexpr float hudPanelDepth(const HudTopPanel& panel, float viewHeight, float canvasHeight) {
    return (-panel.offset.y + panel.size.y) * viewHeight / canvasHeight;
}

// The panel reaching lowest into a view `viewHeight` tall on a canvas `canvasHeight` tall: the
// camera follows x only, so its bottom edge bounds the play all along a level.
constexpr const HudTopPanel& lowestHudPanel(float viewHeight, float canvasHeight) {
    const HudTopPanel* lowest = &kHudTopPanels[0];
    for (const HudTopPanel& panel : kHudTopPanels)
        if (hudPanelDepth(panel, viewHeight, canvasHeight) > hudPanelDepth(*lowest, viewHeight, canvasHeight))
            lowest = &panel;
    return *lowest;
}

// The panel of that name; the table holds every name the HUD asks for.
constexpr const HudTopPanel& hudTopPanel(std::string_view name) {
    for (const HudTopPanel& panel : kHudTopPanels)
        if (panel.name == name) return panel;
    return kHudTopPanels[0];
}
