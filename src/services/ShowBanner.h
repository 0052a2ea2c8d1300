#pragma once

#include "platform/Behaviour.h"

// Shows the banner when its object starts in a scene.
class ShowBanner : public leap::Behaviour {
public:
    void Start() override;
};
