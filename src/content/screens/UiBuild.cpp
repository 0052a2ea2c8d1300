/*
 * Supplies the building blocks of the screens: rectangles, labels, pictures, buttons, full-screen
 * canvases, and clips that fade or shrink them. The widget helpers build on one another, down to a
 * single routine that creates the object and its rectangle. Fades walk an object's children and
 * scale alphas remembered in a map that the caller shares between related clips.
 */
#include "content/screens/UiBuild.h"

#include "platform/UI.h"

namespace uibuild {

void scaleAlpha(leap::GameObject& o, float alpha, BaseAlpha& base) {
    // try_emplace stores the alpha only on the first visit and returns the stored one afterwards.
    // A veil of 0.55 faded to 0 is written as 0 but remembered as 0.55, so a later 0.5 gives
    // 0.275. An alpha set by other code after that first visit is overwritten by the next fade.
    if (auto* img = o.getComponent<leap::Image>())
        img->color.a = base.try_emplace(img, img->color.a).first->second * alpha;
    if (auto* text = o.getComponent<leap::Text>())
        text->color.a = base.try_emplace(text, text->color.a).first->second * alpha;
    // Children get the same factor, not their parent's result, so depth does not darken a widget
    // twice.
    for (auto* child : o.children()) scaleAlpha(*child, alpha, base);
}

leap::AnimationClip timedClip(float duration, bool loop) {
    leap::AnimationClip clip;
    clip.duration = duration;
    clip.loop = loop;
    return clip;
}

leap::AnimatorCondition ifTrue(int parameter) {
    return {leap::AnimatorCondition::Mode::IfTrue, parameter, 0.0f};
}

leap::AnimatorCondition ifFalse(int parameter) {
    return {leap::AnimatorCondition::Mode::IfFalse, parameter, 0.0f};
}

leap::GameObject& widget(leap::Scene& scene, std::string name, leap::GameObject* parent, leap::Vec2 anchor,
                         leap::Vec2 pivot, leap::Vec2 position, leap::Vec2 size) {
    leap::GameObject& o = scene.createObject(std::move(name), parent);
    auto& rect = o.addComponent<leap::UIRect>();
    rect.anchor = anchor;
    rect.pivot = pivot;
    // With anchor and pivot both {1, 1}, a position of {-24, -20} puts the widget's top right
    // corner 24 left of and 20 below its parent's.
    rect.position = position;
    rect.size = size;
    return o;
}

leap::GameObject& centred(leap::Scene& scene, std::string name, leap::GameObject* parent, leap::Vec2 position,
                          leap::Vec2 size) {
    return widget(scene, std::move(name), parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

std::shared_ptr<leap::AnimatorController> textShrinkController() {
    auto c = std::make_shared<leap::AnimatorController>();
    c->addState("gameUI_text_idle", timedClip(1.0f, true));
    leap::AnimationClip shrink = timedClip(0.2f);
    // A negative value means the size is not yet known. It holds one size only, so each text needs
    // a controller of its own.
    auto base = std::make_shared<float>(-1.0f);
    shrink.tracks.push_back(
        leap::keyframes({{0.0f, 1.0f}, {0.1f, 0.75f}, {0.2f, 1.0f}}, [base](leap::GameObject& o, float s) {
            auto* t = o.getComponent<leap::Text>();
            if (!t) return;
            if (*base < 0.0f) *base = t->fontSize;
            // Scales the remembered size, not the current one, which would shrink further each
            // frame. A size of 40 goes to 30 at 0.1 and back to 40 at 0.2.
            t->fontSize = *base * s;
        }));
    c->addState("gameUI_text_shrink", std::move(shrink));
    c->addTransition("gameUI_text_shrink", "gameUI_text_idle", {}, true);
    return c;
}

leap::AnimationTrack fadeOf(std::shared_ptr<BaseAlpha> base, leap::GameObject* target, float from, float to,
                            float duration) {
    // The track keeps the map alive through the shared pointer, but the target is a bare address
    // and must outlive the clip.
    return leap::keyframes({{0.0f, from}, {duration, to}}, [target, base](leap::GameObject& o, float a) {
        scaleAlpha(target ? *target : o, a, *base);
    });
}

leap::GameObject& screenCanvas(leap::Scene& scene, std::string name, int order, leap::Color dim, bool modal) {
    // Created without a parent; callers that want the canvas under another object attach it
    // afterwards.
    leap::GameObject& o = scene.createObject(std::move(name));
    o.addComponent<leap::UIRect>().stretch = true;
    auto& canvas = o.addComponent<leap::Canvas>();
    canvas.sortingOrder = order;
    canvas.modal = modal;
    // The veil sits on the canvas object itself, so a fade of the panel takes it along.
    if (dim.a > 0.0f) o.addComponent<leap::Image>().color = dim;
    return o;
}

leap::Text& label(leap::Scene& scene, std::string name, leap::GameObject& parent, leap::Vec2 position,
                  leap::Vec2 size, std::string text, float fontSize, leap::Color color,
                  leap::Text::Align align) {
    auto& t = centred(scene, std::move(name), &parent, position, size).addComponent<leap::Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.color = color;
    t.align = align;
    return t;
}

leap::Image& picture(leap::Scene& scene, std::string name, leap::GameObject& parent, leap::Vec2 position,
                     leap::Vec2 size, std::string sprite) {
    auto& img = centred(scene, std::move(name), &parent, position, size).addComponent<leap::Image>();
    img.sprite = std::move(sprite);
    img.color = kWhite;
    return img;
}

leap::Button& textButton(leap::Scene& scene, std::string name, leap::GameObject& parent, leap::Vec2 position,
                         leap::Vec2 size, std::string text, std::function<void()> onClick, float fontSize) {
    leap::GameObject& o = centred(scene, std::move(name), &parent, position, size);
    auto& img = o.addComponent<leap::Image>();
    img.sprite = "ui_panel";
    img.color = kWhite;
    auto& b = o.addComponent<leap::Button>();
    b.hitPadding = 16.0f;
    // An empty function is left out, since calling one would throw.
    if (onClick) b.onClick.push_back(std::move(onClick));
    // A child of the button, so fades reach it too. A button 360 wide with text of 56 gets a label
    // of 344 by 64.
    label(scene, "Label", o, {0, 0}, {size.x - 16.0f, fontSize + 8.0f}, std::move(text), fontSize);
    return b;
}

}  // namespace uibuild
