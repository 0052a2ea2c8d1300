#pragma once

#include <string>

#include "platform/Animator.h"
#include "platform/Behaviour.h"

// The rating pop-up of a won level: any star closes it; the top one (index 4) records the
// rating in "CheckRate" and opens the game's store page.
class RateGameControl : public leap::Behaviour {
public:
    leap::Animator* _anim = nullptr;

    static constexpr int kTopStar = 4;

    void Awake() override;
    void OnEnable() override;

    void ClickStar(int i);
    // In and not yet answered: "RateGame" has played to its end and "RateGameOff" not begun.
    bool hasAppeared() const;
    void OpenLink();
    std::string GetPackageName() const;
    void DisableObject();
};
