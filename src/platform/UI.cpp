#include "platform/UI.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/InputListener.h"
#include "platform/Scene.h"

namespace leap {

const Canvas* UIRect::canvas() const {
    return gameObject().getComponentInParent<Canvas>();
}

Bounds UIRect::canvasRect() const {
    Bounds parentRect;
    const GameObject* parent = gameObject().parent();
    const UIRect* parentUi = parent ? parent->getComponentInParent<UIRect>() : nullptr;
    if (parentUi) {
        parentRect = parentUi->canvasRect();
    } else {
        const Canvas* c = canvas();
        Vec2 ref = c ? c->referenceSize : Vec2{1280.0f, 720.0f};
        parentRect = {ref / 2, ref};
    }
    if (stretch) return parentRect;
    Vec2 pmin = parentRect.min();
    Vec2 at{pmin.x + anchor.x * parentRect.size.x + position.x,
            pmin.y + anchor.y * parentRect.size.y + position.y};
    Vec2 center{at.x + (0.5f - pivot.x) * size.x, at.y + (0.5f - pivot.y) * size.y};
    return {center, size};
}

void Button::press() {
    if (!interactable) return;
    ++m_pressCount;
    if (InputListener* listener = gameObject().engine().input().listener()) listener->buttonPressed(*this);
    for (auto& f : std::vector(onPress)) f();
}

void Button::release(bool click) {
    if (m_pressCount == 0) return;
    --m_pressCount;
    if (InputListener* listener = gameObject().engine().input().listener())
        listener->buttonReleased(*this, click && interactable);
    for (auto& f : std::vector(onRelease)) f();
    if (click && interactable)
        for (auto& f : std::vector(onClick)) f();
}

bool Button::hitTest(Vec2 p) const {
    const UIRect* rect = gameObject().getComponent<UIRect>();
    if (!rect) return false;
    Bounds b = rect->canvasRect();
    b.expand(hitPadding * 2.0f);
    return b.contains(p);
}

void Button::onHierarchyActiveChanged() {
    if (!gameObject().activeInHierarchy()) {
        gameObject().engine().ui().forget(this);
        while (m_pressCount > 0) release(false);
    }
}

void Button::onDetach() {
    gameObject().engine().ui().forget(this);
}

Button* UISystem::hitTest(Scene& scene, Vec2 p) const {
    Button* best = nullptr;
    int bestOrder = 0;
    // Later objects draw on top within a canvas; higher canvases on top of lower ones.
    const GameObject* previous = nullptr;
    scene.forEachOfType<Button>([&](Button& button) {
        GameObject& o = button.gameObject();
        // The first button of an object is the one that takes the press.
        if (&o == previous) return;
        previous = &o;
        Button* b = &button;
        if (!b->interactable || !b->hitTest(p)) return;
        const Canvas* c = o.getComponentInParent<Canvas>();
        int order = c ? c->sortingOrder : 0;
        if (!best || order >= bestOrder) {
            best = b;
            bestOrder = order;
        }
    });
    return best;
}

void UISystem::forget(Button* button) {
    std::erase_if(m_held, [&](const auto& entry) { return entry.second == button; });
}

void UISystem::process(Scene& scene, const Input& input) {
    for (const auto& e : input.pointerEvents()) {
        auto held = m_held.find(e.pointer.id);
        Button* current = held == m_held.end() ? nullptr : held->second;
        switch (e.kind) {
            case Input::PointerEvent::Kind::Down: {
                if (current) {
                    m_held.erase(held);
                    current->release(false);
                }
                if (Button* b = hitTest(scene, e.pointer.position)) {
                    m_held[e.pointer.id] = b;
                    b->press();
                }
                break;
            }
            case Input::PointerEvent::Kind::Move: {
                if (!current) break;  // a drag from empty space presses nothing
                Button* under = hitTest(scene, e.pointer.position);
                if (under == current) break;
                m_held.erase(e.pointer.id);
                current->release(false);
                if (under) {
                    m_held[e.pointer.id] = under;
                    under->press();
                }
                break;
            }
            case Input::PointerEvent::Kind::Up: {
                if (!current) break;
                m_held.erase(held);
                current->release(current->hitTest(e.pointer.position));
                break;
            }
        }
    }
}

}  // namespace leap
