#pragma once

#include <string>

#include "platform/GameObject.h"

// Marks the root of an object a level placed, with its level-file type, so tools can follow
// it. Objects whose life layer sits on a child (an enemy under its holder) name that child.
class PlacedObject : public leap::Component {
public:
    explicit PlacedObject(std::string typeName) : type(std::move(typeName)) {}

    std::string type;
    leap::GameObject* layerOf = nullptr;

    int layer() const { return (layerOf ? *layerOf : gameObject()).layer(); }
};
