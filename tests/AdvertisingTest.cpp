#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/prefabs/ServicePrefabs.h"
#include "platform/Engine.h"
#include "platform/HouseAds.h"
#include "platform/UI.h"
#include "services/AdManagernew.h"
#include "services/ShowBanner.h"

namespace {

// An ad network whose readiness the test sets; it counts what the controller asks of it.
class ScriptedAds : public leap::AdNetwork {
public:
    // Answers isInterstitialReady, so a test can change it between two requests.
    bool ready = true;
    int loads = 0, shows = 0, setEventsCalls = 0;
    Events events;

    void setEvents(Events e) override {
        // Kept so that a test can play the network's part and call the callbacks itself.
        events = std::move(e);
        ++setEventsCalls;
    }
    void initialise(std::string_view, const std::vector<std::string>&) override {}
    void trackNetworkState(bool) override {}
    void validateIntegration() override {}
    void loadInterstitial() override { ++loads; }
    bool isInterstitialReady() const override { return ready; }
    void showInterstitial() override { ++shows; }
    // Fixed to true so that readiness does not stop a reward request; showRewardedVideo does
    // nothing, and the test sends the reward.
    bool isRewardedVideoAvailable() const override { return true; }
    void showRewardedVideo() override {}
    void loadBanner(BannerPosition) override {}
    void displayBanner() override {}
    void hideBanner() override {}
    void applicationPaused(bool) override {}
};

leap::HouseAdLook oneCard() {
    leap::HouseAdLook look;
    look.cards = {{"TITLE", "LINE", "ui_gem_icon"}};
    look.rewardText = "+5";
    return look;
}

struct AdWorld {
    explicit AdWorld(std::unique_ptr<leap::AdNetwork> network) {
        auto out = std::make_unique<leap::NullAudioOutput>();
        audio = out.get();
        leap::EngineConfig config;
        config.audio = std::move(out);
        auto bridge = std::make_unique<leap::HeadlessPlatformBridge>("test.package");
        platform = bridge.get();
        config.services.platform = std::move(bridge);
        config.services.ads = std::move(network);
        engine = std::make_unique<leap::Engine>(std::move(config));
        engine->log().setSink(log.sink());
        // The controller itself, with or without a client behind it.
        engine->loadSceneNow(
            "0A", [](leap::Scene& s) { s.createObject("AdManagernew").addComponent<AdManagernew>(); });
        run(2);  // started, and the first events delivered
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine->step();
    }
    void runSeconds(float seconds) { run(static_cast<int>(seconds * 50.0f + 0.5f)); }
    AdManagernew& ads() { return *AdManagernew::Instance; }
    leap::HouseAdNetwork& house() { return static_cast<leap::HouseAdNetwork&>(*engine->services().ads); }
    std::vector<std::string> counterLines() const {
        std::vector<std::string> out;
        for (const auto& [level, line] : log.lines)
            if (line.rfind("show ads1: ", 0) == 0) out.push_back(line.substr(11));
        return out;
    }

    leap::NullAudioOutput* audio = nullptr;
    leap::HeadlessPlatformBridge* platform = nullptr;
    // Declared before the engine and so destroyed after it: lines logged during shutdown still
    // have a place to go.
    leap::LogCapture log;
    std::unique_ptr<leap::Engine> engine;
};

AdWorld scriptedWorld(ScriptedAds*& client) {
    // The pointer is taken before ownership passes on. The world is built directly in the caller's
    // variable, so the log that its engine writes to does not move.
    auto c = std::make_unique<ScriptedAds>();
    client = c.get();
    return AdWorld(std::move(c));
}

struct Request {
    bool ready;
    bool ignoreCountdown;
};
struct PacingCase {
    const char* name;
    std::vector<Request> requests;
    int shows;
    std::vector<std::string> counters;  // as logged before each request
    int timeAdsCountAfter;
};

class InterstitialPacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(InterstitialPacing, ShowsWhatTheRulesAllow) {
    // The counter is static and outlives a world, yet each case expects "0" first, so the
    // controller of a new engine has to start it afresh.
    const PacingCase& c = GetParam();
    ScriptedAds* client = nullptr;
    AdWorld w = scriptedWorld(client);
    for (const Request& r : c.requests) {
        client->ready = r.ready;
        w.ads().ShowAdUnit("end_game", r.ignoreCountdown);
        w.run(1);
    }
    EXPECT_EQ(client->shows, c.shows);
    EXPECT_EQ(w.counterLines(), c.counters);
    EXPECT_EQ(AdManagernew::timeAdsCount, c.timeAdsCountAfter);
    // The position is static too, so it is checked just where a show must have set it.
    if (c.shows > 0) {
        EXPECT_EQ(AdManagernew::forceAdsPosition, "end_game");
    }
}

// A request that respects the countdown lowers the counter by one, shown or not; one that ignores
// it leaves the counter alone. In NotReadyIsForgotten the log reads 0, -1, -2: the first request
// misses, the second shows, and the third misses without counting, which leaves one show and a
// counter of -2. The first miss is not made up for later.
INSTANTIATE_TEST_SUITE_P(
    Requests, InterstitialPacing,
    ::testing::Values(
        PacingCase{"ThreeLevelEndsShowThree",
                   {{true, false}, {true, false}, {true, false}},
                   3,
                   {"0", "-1", "-2"},
                   -3},
        PacingCase{"NotReadyShowsNothingButCounts", {{false, false}}, 0, {"0"}, -1},
        PacingCase{"IgnoringTheCountdownKeepsTheCounter", {{true, true}, {true, true}}, 2, {"0", "0"}, 0},
        PacingCase{
            "NotReadyIsForgotten", {{false, false}, {true, false}, {false, true}}, 1, {"0", "-1", "-2"}, -2},
        PacingCase{"ReadyAgainAfterAMiss", {{false, true}, {true, true}}, 1, {"0", "0"}, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Advertising, FailedLoadsAreRetriedTwicePerRunThenOnlyAfterAClose) {
    ScriptedAds* client = nullptr;
    AdWorld w = scriptedWorld(client);
    EXPECT_EQ(client->loads, 1);  // the first interstitial, before the first frame
    // The first two failures each bring a new load, 1 + 2 = 3; the third and fourth just raise
    // failTime. No frame runs in between, so the retry happens inside the callback.
    for (int i = 0; i < 4; ++i) client->events.interstitialLoadFailed("no fill");
    EXPECT_EQ(client->loads, 3);
    EXPECT_EQ(w.ads().failTime, 4);
    EXPECT_FALSE(w.ads().isInterLoaded);
    // A close asks for the next ad even though the retries are used up.
    client->events.interstitialClosed();
    EXPECT_EQ(client->loads, 4);
}

TEST(Advertising, ASecondControllerRemovesItselfAndRegistersNothing) {
    ScriptedAds* client = nullptr;
    AdWorld w = scriptedWorld(client);
    AdManagernew* first = AdManagernew::Instance;
    // A value that a reset would not produce, so a restart of the pacing would show.
    AdManagernew::timeAdsCount = -7;
    // The first controller outlives the scene change and meets the one that the new scene adds.
    w.engine->loadSceneNow("0B", [](leap::Scene& s) { addAdManager(s); });
    w.run(2);
    EXPECT_EQ(AdManagernew::Instance, first);
    EXPECT_EQ(w.engine->scene().findObjectsOfType<AdManagernew>().size(), 1u);
    EXPECT_EQ(client->setEventsCalls, 1);
    EXPECT_EQ(AdManagernew::timeAdsCount, -7);  // the run's pacing goes on
}

TEST(Advertising, TheInstanceEndsWithItsEngine) {
    {
        // The inner block destroys the world, and the engine with it, before the last check.
        ScriptedAds* client = nullptr;
        AdWorld w = scriptedWorld(client);
        EXPECT_NE(AdManagernew::Instance, nullptr);
    }
    EXPECT_EQ(AdManagernew::Instance, nullptr);
}

TEST(Advertising, ARewardReportedWhilePausedArrivesAfterRealTime) {
    ScriptedAds* client = nullptr;
    AdWorld w = scriptedWorld(client);
    int paid = 0;
    w.ads().ShowRewardVideo([&] { ++paid; }, "");
    // Game time stands still from here, so a wait on scaled time would not end.
    w.engine->time().timeScale = 0.0f;
    client->events.rewardedRewarded("placement");
    // 14 frames are 0.28 s and 16 are 0.32 s, so the pay arrives after about 0.3 s.
    w.run(14);
    EXPECT_EQ(paid, 0);
    w.run(2);
    EXPECT_EQ(paid, 1);
}

TEST(HouseAds, ARewardedCardWatchedToTheEndPaysOnce) {
    AdWorld w(std::make_unique<leap::HouseAdNetwork>(oneCard(), leap::AdFill::Fill));
    int paid = 0;
    w.ads().ShowRewardVideo([&] { ++paid; }, "");
    EXPECT_EQ(w.house().showing(), leap::HouseAdNetwork::Showing::Rewarded);
    EXPECT_TRUE(w.audio->suspended());
    // The checks at 4.9 s and 5.4 s close in on a card that pays after about 5 s of watching.
    w.runSeconds(4.9f);
    EXPECT_EQ(paid, 0);
    w.runSeconds(0.5f);
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(w.house().rewardEarned());
    w.runSeconds(3.0f);
    // The pay is already in, so closing must not add a second one.
    w.house().pressClose();
    w.runSeconds(2.0f);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(w.house().showing(), leap::HouseAdNetwork::Showing::None);
    EXPECT_FALSE(w.audio->suspended());
}

TEST(HouseAds, ARewardedCardClosedEarlyPaysNothing) {
    AdWorld w(std::make_unique<leap::HouseAdNetwork>(oneCard(), leap::AdFill::Fill));
    int paid = 0;
    w.ads().ShowRewardVideo([&] { ++paid; }, "");
    w.runSeconds(2.0f);
    // Escape skips, as the card's button does; the game sees no key.
    w.engine->input().setKey(leap::Key::Escape, true);
    w.engine->step();
    EXPECT_FALSE(w.engine->input().getKeyDown(leap::Key::Escape));
    EXPECT_EQ(w.house().showing(), leap::HouseAdNetwork::Showing::None);
    // 2 s and 6 s together exceed the time a reward takes, so one still pending after the skip
    // would have come by now.
    w.runSeconds(6.0f);
    EXPECT_EQ(paid, 0);
}

TEST(HouseAds, NoFillOrNoNetworkShowsTheToastAndPaysNothing) {
    for (bool network : {true, false}) {
        // Either a network that has no ad to give or no network at all; both must end the same way
        // for the player.
        AdWorld w(network ? std::make_unique<leap::HouseAdNetwork>(oneCard(), leap::AdFill::NoFill)
                          : nullptr);
        int paid = 0;
        w.ads().ShowRewardVideo([&] { ++paid; }, "");
        w.runSeconds(6.0f);
        EXPECT_EQ(paid, 0);
        // The whole list is compared, so a second toast would fail as well.
        EXPECT_EQ(w.platform->toasts(), std::vector<std::string>{"No Internet Connection"});
        EXPECT_FALSE(AdManagernew::rewarded);
    }
}

TEST(HouseAds, NoFillFailsEveryLoadAndRetriesTwice) {
    AdWorld w(std::make_unique<leap::HouseAdNetwork>(oneCard(), leap::AdFill::NoFill));
    w.run(5);
    // The first load and its two retries have failed by now: 1 + 2 = 3.
    EXPECT_EQ(w.ads().failTime, 3);
    w.ads().ShowBanner();
    w.ads().ShowAdUnit("end_game", false);
    w.run(1);
    EXPECT_FALSE(w.house().bannerVisible());
    EXPECT_EQ(w.house().showing(), leap::HouseAdNetwork::Showing::None);
}

TEST(HouseAds, TheInterstitialClosesOnlyAfterItsCountdown) {
    AdWorld w(std::make_unique<leap::HouseAdNetwork>(oneCard(), leap::AdFill::Fill));
    ASSERT_TRUE(w.ads().IsReadySkip());
    w.ads().ShowBanner();
    w.run(1);
    EXPECT_TRUE(w.house().bannerVisible());
    w.ads().ShowAdUnit("end_game", false);
    w.run(1);
    EXPECT_EQ(w.house().showing(), leap::HouseAdNetwork::Showing::Interstitial);
    EXPECT_FALSE(w.house().bannerVisible());  // the card covers it
    // The close button is not in the scene until the countdown is over, and until then Escape has
    // no effect either.
    EXPECT_EQ(w.engine->scene().find(leap::HouseAdNetwork::kCloseButton), nullptr);
    w.engine->input().setKey(leap::Key::Escape, true);
    w.engine->step();
    w.engine->input().setKey(leap::Key::Escape, false);
    EXPECT_EQ(w.house().showing(), leap::HouseAdNetwork::Showing::Interstitial);
    w.runSeconds(3.0f);
    leap::GameObject* close = w.engine->scene().find(leap::HouseAdNetwork::kCloseButton);
    ASSERT_NE(close, nullptr);
    // A pad's A (the jump action) closes it once it may close.
    w.engine->input().setKey(leap::Key::Up, true);
    w.engine->step();
    EXPECT_EQ(w.house().showing(), leap::HouseAdNetwork::Showing::None);
    // The card had merely covered the banner, so it returns without a new ShowBanner call.
    EXPECT_TRUE(w.house().bannerVisible());
    w.run(2);
    EXPECT_TRUE(w.ads().IsReadySkip());  // the next one loaded after the close
}

TEST(HouseAds, TheShowBannerBehaviourShowsTheBannerWhenItsSceneStarts) {
    AdWorld w(std::make_unique<leap::HouseAdNetwork>(oneCard(), leap::AdFill::Fill));
    EXPECT_FALSE(w.house().bannerVisible());
    // This scene adds no controller; the behaviour finds the one that stayed on from 0A.
    w.engine->loadSceneNow("0B", [](leap::Scene& s) { s.createObject("Banner").addComponent<ShowBanner>(); });
    w.run(1);
    EXPECT_TRUE(w.house().bannerVisible());
    EXPECT_TRUE(w.log.contains("ShowBanner"));
    w.ads().HidenBanner();
    EXPECT_FALSE(w.house().bannerVisible());
    EXPECT_TRUE(w.log.contains("HiderBanner"));
}

TEST(HouseAds, ACardTakesTouchesMeantForTheGameBelowIt) {
    AdWorld w(std::make_unique<leap::HouseAdNetwork>(oneCard(), leap::AdFill::Fill));
    int gameClicks = 0;
    w.engine->loadSceneNow("1", [&](leap::Scene& s) {
        addAdManager(s);
        // Fills the screen and counts clicks, so a tap lands here unless something above takes it.
        leap::GameObject& panel = s.createObject("Panel");
        panel.addComponent<leap::UIRect>().stretch = true;
        panel.addComponent<leap::Canvas>().sortingOrder = 40;
        panel.addComponent<leap::Button>().onClick.push_back([&] { ++gameClicks; });
    });
    auto tap = [&](leap::Vec2 at) {
        // Down and up before a single step make one full click.
        w.engine->input().pointerDown(1, at);
        w.engine->input().pointerUp(1, at);
        w.engine->step();
    };
    // Proves that the panel does receive this tap; without it, the unchanged count under the card
    // would mean nothing.
    tap({100.0f, 100.0f});
    EXPECT_EQ(gameClicks, 1);
    w.ads().ShowAdUnit("end_game", false);
    w.run(1);
    tap({100.0f, 100.0f});
    EXPECT_EQ(gameClicks, 1);
    w.runSeconds(3.0f);
    leap::GameObject* close = w.engine->scene().find(leap::HouseAdNetwork::kCloseButton);
    ASSERT_NE(close, nullptr);
    // The tap that closes the card must not reach the panel beneath it as well.
    tap(close->getComponent<leap::UIRect>()->canvasRect().center);
    EXPECT_EQ(w.house().showing(), leap::HouseAdNetwork::Showing::None);
    EXPECT_EQ(gameClicks, 1);
    tap({100.0f, 100.0f});
    EXPECT_EQ(gameClicks, 2);
}

TEST(HouseAds, TheFocusGoesToTheCardsButtonAloneAndBackAfterIt) {
    struct Case {
        bool rewarded;
    };
    for (const Case& c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.rewarded ? "rewarded" : "interstitial");
        AdWorld w(std::make_unique<leap::HouseAdNetwork>(oneCard(), leap::AdFill::Fill));
        leap::Button* game = nullptr;
        w.engine->loadSceneNow("1", [&](leap::Scene& s) {
            addAdManager(s);
            leap::GameObject& panel = s.createObject("Panel");
            panel.addComponent<leap::UIRect>().stretch = true;
            panel.addComponent<leap::Canvas>().sortingOrder = 40;
            leap::GameObject& o = s.createObject("GameButton", &panel);
            o.addComponent<leap::UIRect>().size = {200.0f, 80.0f};
            game = &o.addComponent<leap::Button>();
        });
        w.run(2);
        ASSERT_EQ(w.engine->ui().focused(), game);
        if (c.rewarded) {
            w.ads().ShowRewardVideo([] {}, "");
        } else {
            w.ads().ShowAdUnit("end_game", false);
            w.run(2);
            // No button to close it yet: no ring, neither round the card nor on the game below.
            EXPECT_EQ(w.engine->ui().focused(), nullptr);
            w.runSeconds(3.0f);
        }
        w.run(2);
        leap::GameObject* close = w.engine->scene().find(leap::HouseAdNetwork::kCloseButton);
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(w.engine->ui().focused(), close->getComponent<leap::Button>());
        w.house().pressClose();
        w.run(2);
        EXPECT_EQ(w.engine->ui().focused(), game);
    }
}

TEST(CrossPromotion, AGoodListReplacesTheOldAndABadOneIsRejected) {
    ScriptedAds* client = nullptr;
    AdWorld w = scriptedWorld(client);
    EXPECT_TRUE(w.ads()._LoadMoregame.apps.empty());
    // The second entry leaves out Icon and is still accepted.
    w.ads().InitMoregame(
        R"({"apps":[{"Pkn":"com.example.one","Icon":"https://example.com/1.png"},{"Pkn":"b"}]})");
    ASSERT_EQ(w.ads()._LoadMoregame.apps.size(), 2u);
    EXPECT_EQ(w.ads()._LoadMoregame.apps[0].Icon, "https://example.com/1.png");
    EXPECT_EQ(w.ads()._LoadMoregame.apps[1].Icon, "");
    // In turn: broken JSON, a root that is no object, apps that is no array, an entry that is no
    // object, and a Pkn that is no string.
    for (const char* bad : {"{", "[]", R"({"apps":{}})", R"({"apps":[1]})", R"({"apps":[{"Pkn":3}]})"}) {
        // Emptied so that the message found below belongs to this list.
        w.log.lines.clear();
        w.ads().InitMoregame(bad);
        EXPECT_TRUE(w.log.contains("cross-promotion list rejected")) << bad;
        // The two earlier entries stay, so a list has to be checked in full before it replaces the
        // old one.
        EXPECT_EQ(w.ads()._LoadMoregame.apps.size(), 2u) << bad;
    }
}

}  // namespace
