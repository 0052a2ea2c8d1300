#pragma once

#include "platform/Behaviour.h"

class WinningFlag;

namespace leap {
class Animator;
class SpriteRenderer;
}  // namespace leap

// The finish beacon's flower: opens once the level is won. Only a picture: it reads the
// beacon's state and changes nothing else, so a win plays out the same with or without it.
class FinishBloom : public leap::Behaviour {
public:
    static constexpr const char* kOpenParameter = "isOpen";

    WinningFlag* flag = nullptr;
    leap::Animator* anim = nullptr;
    leap::SpriteRenderer* picture = nullptr;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
