#pragma once

#include <vector>

#include "platform/Animator.h"
#include "platform/Behaviour.h"
#include "platform/UI.h"

// One pooled score pop-up. It rides with the view (a child of the main camera) and hands
// itself back to the pool by deactivating when its animation ends.
class ScoreEarnedText : public leap::Behaviour {
public:
    std::vector<leap::Text*> scoretexts;
    leap::Text* scoretext = nullptr;
    leap::Animator* anim = nullptr;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    void ShowScore(int score);
    void Destroyit();
    void Freeze();
    void Unfreeze();

    static constexpr const char* kPopupState = "scoreEarned_popup";
};
