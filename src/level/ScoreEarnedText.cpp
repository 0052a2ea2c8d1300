/*
 * Shows a score in texts that follow the object's place in the camera view. Awake gathers the
 * texts and the animator, OnEnable restarts the animation, and LateUpdate turns the world position
 * into canvas coordinates. ShowScore writes to the first text found.
 */
#include "level/ScoreEarnedText.h"

#include <string>

#include "platform/Camera.h"
#include "platform/Engine.h"

namespace {

// Walks depth-first and adds a child before its own children, so the first entry is the first text
// in hierarchy order. A text on o itself is not collected.
void collectTexts(leap::GameObject& o, std::vector<leap::Text*>& out) {
    for (auto* child : o.children()) {
        if (auto* t = child->getComponent<leap::Text>()) out.push_back(t);
        collectTexts(*child, out);
    }
}

}  // namespace

void ScoreEarnedText::Awake() {
    collectTexts(gameObject(), scoretexts);
    scoretext = scoretexts.empty() ? nullptr : scoretexts.front();
    anim = gameObject().getComponent<leap::Animator>();
    expose("Destroyit", [this] { Destroyit(); });
}

void ScoreEarnedText::OnEnable() {
    // Each use of a pooled pop-up plays its animation from the start.
    if (anim) anim->play(kPopupState);
}

void ScoreEarnedText::LateUpdate() {
    // Drawn on the screen's canvas at the point of the view where the pop-up stands.
    leap::Camera* cam = engine().mainCamera();
    if (!cam) return;
    leap::Vec3 vp = cam->worldToViewportPoint(gameObject().position());
    for (auto* t : scoretexts) {
        auto* rect = t->gameObject().getComponent<leap::UIRect>();
        const leap::Canvas* canvas = rect ? rect->canvas() : nullptr;
        if (!rect || !canvas) continue;
        rect->anchor = {0.0f, 0.0f};
        // The viewport point is a fraction of the view: (0.5, 0.25) on a 1920 by 1080 reference
        // size gives (960, 270).
        rect->position = {vp.x * canvas->referenceSize.x, vp.y * canvas->referenceSize.y};
    }
}

void ScoreEarnedText::ShowScore(int score) {
    if (scoretext) scoretext->text = std::to_string(score);
}

void ScoreEarnedText::Destroyit() {
    gameObject().setActive(false);
}

void ScoreEarnedText::Freeze() {
    // Zero speed holds the animation where it is, so Unfreeze continues it from there.
    if (anim) anim->speed = 0.0f;
}

void ScoreEarnedText::Unfreeze() {
    if (anim) anim->speed = 1.0f;
}
