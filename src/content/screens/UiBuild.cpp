#include "content/screens/UiBuild.h"

#include "platform/UI.h"

namespace uibuild {

void scaleAlpha(leap::GameObject& o, float alpha, BaseAlpha& base) {
    if (auto* img = o.getComponent<leap::Image>())
        img->color.a = base.try_emplace(img, img->color.a).first->second * alpha;
    if (auto* text = o.getComponent<leap::Text>())
        text->color.a = base.try_emplace(text, text->color.a).first->second * alpha;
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
    rect.position = position;
    rect.size = size;
    return o;
}

leap::GameObject& centred(leap::Scene& scene, std::string name, leap::GameObject* parent, leap::Vec2 position,
                          leap::Vec2 size) {
    return widget(scene, std::move(name), parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

}  // namespace uibuild
