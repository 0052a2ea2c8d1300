/*
 * Runs the remote configuration service and its controller in a real engine against a local HTTP
 * server, where the request path selects the answer. A run loads a scene with the controller,
 * steps some frames, then compares the controller's fields, the stored preferences and the log. A
 * usable answer replaces and stores the values, a failed one keeps the earlier values but still
 * reports done, and without a usable address the service is not initialized. Runs with settled
 * services expect the outcome within three frames; the others leave the fetch pending until the
 * server releases its reply.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "LocalHttpServer.h"
#include "platform/Engine.h"
#include "platform/desktop/HttpRemoteConfig.h"
#include "services/RemoteConfigControl.h"

namespace {

// The fractions show truncation toward zero: 2.9 becomes 2 and -1.5 becomes -1, where rounding
// down would give -2. The unused boolean checks that an unknown field does not spoil the document.
constexpr const char* kGood =
    R"({"ads_bt": 2.9, "banner": -1.5, "icon_moregame_1": "https://example.com/1.png",
  "pkn_moregame_1": "com.example.one", "icon_moregame_2": "https://example.com/2.png",
  "pkn_moregame_2": "com.example.two", "ios": 1, "unused": true})";

LocalHttpServer::Reply answer(const LocalHttpServer::Received& r) {
    if (r.path == "/good") return {200, kGood};
    if (r.path == "/missing") return {404, "not here"};
    // The last value holds the reply back until release() is called. The body is the good one, so
    // a late answer would be applied if anything still listened.
    if (r.path == "/stall") return {200, kGood, {}, true};
    if (r.path == "/malformed") return {200, R"({"ads_bt": 3, )"};
    if (r.path == "/array") return {200, "[1, 2]"};
    if (r.path == "/nested") return {200, R"({"ads_bt": {"a": 1}})"};
    // 70 * 1024 is 71680 bytes of text, past the 65536-byte limit.
    if (r.path == "/huge") return {200, "{\"icon_moregame_1\": \"" + std::string(70 * 1024, 'x') + "\"}"};
    if (r.path == "/throttled") return {429, "", {"Retry-After: 60"}};
    // Drops the six characters of "/wait/", so "/wait/60" sends Retry-After: 60.
    if (r.path.starts_with("/wait/")) return {503, "", {"Retry-After: " + r.path.substr(6)}};
    return {500, ""};
}

// One engine with a remote configuration service and a captured log. Call storeEarlierValues()
// before start() so that the controller finds the values when it comes up.
struct ConfigRun {
    ConfigRun(std::optional<std::string> url, bool settle, long timeoutMs = 2000,
              leap::HttpRemoteConfig::Clock clock = {}) {
        leap::EngineConfig config;
        config.settleServices = settle;
        config.services.remoteConfig =
            std::make_unique<leap::HttpRemoteConfig>(std::move(url), timeoutMs, std::move(clock));
        engine = std::make_unique<leap::Engine>(std::move(config));
        engine->log().setSink(log.sink());
    }
    // What an earlier start left in the store.
    void storeEarlierValues() {
        auto& p = engine->prefs();
        p.setInt("ads_bt", 5);
        // The banner is stored as "remote_banner" although the document calls it "banner".
        p.setInt("remote_banner", 1);
        p.setString("iconMoregame1", "old-icon");
        p.setString("pknMoregame1", "old.package");
        p.setInt("ios", 3);
    }
    RemoteConfigControl& start() {
        engine->loadSceneNow("0A", [&](leap::Scene& s) {
            control = &s.createObject("RemoteConfigControl").addComponent<RemoteConfigControl>();
        });
        // Set before the first step, so a fetch that ends in an early frame is still counted.
        control->OnFetchDone = [this] { ++fetchDone; };
        return *control;
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine->step();
    }
    int errorLines() const {
        int n = 0;
        // The comparison adds 1 for an error line and 0 for any other.
        for (const auto& [level, line] : log.lines) n += level == leap::LogLevel::Error;
        return n;
    }

    // Declared before engine, so it is destroyed later and can take lines logged while the engine
    // shuts down.
    leap::LogCapture log;
    std::unique_ptr<leap::Engine> engine;
    // Points into the loaded scene, so it must not be used once another scene has replaced that
    // one.
    RemoteConfigControl* control = nullptr;
    int fetchDone = 0;
};

TEST(RemoteConfig, AGoodDocumentIsAppliedTruncatedAndStored) {
    LocalHttpServer server(answer);
    ConfigRun r(server.url("/good"), true);
    RemoteConfigControl& c = r.start();
    r.run(3);
    EXPECT_EQ(r.fetchDone, 1);
    EXPECT_TRUE(c.isServiceInitialized);
    EXPECT_TRUE(c.isDataFetched);
    EXPECT_EQ(c.ads_bt, 2);
    EXPECT_EQ(c._banner, -1);
    // The controller's names run one behind the document's: _iconURL takes icon_moregame_1 and
    // _pknURL1 takes pkn_moregame_2. The preference keys keep the document's numbers.
    EXPECT_EQ(c._iconURL, "https://example.com/1.png");
    EXPECT_EQ(c._pknURL1, "com.example.two");
    EXPECT_EQ(c.ios, 1);
    auto& p = r.engine->prefs();
    EXPECT_EQ(p.getInt("ads_bt"), 2);
    EXPECT_EQ(p.getInt("remote_banner"), -1);
    EXPECT_EQ(p.getString("iconMoregame2"), "https://example.com/2.png");
    EXPECT_EQ(p.getString("pknMoregame1"), "com.example.one");
    EXPECT_EQ(p.getInt("ios"), 1);
    EXPECT_TRUE(r.log.contains("Fetch completed successfully!"));
    EXPECT_TRUE(r.log.contains("Remote data loaded and ready (last fetch time "));
    EXPECT_EQ(RemoteConfigControl::instance, &c);
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].method, "GET");
}

struct FailureCase {
    const char* path;
    const char* line;  // the controller's own line besides "Fetch encountered an error."
    long timeoutMs;
};

class RemoteConfigFailure : public ::testing::TestWithParam<FailureCase> {};

// Every case ends the same way: the callback fires once, the stored values stay in force, and the
// failure is logged below error level.
TEST_P(RemoteConfigFailure, KeepsTheStoredValuesAndStillReportsDone) {
    const FailureCase& f = GetParam();
    LocalHttpServer server(answer);
    ConfigRun r(server.url(f.path), true, f.timeoutMs);
    r.storeEarlierValues();
    RemoteConfigControl& c = r.start();
    r.run(3);
    EXPECT_EQ(r.fetchDone, 1);
    EXPECT_FALSE(c.isDataFetched);
    EXPECT_TRUE(r.log.contains("Fetch encountered an error."));
    EXPECT_TRUE(r.log.contains(f.line));
    EXPECT_EQ(r.errorLines(), 0);
    EXPECT_EQ(c.ads_bt, 5);
    EXPECT_EQ(c._banner, 1);
    EXPECT_EQ(c._iconURL, "old-icon");
    // No second icon was stored earlier, so this stays empty; together with the missing
    // iconMoregame2 key below it shows that nothing of the failed answer got through.
    EXPECT_EQ(c._iconURL1, "");
    EXPECT_EQ(c.ios, 3);
    auto& p = r.engine->prefs();
    EXPECT_EQ(p.getInt("ads_bt"), 5);
    EXPECT_EQ(p.getString("iconMoregame1"), "old-icon");
    EXPECT_FALSE(p.hasKey("iconMoregame2"));
    // The stored banner is the default the service answers with.
    EXPECT_EQ(r.engine->services().remoteConfig->getValue("banner").number, 1.0);
}

// The stalled case has a 300 ms timeout because its reply never comes and the run has to wait the
// timeout out. The test name skips the path's leading slash, which a test name may not contain.
INSTANTIATE_TEST_SUITE_P(Answers, RemoteConfigFailure,
                         ::testing::Values(FailureCase{"/missing", "Fetch failed for unknown reason", 2000},
                                           FailureCase{"/stall", "Fetch failed for unknown reason", 300},
                                           FailureCase{"/malformed", "the answer is not usable: not JSON",
                                                       2000},
                                           FailureCase{"/array", "not a JSON object", 2000},
                                           FailureCase{"/nested", "\"ads_bt\" is neither", 2000},
                                           FailureCase{"/huge", "larger than 65536 bytes", 2000},
                                           FailureCase{"/throttled", "Fetch throttled until ", 2000}),
                         [](const auto& test) { return std::string(test.param.path + 1); });

// However long the server asks to wait, the end of the wait is a real date, at most a day on.
TEST(RemoteConfig, AThrottledWaitIsCutToADay) {
    LocalHttpServer server(answer);
    // The fixed clock, 1700000000, is 2023-11-14 22:13:20 UTC. 60 seconds gives 22:14:20, a
    // negative wait counts as none, and the last two are cut to 86400 seconds, the same time next
    // day. The third is the largest signed 64-bit number, which would overflow when added to the
    // clock; the fourth does not fit 64 bits at all.
    const std::pair<const char*, const char*> waits[] = {
        {"60", "2023-11-14 22:14:20 UTC"},
        {"-5", "2023-11-14 22:13:20 UTC"},
        {"9223372036854775807", "2023-11-15 22:13:20 UTC"},
        {"99999999999999999999999", "2023-11-15 22:13:20 UTC"},
    };
    for (const auto& [wait, until] : waits) {
        ConfigRun r(server.url(std::string("/wait/") + wait), true, 2000, [] { return 1'700'000'000; });
        r.start();
        r.run(3);
        EXPECT_TRUE(r.log.contains(std::string("Fetch throttled until ") + until)) << wait;
    }
}

TEST(RemoteConfig, WithoutAnAddressOneErrorLineAndNothingChanges) {
    // No address and one that is not HTTP must end alike: the service never starts, so no fetch is
    // reported.
    for (std::optional<std::string> url :
         {std::optional<std::string>{}, std::optional<std::string>{"file:///etc/passwd"}}) {
        ConfigRun r(url, true);
        RemoteConfigControl& c = r.start();
        r.run(3);
        EXPECT_EQ(r.errorLines(), 1);
        EXPECT_FALSE(c.isServiceInitialized);
        EXPECT_EQ(r.fetchDone, 0);
        // With nothing stored earlier, 1 and 0 are the controller's own starting values, and they
        // are not written to the preferences either.
        EXPECT_EQ(c.ads_bt, 1);
        EXPECT_EQ(c._banner, 0);
        EXPECT_EQ(c._pknURL, "");
        EXPECT_FALSE(r.engine->prefs().hasKey("ads_bt"));
        EXPECT_FALSE(r.engine->prefs().hasKey("remote_banner"));
    }
}

TEST(RemoteConfig, AFetchNeverHoldsUpAFrame) {
    LocalHttpServer server(answer);
    // Services are not settled here, so steps do not wait for the reply, and the 10-second timeout
    // keeps the stall from ending as a failure first.
    ConfigRun r(server.url("/stall"), false, 10000);
    RemoteConfigControl& c = r.start();
    r.run(100);  // the server says nothing all this while
    EXPECT_EQ(r.engine->time().frameCount, 100u);
    EXPECT_EQ(r.fetchDone, 0);
    EXPECT_TRUE(r.log.contains("Fetching data..."));
    server.release();
    // Waits up to about 5 seconds (500 rounds of 10 ms) but stops at the first frame that reports
    // the fetch done.
    for (int i = 0; i < 500 && r.fetchDone == 0; ++i) {
        r.run(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(r.fetchDone, 1);
    EXPECT_EQ(c.ads_bt, 2);
}

TEST(RemoteConfig, AnAnswerAfterTheMenuIsGoneIsDropped) {
    LocalHttpServer server(answer);
    ConfigRun r(server.url("/stall"), false, 10000);
    r.start();
    // Gives the controller frames to start its fetch before the scene is replaced.
    r.run(2);
    r.engine->loadSceneNow("0B", [](leap::Scene&) {});
    EXPECT_EQ(RemoteConfigControl::instance, nullptr);
    server.release();
    // Half a second of frames gives the released answer time to arrive, so the zero count means it
    // was dropped and not merely late.
    for (int i = 0; i < 100; ++i) {
        r.run(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(r.fetchDone, 0);
    EXPECT_FALSE(r.engine->prefs().hasKey("ads_bt"));
}

}  // namespace
