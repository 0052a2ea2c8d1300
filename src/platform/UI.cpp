/*
 * Places widget rectangles, turns pointer events into button presses, and moves a focus for keys.
 * Each frame process() handles the pointer events first, finding buttons with hitTest() and
 * recording in m_held which pointer holds which, then calls updateFocus(). Both routes share
 * blockingOrder(), which keeps them off canvases below a modal one. Button counts its presses and
 * runs its callbacks, while UISystem holds plain pointers to buttons, so a button must call
 * forget() when it is deactivated or detached.
 */
#include "platform/UI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/InputListener.h"
#include "platform/Scene.h"

namespace leap {

const Canvas* UIRect::canvas() const {
    return gameObject().getComponentInParent<Canvas>();
}

// Resolved recursively from the root down on each call, with nothing cached. The search starts at
// the parent object, so a rectangle cannot find itself and recurse without end. For example,
// anchor (1, 0), pivot (1, 0), position (-20, 20) and size (200, 100) in a 1280x720 parent put the
// pivot at (1260, 20) and the centre at (1160, 70).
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

// Counts rather than flags, since several pointers may hold one button. The callbacks run from a
// copy of the list, so one that adds or removes callbacks does not upset the loop.
void Button::press() {
    if (!interactable) return;
    ++m_pressCount;
    if (InputListener* listener = gameObject().engine().input().listener()) listener->buttonPressed(*this);
    for (auto& f : std::vector(onPress)) f();
}

// With two pointers down the count goes 2, 1, 0, and isPressed() stays true until the last one
// lifts. A release with no press behind it is ignored. onRelease runs even if the button was
// disabled while held, so code that reacted to the press still sees its end.
void Button::release(bool click) {
    if (m_pressCount == 0) return;
    --m_pressCount;
    if (InputListener* listener = gameObject().engine().input().listener())
        listener->buttonReleased(*this, click && interactable);
    for (auto& f : std::vector(onRelease)) f();
    // Read again here: an onRelease callback that disables the button also stops the click.
    if (click && interactable)
        for (auto& f : std::vector(onClick)) f();
}

// Leaves m_pressCount alone, so isPressed() does not turn true during the callbacks.
void Button::focusClick() {
    if (!interactable) return;
    for (auto& f : std::vector(onPress)) f();
    for (auto& f : std::vector(onRelease)) f();
    for (auto& f : std::vector(onClick)) f();
}

bool Button::hitTest(Vec2 p) const {
    const UIRect* rect = gameObject().getComponent<UIRect>();
    if (!rect) return false;
    Bounds b = rect->canvasRect();
    b.expand(hitPadding * 2.0f);
    return b.contains(p);
}

// The pointers are forgotten first, so a later Up finds no holder and cannot release a second
// time. Then each outstanding press is undone without a click.
void Button::onHierarchyActiveChanged() {
    if (!gameObject().activeInHierarchy()) {
        gameObject().engine().ui().forget(this);
        while (m_pressCount > 0) release(false);
    }
}

// UISystem must not keep a pointer to a button that has left its object.
void Button::onDetach() {
    gameObject().engine().ui().forget(this);
}

namespace {

int orderOf(const GameObject& o) {
    const Canvas* c = o.getComponentInParent<Canvas>();
    return c ? c->sortingOrder : 0;
}

// The first component of type T on each object, in creation order: an object's first canvas
// or button is the one that counts.
template <class T, class F>
void forEachFirstOfType(Scene& scene, F&& f) {
    // Only the previous object is compared, so this relies on the scene visiting the components of
    // one object one after another.
    const GameObject* previous = nullptr;
    scene.forEachOfType<T>([&](T& component) {
        if (&component.gameObject() == previous) return;
        previous = &component.gameObject();
        f(component);
    });
}

}  // namespace

// With a modal canvas at order 10, canvases at 0 and 5 are blocked, while those at 10 or above
// stay reachable. Without one, the result is the lowest int and blocks nothing.
int UISystem::blockingOrder(Scene& scene) const {
    int order = std::numeric_limits<int>::min();
    forEachFirstOfType<Canvas>(scene, [&](Canvas& c) {
        if (c.modal) order = std::max(order, c.sortingOrder);
    });
    return order;
}

Button* UISystem::hitTest(Scene& scene, Vec2 p) const {
    Button* best = nullptr;
    int bestOrder = 0;
    const int floor = blockingOrder(scene);
    // Later objects draw on top within a canvas; higher canvases on top of lower ones.
    forEachFirstOfType<Button>(scene, [&](Button& button) {
        GameObject& o = button.gameObject();
        Button* b = &button;
        if (!b->interactable || !b->hitTest(p)) return;
        int order = orderOf(o);
        if (order < floor) return;
        // The >= lets the later of two buttons on equal orders win; a button on a lower order
        // never replaces one on a higher.
        if (!best || order >= bestOrder) {
            best = b;
            bestOrder = order;
        }
    });
    return best;
}

void UISystem::forget(Button* button) {
    std::erase_if(m_held, [&](const auto& entry) { return entry.second == button; });
    std::erase_if(m_lastFocus, [&](const auto& entry) { return entry.second == button; });
    if (m_focus == button) m_focus = nullptr;
}

// Null clears the focus but leaves each canvas's remembered button in place.
void UISystem::setFocus(Button* button) {
    m_focus = button;
    if (button)
        if (const Canvas* c = button->gameObject().getComponentInParent<Canvas>()) m_lastFocus[c] = button;
}

std::vector<Button*> UISystem::focusCandidates(Scene& scene) const {
    std::vector<Button*> out;
    const int floor = blockingOrder(scene);
    int top = std::numeric_limits<int>::min();
    forEachFirstOfType<Button>(scene, [&](Button& button) {
        GameObject& o = button.gameObject();
        Button* b = &button;
        auto* rect = o.getComponent<UIRect>();
        if (!rect || !b->interactable || !b->navigable) return;
        const Canvas* c = rect->canvas();
        if (!c || c->sortingOrder < floor) return;
        // Only what is on screen: pages slid aside keep their buttons out of reach.
        Bounds screen{c->referenceSize / 2, c->referenceSize};
        if (!screen.contains(rect->canvasRect().center)) return;
        // A higher canvas discards what was gathered so far: with orders 0, 5, 0 the list restarts
        // at the 5 and the last button is passed over.
        if (c->sortingOrder > top) {
            top = c->sortingOrder;
            out.clear();
        }
        if (c->sortingOrder == top) out.push_back(b);
    });
    return out;
}

void UISystem::updateFocus(Scene& scene, const Input& input) {
    std::vector<Button*> candidates = focusCandidates(scene);
    auto isCandidate = [&](Button* b) {
        return b && std::find(candidates.begin(), candidates.end(), b) != candidates.end();
    };
    // The old focus is only compared by address with the candidates. If it dropped out, the
    // canvas's remembered button is taken when it is still a candidate, otherwise the first one.
    if (!isCandidate(m_focus)) {
        m_focus = nullptr;
        if (!candidates.empty()) {
            const Canvas* c = candidates.front()->gameObject().getComponentInParent<Canvas>();
            auto last = m_lastFocus.find(c);
            setFocus(last != m_lastFocus.end() && isCandidate(last->second) ? last->second
                                                                            : candidates.front());
        }
    }
    if (!m_focus) return;

    // One direction per frame: when several nav keys go down together, the last check that matches
    // wins.
    Vec2 step;
    if (input.getKeyDown(Key::NavLeft)) step = {-1.0f, 0.0f};
    if (input.getKeyDown(Key::NavRight)) step = {1.0f, 0.0f};
    if (input.getKeyDown(Key::NavUp)) step = {0.0f, 1.0f};
    if (input.getKeyDown(Key::NavDown)) step = {0.0f, -1.0f};
    if (step.x != 0.0f || step.y != 0.0f) {
        // The rectangle exists: the focus is a candidate by now, and focusCandidates() admits no
        // button without one.
        const Bounds from = m_focus->gameObject().getComponent<UIRect>()->canvasRect();
        // Across the step: half the focused button's breadth that way.
        const float reach = std::fabs(from.size.x * step.y) / 2.0f + std::fabs(from.size.y * step.x) / 2.0f;
        Button* best = nullptr;
        bool bestInLine = false;
        float bestAlong = 0.0f, bestAcross = 0.0f;
        for (Button* b : candidates) {
            if (b == m_focus) continue;
            const Bounds to = b->gameObject().getComponent<UIRect>()->canvasRect();
            const Vec2 d = to.center - from.center;
            const float along = d.x * step.x + d.y * step.y;
            // Drops buttons behind or level with the focus; a target must lie at least one unit
            // ahead.
            if (along < 1.0f) continue;
            // The step has length one, so this cross product is the sideways distance between the
            // centres.
            const float across = std::fabs(d.x * step.y - d.y * step.x);
            // In line: the two overlap across the step, as a row under a wide button does.
            const float breadth = std::fabs(to.size.x * step.y) / 2.0f + std::fabs(to.size.y * step.x) / 2.0f;
            // Stepping right from a button 60 high to one 40 high, the limit is 30 + 20 = 50:
            // centres 45 apart in height are in line, 55 apart are not.
            const bool inLine = across < reach + breadth;
            // The nearest row or column in line first; without one, straight ahead beats a
            // nearer button off to the side.
            bool better = !best || (inLine && !bestInLine);
            // Both in line: the shorter way ahead wins, then the smaller sideways offset. Both out
            // of line: sideways distance counts double, so 150 ahead and 60 aside (270) beats 100
            // ahead and 90 aside (280).
            if (best && inLine == bestInLine) {
                if (inLine)
                    better = along < bestAlong || (along == bestAlong && across < bestAcross);
                else
                    better = along + 2.0f * across < bestAlong + 2.0f * bestAcross;
            }
            if (better) {
                best = b;
                bestInLine = inLine;
                bestAlong = along;
                bestAcross = across;
            }
        }
        if (best) setFocus(best);
    }
    // Runs after the step, so a nav key and Accept in the same frame click the newly focused
    // button.
    if (input.getKeyDown(Key::Accept)) m_focus->focusClick();
}

void UISystem::process(Scene& scene, const Input& input) {
    // The pointers first: a button pressed by hand takes the focus too.
    for (const auto& e : input.pointerEvents()) {
        auto held = m_held.find(e.pointer.id);
        Button* current = held == m_held.end() ? nullptr : held->second;
        switch (e.kind) {
            case Input::PointerEvent::Kind::Down: {
                if (current) {
                    // A second Down without an Up between them ends the old hold without a click.
                    // The entry goes before release() runs callbacks, which may change m_held
                    // themselves.
                    m_held.erase(held);
                    current->release(false);
                }
                if (Button* b = hitTest(scene, e.pointer.position)) {
                    // Recorded before press(), so if a callback deactivates the button, forget()
                    // finds this entry and removes it.
                    m_held[e.pointer.id] = b;
                    if (b->navigable) setFocus(b);
                    b->press();
                }
                break;
            }
            case Input::PointerEvent::Kind::Move: {
                if (!current) break;  // a drag from empty space presses nothing
                Button* under = hitTest(scene, e.pointer.position);
                if (under == current) break;
                // After sliding off onto empty space the pointer holds nothing, so sliding back
                // presses nothing until its next Down.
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
                // It is a click if the pointer lifts within the held button's own padded
                // rectangle.
                current->release(current->hitTest(e.pointer.position));
                break;
            }
        }
    }
    updateFocus(scene, input);
}

}  // namespace leap
