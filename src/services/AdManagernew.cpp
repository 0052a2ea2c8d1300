/*
 * Passes the game's ad requests to the ad network and the network's events back to the game. Awake
 * claims the single Instance and resets the shared state, then Start initialises the network,
 * loads the first ads and registers the handlers. ShowAdUnit paces interstitials by timeAdsCount
 * and countdown, and a closed one leads to the next load. ShowRewardVideo stores a callback that
 * GetReward runs after the network reports the reward. Without an ad client an interstitial
 * request shows nothing, and a rewarded one ends in a toast.
 */
#include "services/AdManagernew.h"

#include "platform/Engine.h"

AdManagernew* AdManagernew::Instance = nullptr;
std::function<void()> AdManagernew::rewarded;
float AdManagernew::countdown = 0.0f;
int AdManagernew::timeAdsCount = 0;
std::string AdManagernew::forceAdsPosition;
std::string AdManagernew::rewardAdsPosition;

namespace {

constexpr float kRewardDelay = 0.3f;

}  // namespace

// A removed copy must not clear the pointer to the controller that stays.
AdManagernew::~AdManagernew() {
    if (Instance == this) Instance = nullptr;
}

void AdManagernew::Awake() {
    // A controller of another engine (an earlier test, a tool) is no copy of this one.
    if (Instance && Instance != this && &Instance->engine() == &engine()) {
        // Start and OnApplicationPause test this flag, so a copy that still gets those calls while
        // awaiting destruction leaves the ad network alone.
        m_removed = true;
        scene().destroy(gameObject());
        return;
    }
    Instance = this;
    rewarded = nullptr;
    countdown = 0.0f;
    timeAdsCount = 0;
    forceAdsPosition.clear();
    rewardAdsPosition.clear();
    adsID = engine().services().settings.get(kAppKeySetting, "");
    engine().keepAcrossLoads(gameObject());
}

leap::AdNetwork* AdManagernew::client() const {
    return engine().services().ads.get();
}

void AdManagernew::Start() {
    if (m_removed) return;
    InitAds();
    InitInter();
    _LoadMoregame = LoadMoregame{};
    registerEvents();
    if (auto* ads = client()) ads->loadBanner(leap::AdNetwork::BannerPosition::Bottom);
}

void AdManagernew::InitAds() {
    auto* ads = client();
    if (!ads) return;
    ads->initialise(adsID, {"rewardedvideo", "interstitial", "banner"});
    ads->trackNetworkState(true);
    ads->validateIntegration();
}

void AdManagernew::InitInter() {
    if (auto* ads = client(); ads && !isInterLoaded) ads->loadInterstitial();
}

// The handlers capture this, so they are valid just as long as the controller lives;
// keepAcrossLoads holds it through scene changes.
void AdManagernew::registerEvents() {
    auto* ads = client();
    if (!ads) return;
    leap::AdNetwork::Events e;
    e.rewardedOpened = [this] { RewardedVideoAdOpenedEvent(); };
    e.rewardedClosed = [this] { RewardedVideoAdClosedEvent(); };
    e.rewardedAvailabilityChanged = [this](bool a) { RewardedVideoAvailabilityChangedEvent(a); };
    e.rewardedStarted = [this] { RewardedVideoAdStartedEvent(); };
    e.rewardedEnded = [this] { RewardedVideoAdEndedEvent(); };
    e.rewardedRewarded = [this](std::string_view p) { RewardedVideoAdRewardedEvent(p); };
    e.rewardedShowFailed = [this](std::string_view err) { RewardedVideoAdShowFailedEvent(err); };
    e.interstitialReady = [this] { InterstitialAdReadyEvent(); };
    e.interstitialLoadFailed = [this](std::string_view err) { InterstitialAdLoadFailedEvent(err); };
    e.interstitialShowSucceeded = [this] { InterstitialAdShowSucceededEvent(); };
    e.interstitialShowFailed = [this](std::string_view err) { InterstitialAdShowFailedEvent(err); };
    e.interstitialClicked = [this] { InterstitialAdClickedEvent(); };
    e.interstitialOpened = [this] { InterstitialAdOpenedEvent(); };
    e.interstitialClosed = [this] { InterstitialAdClosedEvent(); };
    e.bannerLoaded = [this] { BannerAdLoadedEvent(); };
    e.bannerLoadFailed = [this](std::string_view err) { BannerAdLoadFailedEvent(err); };
    e.bannerClicked = [this] { BannerAdClickedEvent(); };
    e.bannerScreenPresented = [this] { BannerAdScreenPresentedEvent(); };
    e.bannerScreenDismissed = [this] { BannerAdScreenDismissedEvent(); };
    e.bannerLeftApplication = [this] { BannerAdLeftApplicationEvent(); };
    ads->setEvents(std::move(e));
}

void AdManagernew::ShowAdUnit(const std::string& position, bool ignoreCountdown) {
    engine().log().info("show ads1: " + std::to_string(timeAdsCount));
    // The count drops even when no ad is ready, so dropped requests bring the next ad nearer too.
    if (!ignoreCountdown) --timeAdsCount;
    auto* ads = client();
    // Not ready: the request is dropped, not remembered.
    if (!ads || !ads->isInterstitialReady()) return;
    // A paced request is held back while both limits stand. With timeAdsCount 3 and countdown 30
    // the count falls to 2 and no ad shows; from 1 it falls to 0 and the ad shows, as it does once
    // countdown is negative.
    if (!ignoreCountdown && timeAdsCount >= 1 && countdown >= 0.0f) return;
    SetCountDown();
    forceAdsPosition = position;
    ads->showInterstitial();
}

// countdown is the delay, and it does not tick here: it keeps its value until EndCountDown sets it
// to -1, which lifts the time limit in ShowAdUnit.
void AdManagernew::SetCountDown() {
    invoke([this] { EndCountDown(); }, countdown);
}

void AdManagernew::EndCountDown() {
    countdown = -1.0f;
}

void AdManagernew::ShowRewardVideo(std::function<void()> actionDone, const std::string& position) {
    if (!IsReady()) {
        ShowMessage("No Internet Connection");
        return;
    }
    rewarded = std::move(actionDone);
    rewardAdsPosition = position;
    // IsReady has already shown that the client exists, so it is used unchecked.
    client()->showRewardedVideo();
}

bool AdManagernew::IsReady() const {
    auto* ads = client();
    return ads && ads->isRewardedVideoAvailable();
}

bool AdManagernew::IsReadySkip() const {
    auto* ads = client();
    return ads && ads->isInterstitialReady();
}

void AdManagernew::RewardedVideoAdRewardedEvent(std::string_view placement) {
    (void)placement;
    if (rewarded) startRoutine(GetReward());
}

leap::Routine AdManagernew::GetReward() {
    // Real time: the reward also arrives while the game is paused.
    co_await leap::WaitRealSeconds{kRewardDelay};
    // Tested again because another controller's Awake may have cleared the shared callback during
    // the wait.
    if (rewarded) rewarded();
}

void AdManagernew::InterstitialAdLoadFailedEvent(std::string_view error) {
    (void)error;
    isInterLoaded = false;
    ++failTime;
    // The first and second failures load again, the third and later ones do not, which ends a run
    // of failing loads.
    if (failTime <= 2)
        if (auto* ads = client()) ads->loadInterstitial();
}

void AdManagernew::InterstitialAdClosedEvent() {
    if (auto* ads = client()) ads->loadInterstitial();
}

void AdManagernew::ShowBanner() {
    if (auto* ads = client()) ads->displayBanner();
    engine().log().info("ShowBanner");
}

void AdManagernew::HidenBanner() {
    if (auto* ads = client()) ads->hideBanner();
    engine().log().info("HiderBanner");
}

void AdManagernew::ShowMessage(const std::string& msg) {
    if (auto& platform = engine().services().platform) platform->showToast(msg);
}

void AdManagernew::OnApplicationPause(bool paused) {
    if (m_removed) return;
    if (auto* ads = client()) ads->applicationPaused(paused);
}

void AdManagernew::InitMoregame(const std::string& datamorapp) {
    std::string problem;
    // parse fills problem whenever it returns nothing, and the current list is replaced after the
    // whole text has passed.
    std::optional<LoadMoregame> list = LoadMoregame::parse(datamorapp, problem);
    if (!list) {
        engine().log().warning("cross-promotion list rejected (" + problem + "); the previous list is kept");
        return;
    }
    _LoadMoregame = std::move(*list);
}
