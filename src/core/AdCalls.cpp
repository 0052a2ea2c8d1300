/*
 * Passes the advertising requests of menus and levels on to the engine's optional ads service,
 * looked up afresh at each call. The rewarded video checks availability first, then installs the
 * reward callback and starts the video.
 */
#include "core/AdCalls.h"

#include "platform/Engine.h"

namespace adcalls {

bool available(leap::Engine& engine) {
    return engine.services().ads != nullptr;
}

void ShowBanner(leap::Engine& engine) {
    if (auto& ads = engine.services().ads) ads->displayBanner();
}

void HidenBanner(leap::Engine& engine) {
    if (auto& ads = engine.services().ads) ads->hideBanner();
}

void ShowRewardVideo(leap::Engine& engine, std::function<void()> reward, std::string_view placement) {
    auto& ads = engine.services().ads;
    if (!ads) return;
    if (!ads->isRewardedVideoAvailable()) {
        if (auto& platform = engine.services().platform) platform->showToast("No Internet Connection");
        return;
    }
    leap::AdNetwork::Events events;
    events.rewardedRewarded = [reward = std::move(reward)](std::string_view) {
        if (reward) reward();
    };
    // The events are handed over before the video starts, so the reward callback is already in
    // place when the video earns it.
    ads->setEvents(std::move(events));
    (void)placement;
    ads->showRewardedVideo();
}

}  // namespace adcalls
