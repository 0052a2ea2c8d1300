#pragma once

#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/UI.h"

// The counter of gems owned, shown while the skins or add-on panel is open.
class GemsIndicator : public leap::Behaviour {
public:
    leap::Text* gemsText = nullptr;
    leap::Animator* anim = nullptr;

    void Awake() override;
    void Start() override;

    void UpdateGemsText(int gemsNo);
    void LoadGemsText(int gemsNo);
    void FadeOutComplete();

private:
    void findText();
};
