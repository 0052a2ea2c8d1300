#include "platform/DrawList.h"

#include <algorithm>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/SpriteRenderer.h"
#include "platform/UI.h"

namespace leap {

namespace {
constexpr float kPressedShade = 0.6f;
}

DrawList DrawList::collect(Engine& engine) {
    DrawList list;
    if (Camera* cam = engine.mainCamera()) {
        list.hasView = true;
        list.view = {cam->gameObject().position().xy(), cam->viewHeight(), cam->aspect, cam->background};
    }
    const Button* focused = engine.ui().focused();
    engine.scene().forEachObject([&](GameObject& o) {
        if (o.isDestroyed() || !o.activeInHierarchy()) return;
        if (auto* r = o.getComponent<SpriteRenderer>(); r && r->enabled && !r->sprite.empty()) {
            Vec2 s = o.lossyScale();
            if (r->flipX) s.x = -s.x;
            if (r->flipY) s.y = -s.y;
            list.sprites.push_back({o.serial(), r->sprite, o.position().xy(), s, r->size, o.rotation(),
                                    r->color, r->sortingOrder});
        }
        auto* rect = o.getComponent<UIRect>();
        if (!rect) return;
        const Canvas* canvas = rect->canvas();
        if (!canvas) return;
        list.canvasSize = canvas->referenceSize;
        if (auto* img = o.getComponent<Image>(); img && img->enabled) {
            Widget w;
            w.kind = Widget::Kind::Image;
            w.id = o.serial();
            w.rect = rect->canvasRect();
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
            ring.id = o.serial() | kFocusRingBit;
            ring.rect = rect->canvasRect();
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
            w.rect = rect->canvasRect();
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
    std::stable_sort(list.widgets.begin(), list.widgets.end(),
                     [](const Widget& a, const Widget& b) { return a.canvasOrder < b.canvasOrder; });
    return list;
}

}  // namespace leap
