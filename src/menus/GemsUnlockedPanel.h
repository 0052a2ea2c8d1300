#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "platform/UI.h"

// The announcement of a batch of gems granted, with a picture that grows with the amount.
class GemsUnlockedPanel : public leap::Behaviour {
public:
    leap::Text* gemsText = nullptr;
    leap::Image* gemsImage = nullptr;
    std::string gems1, gems2, gems3, gems4, gems5, gems6;

    void Awake() override;

    void Display(int gemsCount);
    void CloseButtonPressed();
    void DeactivateObject();
};
