/*
 * Turns the live scene into one frame's plain list of sprites and widgets. Sprites come first: the
 * main camera sets the view, the sprite index proposes renderers near it, and those that are
 * enabled, named and in reach are copied. Without a camera the whole scene is walked and nothing
 * is culled. UI rects follow, each giving up to an image, a focus ring and a text. Stable sorts at
 * the end order both lists without disturbing the order of collection among equals.
 */
#include "platform/DrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/SpriteRenderer.h"
#include "platform/UI.h"

namespace leap {

namespace {
// Scales red, green and blue but not alpha: a channel of 0.5 becomes 0.3 while held.
constexpr float kPressedShade = 0.6f;
}

DrawList DrawList::collect(Engine& engine) {
    DrawList list;
    if (Camera* cam = engine.mainCamera()) {
        list.hasView = true;
        list.view = {cam->gameObject().position().xy(), cam->viewHeight(), cam->aspect, cam->background};
    }
    // Only what the view can show: a sprite whose object stands this far outside the view
    // stays unseen unless it is drawn at a size of its own that reaches in. The sprite index
    // hands over the renderers of the columns the view covers.
    constexpr float kSpriteReach = 8.0f;
    const Vec2 centre = list.view.position;
    const float halfWidth = list.view.height * list.view.aspect / 2.0f;
    const float halfHeight = list.view.height / 2.0f;
    // Tests the object's position, not its edges. With height 10 and aspect 2 the half width is
    // 10, so a small sprite is kept up to 18 units sideways from the centre. The absolute values
    // matter because a mirrored scale is negative.
    auto seen = [&](const SpriteRenderer& r, Vec2 p) {
        if (!list.hasView) return true;
        const Vec2 s = r.gameObject().lossyScale();
        const float reachX = std::max(kSpriteReach, std::abs(r.size.x * s.x));
        const float reachY = std::max(kSpriteReach, std::abs(r.size.y * s.y));
        return std::abs(p.x - centre.x) <= halfWidth + reachX &&
               std::abs(p.y - centre.y) <= halfHeight + reachY;
    };
    auto draw = [&](SpriteRenderer& r) {
        GameObject& o = r.gameObject();
        if (!r.enabled || r.sprite.empty()) return;
        const Vec2 p = o.position().xy();
        if (!seen(r, p)) return;
        Vec2 s = o.lossyScale();
        // A flip on top of a negative scale cancels out: -1 becomes 1.
        if (r.flipX) s.x = -s.x;
        if (r.flipY) s.y = -s.y;
        list.sprites.push_back({o.serial(), r.sprite, p, s, r.size, o.rotation(), r.color, r.sortingOrder});
    };
    const GameObject* previous = nullptr;
    if (list.hasView) {
        std::vector<SpriteRenderer*> near;
        // The query bounds x alone; seen checks y afterwards.
        engine.sprites().near(centre.x - halfWidth - kSpriteReach, centre.x + halfWidth + kSpriteReach, near);
        // Creation order, and the first renderer of an object is the one drawn.
        std::erase_if(near, [](SpriteRenderer* r) {
            // An object with two renderers keeps just the first, even if that one is disabled.
            const GameObject& o = r->gameObject();
            return o.isDestroyed() || !o.activeInHierarchy() || o.getComponent<SpriteRenderer>() != r;
        });
        std::sort(near.begin(), near.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
            return a->gameObject().serial() < b->gameObject().serial();
        });
        for (SpriteRenderer* r : near) draw(*r);
    } else {
        engine.scene().forEachOfType<SpriteRenderer>([&](SpriteRenderer& r) {
            // Skips further renderers of the object just visited; this relies on the walk handing
            // them over one after another.
            if (&r.gameObject() == previous) return;
            previous = &r.gameObject();
            draw(r);
        });
    }
    previous = nullptr;
    const Button* focused = engine.ui().focused();
    engine.scene().forEachOfType<UIRect>([&](UIRect& rect) {
        GameObject& o = rect.gameObject();
        if (&o == previous) return;
        previous = &o;
        const Canvas* canvas = rect.canvas();
        if (!canvas) return;
        // With several canvases the last one visited sets the size.
        list.canvasSize = canvas->referenceSize;
        if (auto* img = o.getComponent<Image>(); img && img->enabled) {
            Widget w;
            w.kind = Widget::Kind::Image;
            w.id = o.serial();
            w.rect = rect.canvasRect();
            w.sprite = img->sprite;
            w.color = img->color;
            // A held button darkens, so a thumb feels it took.
            if (auto* button = o.getComponent<Button>(); button && button->isPressed())
                w.color = {w.color.r * kPressedShade, w.color.g * kPressedShade, w.color.b * kPressedShade,
                           w.color.a};
            w.canvasOrder = canvas->sortingOrder;
            list.widgets.push_back(std::move(w));
        }
        if (focused && &focused->gameObject() == &o) {
            // The focus ring sits over the button, under its label.
            Widget ring;
            ring.kind = Widget::Kind::Image;
            // The button's other widgets carry the bare serial, so the extra bit gives the ring an
            // id of its own that stays the same from frame to frame.
            ring.id = o.serial() | kFocusRingBit;
            ring.rect = rect.canvasRect();
            ring.rect.expand(kFocusRingMargin * 2.0f);
            ring.sprite = kFocusRingSprite;
            ring.color = {1.0f, 1.0f, 1.0f, 1.0f};
            ring.canvasOrder = canvas->sortingOrder;
            list.widgets.push_back(std::move(ring));
        }
        if (auto* text = o.getComponent<Text>(); text && text->enabled && !text->text.empty()) {
            Widget w;
            w.kind = Widget::Kind::Text;
            w.id = o.serial();
            w.rect = rect.canvasRect();
            w.text = text->text;
            w.fontSize = text->fontSize;
            w.align = static_cast<int>(text->align);
            w.color = text->color;
            w.canvasOrder = canvas->sortingOrder;
            list.widgets.push_back(std::move(w));
        }
    });
    std::stable_sort(list.sprites.begin(), list.sprites.end(),
                     [](const Sprite& a, const Sprite& b) { return a.sortingOrder < b.sortingOrder; });
    // Stability is what keeps an object's image, ring and label in that order, since all three
    // carry the same canvasOrder.
    std::stable_sort(list.widgets.begin(), list.widgets.end(),
                     [](const Widget& a, const Widget& b) { return a.canvasOrder < b.canvasOrder; });
    return list;
}

}  // namespace leap
