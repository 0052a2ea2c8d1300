#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/Animator.h"
#include "platform/Scene.h"
#include "platform/UI.h"

// Small pieces the level's screens are built from: widgets, fades and plain clips.
namespace uibuild {

// Each widget's own alpha, taken the first time a fade meets it, so fades scale it rather
// than overwrite it.
using BaseAlpha = std::unordered_map<const void*, float>;

// Sets the alpha of every image and text at and under the object to its own alpha times `alpha`.
void scaleAlpha(leap::GameObject& object, float alpha, BaseAlpha& base);

// A clip of no pictures that lasts `duration`: a carrier for tracks and events.
leap::AnimationClip timedClip(float duration, bool loop = false);

leap::AnimatorCondition ifTrue(int parameter);
leap::AnimatorCondition ifFalse(int parameter);

// An object with a rectangle: at `anchor` (0..1) of its parent's rectangle, offset by
// `position`, with `pivot` (0..1) of its own `size` there.
leap::GameObject& widget(leap::Scene& scene, std::string name, leap::GameObject* parent, leap::Vec2 anchor,
                         leap::Vec2 pivot, leap::Vec2 position, leap::Vec2 size);
// The same, centred on the parent's centre.
leap::GameObject& centred(leap::Scene& scene, std::string name, leap::GameObject* parent, leap::Vec2 position,
                          leap::Vec2 size);

// A figure that shrinks and springs back when it changes: the state "gameUI_text_shrink".
std::shared_ptr<leap::AnimatorController> textShrinkController();

inline const leap::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline const leap::Color kGold{1.0f, 0.85f, 0.25f, 1.0f};
inline const leap::Color kDim{0.0f, 0.0f, 0.0f, 0.55f};

// A fade of the target (or of the animated object) and every widget under it, from one alpha
// to another. Every fade of one panel shares its map, so a widget keeps its own alpha
// whichever fade meets it first.
leap::AnimationTrack fadeOf(std::shared_ptr<BaseAlpha> base, leap::GameObject* target, float from, float to,
                            float duration);

// A full-screen canvas at the sorting order, under a dimming veil of `dim` (none when its
// alpha is 0). A modal one keeps pointers and the focus off the canvases beneath.
leap::GameObject& screenCanvas(leap::Scene& scene, std::string name, int order, leap::Color dim = kDim,
                               bool modal = false);

leap::Text& label(leap::Scene& scene, std::string name, leap::GameObject& parent, leap::Vec2 position,
                  leap::Vec2 size, std::string text, float fontSize, leap::Color color = kWhite,
                  leap::Text::Align align = leap::Text::Align::Center);

leap::Image& picture(leap::Scene& scene, std::string name, leap::GameObject& parent, leap::Vec2 position,
                     leap::Vec2 size, std::string sprite);

// A panel-framed button with a label, clicked by pointer, tap or focus.
leap::Button& textButton(leap::Scene& scene, std::string name, leap::GameObject& parent, leap::Vec2 position,
                         leap::Vec2 size, std::string text, std::function<void()> onClick,
                         float fontSize = 30.0f);

}  // namespace uibuild
