#pragma once

#include <string>
#include <unordered_map>

#include "platform/Animator.h"
#include "platform/Scene.h"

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

}  // namespace uibuild
