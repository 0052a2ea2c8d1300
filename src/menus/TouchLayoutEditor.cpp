/*
 * Lets the player drag pictures of the touch buttons and writes their places into the options.
 * Open shows the panel and place() lays the pictures out; Update then turns pointer events into
 * moves of one picture at a time, with m_drag holding the drag between frames. Until Done runs, a
 * move lives only in the picture's rect.
 */
#include "menus/TouchLayoutEditor.h"

#include "content/screens/ThumbLayout.h"
#include "core/OptionsManager.h"
#include "level/TouchControlsLayout.h"
#include "menus/OptionsPanel.h"
#include "platform/Engine.h"
#include "platform/UI.h"

bool TouchLayoutEditor::isOpen() const {
    return panel && panel->activeSelf();
}

void TouchLayoutEditor::Open() {
    if (!panel) return;
    panel->setActive(true);
    m_drag.reset();
    place();
    if (doneButton) engine().ui().setFocus(doneButton);
}

// The pictures where the options have the thumbs.
void TouchLayoutEditor::place() {
    const GameOptions& options = currentOptions(*this);
    for (std::size_t i = 0; i < thumbs.size(); ++i) {
        if (!thumbs[i]) continue;
        auto* rect = thumbs[i]->getComponent<leap::UIRect>();
        rect->size = kThumbSize;
        // The standard place goes in first and the options are applied over it, so a thumb moved
        // earlier does not keep its old place after a reset.
        rect->position = kThumbs[i].position;
        applyThumbOptions(*thumbs[i], kThumbs[i].name, options);
    }
}

void TouchLayoutEditor::Update() {
    if (!isOpen()) return;
    for (const leap::Input::PointerEvent& e : engine().input().pointerEvents()) {
        using Kind = leap::Input::PointerEvent::Kind;
        // A second finger going down during a drag is ignored, and where pictures overlap the
        // first in kThumbs' order is taken.
        if (e.kind == Kind::Down && !m_drag) {
            for (std::size_t i = 0; i < thumbs.size(); ++i) {
                auto* rect = thumbs[i] ? thumbs[i]->getComponent<leap::UIRect>() : nullptr;
                if (rect && rect->canvasRect().contains(e.pointer.position)) {
                    m_drag = Drag{e.pointer.id, i, e.pointer.position, rect->position};
                    break;
                }
            }
        } else if (m_drag && e.pointer.id == m_drag->pointer) {
            auto* rect = thumbs[m_drag->thumb]->getComponent<leap::UIRect>();
            // Measured from the start of the drag, not from the last event, so corrections by
            // keepThumbOnScreen do not add up: start x 500, pressed at 100 and now at 130, gives
            // 530.
            rect->position = m_drag->start + (e.pointer.position - m_drag->from);
            keepThumbOnScreen(*rect);
            // The release moves the thumb too, so the drag ends only after its position is used.
            if (e.kind == Kind::Up) m_drag.reset();
        }
    }
}

void TouchLayoutEditor::Done() {
    if (auto* manager = scene().findObjectOfType<OptionsManager>(); manager && manager->instance) {
        GameOptions& options = manager->instance->options;
        for (std::size_t i = 0; i < thumbs.size(); ++i) {
            const leap::Vec2 at = thumbs[i]->getComponent<leap::UIRect>()->position;
            const leap::Vec2 standard = kThumbs[i].position;
            // A thumb at its standard place gets no entry, so the options hold only places that
            // differ.
            if (at.x == standard.x && at.y == standard.y)
                options.touchLayout.erase(kThumbs[i].name);
            else
                options.touchLayout[kThumbs[i].name] = at;
        }
        manager->instance->Save();
    }
    panel->setActive(false);
    m_drag.reset();
    if (optionsPanel) optionsPanel->Open();
}

void TouchLayoutEditor::Reset() {
    if (auto* manager = scene().findObjectOfType<OptionsManager>(); manager && manager->instance) {
        // Cleared before place() below, which lays the pictures out from the options.
        manager->instance->options.touchLayout.clear();
        manager->instance->Save();
    }
    m_drag.reset();
    place();
}
