#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Settings.h"

namespace leap {

class Engine;

// What every outside service may do on the main loop. attach: once, when the engine exists.
// pump: at the start of every frame, handing over work finished elsewhere (a worker thread,
// a timer); with `settle` (headless runs) it first waits for work still outstanding, so a
// result lands on a frame that depends only on the run's input and never on the machine.
class OutsideService {
public:
    virtual ~OutsideService() = default;
    virtual void attach(Engine& engine) { (void)engine; }
    virtual void pump(bool settle) { (void)settle; }
};

// The phone platform's bridge: toasts, the store page, quitting, the launching intent.
class PlatformBridge : public OutsideService {
public:
    virtual ~PlatformBridge() = default;
    virtual void showToast(std::string_view message) = 0;
    virtual std::string packageName() const = 0;
    // Opens an address with the system's handler; never through a shell.
    virtual bool openUrl(std::string_view url) = 0;
    virtual void quit() = 0;
    // The window fills the screen or not; nothing where there is no window.
    virtual void setFullScreen(bool full) { (void)full; }
    virtual std::string currentActivity() const = 0;
    // The launching intent's string extras: a tapped notification's text, on the desktop the
    // text of one that fell due while the game was closed.
    virtual std::optional<std::string> intentExtra(std::string_view key) const;
    virtual void removeIntentExtra(std::string_view key);
    virtual void putIntentExtra(std::string_view key, std::string_view value);

private:
    std::map<std::string, std::string, std::less<>> m_intentExtras;
};

// A bridge for runs without a window: toasts go to the log, addresses are not opened.
class HeadlessPlatformBridge : public PlatformBridge {
public:
    explicit HeadlessPlatformBridge(std::string packageName) : m_packageName(std::move(packageName)) {}
    void attach(Engine& engine) override { m_engine = &engine; }
    void showToast(std::string_view message) override;
    std::string packageName() const override { return m_packageName; }
    bool openUrl(std::string_view url) override;
    void quit() override;
    std::string currentActivity() const override { return "headless"; }
    const std::vector<std::string>& toasts() const { return m_toasts; }

private:
    Engine* m_engine = nullptr;
    std::string m_packageName;
    std::vector<std::string> m_toasts;
};

// Ad network client. Results arrive later as events on the main loop.
class AdNetwork : public OutsideService {
public:
    struct Events {
        std::function<void()> rewardedOpened;
        std::function<void()> rewardedClosed;
        std::function<void(bool available)> rewardedAvailabilityChanged;
        std::function<void()> rewardedStarted;
        std::function<void()> rewardedEnded;
        std::function<void(std::string_view placement)> rewardedRewarded;
        std::function<void(std::string_view error)> rewardedShowFailed;
        std::function<void()> interstitialReady;
        std::function<void(std::string_view error)> interstitialLoadFailed;
        std::function<void()> interstitialShowSucceeded;
        std::function<void(std::string_view error)> interstitialShowFailed;
        std::function<void()> interstitialClicked;
        std::function<void()> interstitialOpened;
        std::function<void()> interstitialClosed;
        std::function<void()> bannerLoaded;
        std::function<void(std::string_view error)> bannerLoadFailed;
        std::function<void()> bannerClicked;
        std::function<void()> bannerScreenPresented;
        std::function<void()> bannerScreenDismissed;
        std::function<void()> bannerLeftApplication;
    };
    enum class BannerPosition { Bottom, Top };

    virtual ~AdNetwork() = default;
    virtual void setEvents(Events events) = 0;
    virtual void initialise(std::string_view appKey, const std::vector<std::string>& adUnits) = 0;
    virtual void trackNetworkState(bool track) = 0;
    virtual void validateIntegration() = 0;
    virtual void loadInterstitial() = 0;
    virtual bool isInterstitialReady() const = 0;
    virtual void showInterstitial() = 0;
    virtual bool isRewardedVideoAvailable() const = 0;
    virtual void showRewardedVideo() = 0;
    virtual void loadBanner(BannerPosition position) = 0;
    virtual void displayBanner() = 0;
    virtual void hideBanner() = 0;
    virtual void applicationPaused(bool paused) = 0;
};

// Remote configuration service.
class RemoteConfigService : public OutsideService {
public:
    enum class DependencyStatus {
        Available,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailablePermission,
        UnavailableUpdateRequired,
        UnavailableUpdating,
        UnavailableOther
    };
    enum class TaskResult { Canceled, Faulted, Completed };
    enum class FetchStatus { Success, Failure, Pending };
    enum class FailureReason { None, Throttled, Error };
    struct FetchInfo {
        FetchStatus lastFetchStatus = FetchStatus::Pending;
        FailureReason failureReason = FailureReason::None;
        std::int64_t lastFetchTime = 0;  // seconds since the epoch
        std::int64_t throttledEndTime = 0;
    };
    struct Value {
        double number = 0.0;
        std::string text;
    };

    virtual ~RemoteConfigService() = default;
    virtual void checkAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void setDefaults(const std::map<std::string, Value>& defaults) = 0;
    virtual void fetch(double cacheExpirationSeconds, std::function<void(TaskResult)> done) = 0;
    virtual FetchInfo fetchInfo() const = 0;
    virtual void activateFetched() = 0;
    virtual Value getValue(std::string_view key) const = 0;
};

class AnalyticsClient : public OutsideService {
public:
    struct Options {
        bool crashReporting = true;
        bool logging = true;
        bool verbose = true;
        bool messaging = true;
    };
    virtual ~AnalyticsClient() = default;
    // Build and start; a second start in the same run keeps the running session.
    virtual void start(const Options& options, std::string_view apiKey) = 0;
    virtual void logEvent(std::string_view name) = 0;
};

// Local notifications, scheduled by the platform.
class NotificationPlugin : public OutsideService {
public:
    struct Request {
        std::string mainActivity;
        int id = 0;
        std::string title;
        std::string description;
        int delay = 0;
        std::string callback;
        bool special = false;
    };
    virtual ~NotificationPlugin() = default;
    virtual void schedule(const Request& request) = 0;
    virtual void cancelScheduled(std::string_view activity, int id) = 0;
    virtual void clearAll() = 0;
};

// The outside services a run has. An absent one is skipped by the game.
struct Services {
    Settings settings;
    std::unique_ptr<PlatformBridge> platform;
    std::unique_ptr<AdNetwork> ads;
    std::unique_ptr<RemoteConfigService> remoteConfig;
    std::unique_ptr<AnalyticsClient> analytics;
    std::unique_ptr<NotificationPlugin> notifications;

    void attach(Engine& engine);
    void pump(bool settle);
};

}  // namespace leap
