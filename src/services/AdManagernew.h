#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/Behaviour.h"
#include "platform/Services.h"
#include "services/LoadMoregame.h"

// The one controller between the game and the ad network: banner, paced interstitials,
// rewarded videos whose reward comes back through a callback, and short toasts. The first
// copy lives across scene loads; a copy a later scene brings removes itself.
class AdManagernew : public leap::Behaviour {
public:
    // Shared by the whole run. They start over when a run's first controller is claimed, so an
    // engine that ends leaves nothing behind for the next one.
    static AdManagernew* Instance;
    static std::function<void()> rewarded;
    static float countdown;
    static int timeAdsCount;
    static std::string forceAdsPosition;
    static std::string rewardAdsPosition;

    LoadMoregame _LoadMoregame;
    bool isInterLoaded = false;
    std::string adsID;
    int failTime = 0;

    // The settings name of the ad network's application key.
    static constexpr const char* kAppKeySetting = "LEAPLING_ADS_APP_KEY";

    ~AdManagernew() override;
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    void ShowAdUnit(const std::string& position, bool ignoreCountdown);
    void ShowRewardVideo(std::function<void()> actionDone, const std::string& position);
    void ShowBanner();
    void HidenBanner();
    void ShowMessage(const std::string& msg);
    bool IsReady() const;
    bool IsReadySkip() const;
    void SetCountDown();
    void EndCountDown();
    void InitAds();
    void InitInter();
    void InitMoregame(const std::string& datamorapp);
    leap::Routine GetReward();

    void RewardedVideoAdOpenedEvent() {}
    void RewardedVideoAdClosedEvent() {}
    void RewardedVideoAvailabilityChangedEvent(bool available) { (void)available; }
    void RewardedVideoAdStartedEvent() {}
    void RewardedVideoAdEndedEvent() {}
    void RewardedVideoAdRewardedEvent(std::string_view placement);
    void RewardedVideoAdShowFailedEvent(std::string_view error) { (void)error; }
    void InterstitialAdReadyEvent() {}
    void InterstitialAdLoadFailedEvent(std::string_view error);
    void InterstitialAdShowSucceededEvent() {}
    void InterstitialAdShowFailedEvent(std::string_view error) { (void)error; }
    void InterstitialAdClickedEvent() {}
    void InterstitialAdOpenedEvent() {}
    void InterstitialAdClosedEvent();
    void BannerAdLoadedEvent() {}
    void BannerAdLoadFailedEvent(std::string_view error) { (void)error; }
    void BannerAdClickedEvent() {}
    void BannerAdScreenPresentedEvent() {}
    void BannerAdScreenDismissedEvent() {}
    void BannerAdLeftApplicationEvent() {}

private:
    leap::AdNetwork* client() const;
    void registerEvents();
    bool m_removed = false;
};
