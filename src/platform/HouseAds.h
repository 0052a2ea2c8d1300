#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/Services.h"

namespace leap {

class GameObject;
class Image;
class Text;
class UIRect;

// One advertisement of the game's own: a picture from the sprites and two lines of text.
struct HouseAdCard {
    std::string title;
    std::string line;
    std::string sprite;
};

// What the house ads show, supplied by the game: its cards, its panel art, the words on
// the rewarded card once it has paid.
struct HouseAdLook {
    std::vector<HouseAdCard> cards;
    std::string panelSprite;
    std::string rewardText;
    float closeDelay = 3.0f;      // seconds before an interstitial can be closed
    float rewardedLength = 5.0f;  // seconds a rewarded card must run to pay
};

enum class AdFill { Fill, NoFill };

// An ad network that needs no network: full-screen cards and a banner strip drawn with the
// game's own widgets over everything else. Events reach the game at the next frame's start.
// Cards count real time, pause the game's sound, take every key while up (Escape closes or
// skips; Enter, Space or the pad's A close once allowed) and swallow touches and clicks
// outside their own button.
class HouseAdNetwork : public AdNetwork {
public:
    enum class Showing { None, Interstitial, Rewarded };
    static constexpr const char* kCloseButton = "AdCloseButton";
    static constexpr const char* kRewardedPlacement = "DefaultRewardedVideo";

    HouseAdNetwork(HouseAdLook look, AdFill fill) : m_look(std::move(look)), m_fill(fill) {}

    void attach(Engine& engine) override { m_engine = &engine; }
    void pump(bool settle) override;

    void setEvents(Events events) override { m_events = std::move(events); }
    void initialise(std::string_view appKey, const std::vector<std::string>& adUnits) override;
    void trackNetworkState(bool track) override { m_trackNetwork = track; }
    void validateIntegration() override;
    void loadInterstitial() override;
    bool isInterstitialReady() const override { return m_interstitialReady; }
    void showInterstitial() override;
    bool isRewardedVideoAvailable() const override;
    void showRewardedVideo() override;
    void loadBanner(BannerPosition position) override;
    void displayBanner() override;
    void hideBanner() override;
    void applicationPaused(bool paused) override { m_paused = paused; }

    // The card's button: closes a card that may close, skips a rewarded one still running.
    void pressClose();
    Showing showing() const { return m_showing; }
    bool bannerVisible() const;
    float secondsLeft() const { return m_left; }
    bool rewardEarned() const { return m_rewardEarned; }

private:
    void queue(std::function<void()> event) { m_queue.push_back(std::move(event)); }
    void buildOverlay();
    void openCard(Showing kind);
    void closeCard();
    void refreshCard();
    void setProgress(float total);
    void tick(float dt);
    const HouseAdCard* nextCard();

    HouseAdLook m_look;
    AdFill m_fill;
    Engine* m_engine = nullptr;
    Events m_events;
    std::deque<std::function<void()>> m_queue;
    std::string m_appKey;
    std::vector<std::string> m_units;
    bool m_initialised = false;
    bool m_trackNetwork = false;
    bool m_paused = false;
    bool m_interstitialReady = false;
    bool m_interstitialLoading = false;
    bool m_bannerLoaded = false;
    bool m_bannerWanted = false;
    BannerPosition m_bannerPosition = BannerPosition::Bottom;
    Showing m_showing = Showing::None;
    float m_left = 0.0f;
    bool m_rewardEarned = false;
    std::size_t m_nextCard = 0;

    GameObject* m_root = nullptr;
    GameObject* m_banner = nullptr;
    Image* m_bannerIcon = nullptr;
    Text* m_bannerText = nullptr;
    GameObject* m_card = nullptr;
    Text* m_tag = nullptr;
    Image* m_icon = nullptr;
    Text* m_title = nullptr;
    Text* m_line = nullptr;
    Text* m_countdown = nullptr;
    UIRect* m_progress = nullptr;
    GameObject* m_closeButton = nullptr;
    Text* m_closeLabel = nullptr;
};

}  // namespace leap
