#pragma once

#include <string_view>

#include "platform/Scene.h"

// The behaviour of type T on the active scene object of that name, or null.
template <class T>
T* behaviourOn(const leap::Scene& scene, std::string_view name) {
    leap::GameObject* o = scene.find(name);
    return o ? o->getComponent<T>() : nullptr;
}
