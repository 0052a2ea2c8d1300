#pragma once

#include <functional>
#include <string>

#include "platform/GameObject.h"
#include "platform/Json.h"

// Marks the root of an object a level placed, with its level-file type, so tools can follow
// it. Objects whose life layer sits on a child (an enemy under its holder) name that child.
class PlacedObject : public leap::Component {
public:
    explicit PlacedObject(std::string typeName) : type(std::move(typeName)) {}

    std::string type;
    leap::GameObject* layerOf = nullptr;
    // Set for kinds with a state worth following: adds its fields to the object's trace entry.
    std::function<void(leap::OrderedJson& entry)> traceState;

    int layer() const { return (layerOf ? *layerOf : gameObject()).layer(); }
};
