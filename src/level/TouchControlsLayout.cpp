/*
 * Fits the touch buttons to the player's options on Awake: a thumb is scaled, faded and moved if
 * the options hold a place under its name, then pushed back inside the canvas.
 */
#include "level/TouchControlsLayout.h"

#include "core/OptionsManager.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

void applyThumbOptions(leap::GameObject& thumb, std::string_view name, const GameOptions& options) {
    auto* rect = thumb.getComponent<leap::UIRect>();
    auto* image = thumb.getComponent<leap::Image>();
    if (!rect || !image) return;
    // The size is multiplied in place, so a second call on the same thumb would scale it again.
    rect->size = rect->size * options.touchScale();
    image->color.a = static_cast<float>(options.touchOpacity) / 100.0f;
    if (auto moved = options.touchLayout.find(name); moved != options.touchLayout.end())
        rect->position = moved->second;
    keepThumbOnScreen(*rect);
}

void keepThumbOnScreen(leap::UIRect& rect) {
    const leap::Vec2 screen = rect.canvas() ? rect.canvas()->referenceSize : leap::Vec2{1280.0f, 720.0f};
    const leap::Bounds at = rect.canvasRect();
    leap::Vec2 shift;
    if (at.min().x < 0.0f) shift.x = -at.min().x;
    if (at.max().x > screen.x) shift.x = screen.x - at.max().x;
    if (at.min().y < 0.0f) shift.y = -at.min().y;
    // With the fallback height, a top edge at 600 passes the limit 720 - 190 = 530 and shifts by
    // -70.
    if (at.max().y > screen.y - kHudBand) shift.y = screen.y - kHudBand - at.max().y;
    rect.position = rect.position + shift;
}

void TouchControlsLayout::Awake() {
    const GameOptions& options = currentOptions(*this);
    for (leap::GameObject* thumb : thumbs)
        if (thumb) applyThumbOptions(*thumb, thumb->name(), options);
}
