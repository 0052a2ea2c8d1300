#pragma once

#include <cstdint>
#include <vector>

#include "platform/Animator.h"
#include "platform/Behaviour.h"

// The splash over the first opening of the main menu in a run: a loading display, the menu's
// buttons hidden, and after 7 s a pop-up whose button hands over to the menu. Every opening
// of the menu starts the analytics client and sets the frame rate.
class splPageControl : public leap::Behaviour {
public:
    static constexpr const char* kAnalyticsKeySetting = "LEAPLING_ANALYTICS_API_KEY";
    static constexpr float kWait = 7.0f;
    static constexpr int kTargetFrameRate = 50;

    leap::GameObject* popupNetwork = nullptr;
    leap::GameObject* _loading = nullptr;
    std::vector<leap::GameObject*> _bt;
    leap::Animator* _animMain = nullptr;
    // True once the splash has been shown in this run (this engine's run).
    static bool isFirstTimeOpen(const leap::Engine& engine);

    void Awake() override;
    void Update() override;
    void TaskOnClickPopUp();
    leap::Routine CheckNetWorkError1();

private:
    static bool _isFirstTimeOpen;
    static std::uint64_t s_run;
};
