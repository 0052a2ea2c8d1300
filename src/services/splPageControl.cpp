/*
 * Moves the splash through its stages: Awake hides the menu and starts the timer, and the routine
 * then raises the pop-up. A key seen in Update, or a press, leads to TaskOnClickPopUp, which
 * reverses what Awake set. The flag and the run number are static, so they survive a scene change
 * and are read together to tell one engine's run from another's.
 */
#include "services/splPageControl.h"

#include "platform/Engine.h"
#include "services/AdManagernew.h"

bool splPageControl::_isFirstTimeOpen = false;
std::uint64_t splPageControl::s_run = 0;

bool splPageControl::isFirstTimeOpen(const leap::Engine& engine) {
    // A flag left by an earlier engine in the same process carries another run number and so reads
    // as false.
    return s_run == engine.runId() && _isFirstTimeOpen;
}

void splPageControl::Awake() {
    // A new run starts with the splash not yet shown.
    if (s_run != engine().runId()) {
        s_run = engine().runId();
        _isFirstTimeOpen = false;
    }
    if (auto& analytics = engine().services().analytics) {
        leap::AnalyticsClient::Options options;
        options.crashReporting = true;
        options.logging = true;
        options.verbose = true;
        options.messaging = true;
        analytics->start(options, engine().services().settings.get(kAnalyticsKeySetting, ""));
    }
    engine().time().fixedDeltaTime = 1.0f / static_cast<float>(kTargetFrameRate);
    stopAllRoutines();
    // Later openings in a run end here, after the analytics and the time step are set but before
    // the menu is hidden.
    if (_isFirstTimeOpen) return;
    if (_loading) _loading->setActive(true);
    if (popupNetwork) popupNetwork->setActive(false);
    for (leap::GameObject* b : _bt) {
        if (b) b->setActive(false);
        if (_animMain) _animMain->enabled = false;
    }
    startRoutine(CheckNetWorkError1());
    // Set now, not when the pop-up closes, so a menu reopened within the 7 s skips the splash.
    _isFirstTimeOpen = true;
}

leap::Routine splPageControl::CheckNetWorkError1() {
    co_await leap::WaitSeconds{kWait};
    if (popupNetwork) popupNetwork->setActive(true);
}

void splPageControl::Update() {
    // Keys and the pad reach the pop-up's button too.
    if (!popupNetwork || !popupNetwork->activeInHierarchy()) return;
    const leap::Input& in = engine().input();
    if (in.getKeyDown(leap::Key::Enter) || in.getKeyDown(leap::Key::Space) || in.getKeyDown(leap::Key::Up))
        TaskOnClickPopUp();
}

void splPageControl::TaskOnClickPopUp() {
    for (leap::GameObject* b : _bt) {
        if (b) b->setActive(true);
        if (_animMain) _animMain->enabled = true;
    }
    if (AdManagernew::Instance) AdManagernew::Instance->HidenBanner();
    if (popupNetwork) popupNetwork->setActive(false);
    if (_loading) _loading->setActive(false);
}
