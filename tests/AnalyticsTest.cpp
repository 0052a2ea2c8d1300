/*
 * Drives the file analytics client inside a real engine and judges it by what it leaves behind:
 * JSON lines on disk, the session marker, the requests a local server receives and the log.
 * AnalyticsRun builds the engine and client over a temporary folder with a fixed clock; a test
 * then starts the session, shows scenes or logs events, and reads the lines back. The engine owns
 * the client, so a test that needs a clean stop resets the engine first and looks at the files
 * afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "LocalHttpServer.h"
#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/desktop/FileAnalytics.h"

namespace fs = std::filesystem;

namespace {

struct AnalyticsRun {
    // Takes the config by value because it overwrites the folder and the clock; the other
    // settings, such as maxBytes or batch, stay as the test chose them.
    explicit AnalyticsRun(leap::FileAnalytics::Config config) {
        // The process number and the test name keep tests that run side by side out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("leapling-analytics-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process numbers come round again, and a marker left by an old run would look like a
        // session that never stopped.
        fs::remove_all(dir);
        fs::create_directories(dir);
        config.dir = dir;
        config.clock = [] { return std::int64_t{1700000000}; };
        leap::EngineConfig e;
        auto client = std::make_unique<leap::FileAnalytics>(std::move(config));
        // The raw pointer is taken before ownership moves into the engine's services; it dangles
        // once the engine is reset.
        analytics = client.get();
        e.services.analytics = std::move(client);
        engine = std::make_unique<leap::Engine>(std::move(e));
        // The sink is attached after the engine is built, so lines logged during construction are
        // not captured.
        engine->log().setSink(log.sink());
        engine->log().setMinimumLevel(leap::LogLevel::Debug);
    }
    ~AnalyticsRun() {
        // Stopping the engine still writes session_end and removes the marker, so it has to happen
        // while the folder exists.
        engine.reset();
        fs::remove_all(dir);
    }
    void start(const std::string& key = "") { analytics->start({}, key); }
    void show(const std::string& scene) {
        engine->loadSceneNow(scene, [](leap::Scene&) {});
        engine->step();
    }
    // Reads one JSON value per line. A file that does not exist gives an empty vector, so a caller
    // checks for that before it indexes.
    static std::vector<leap::Json> lines(const fs::path& file) {
        std::vector<leap::Json> out;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) out.push_back(leap::Json::parse(line));
        return out;
    }

    fs::path dir;
    leap::LogCapture log;
    leap::FileAnalytics* analytics = nullptr;
    std::unique_ptr<leap::Engine> engine;
};

TEST(Analytics, RecordsTheSessionItsScreensAndTripsToTheBackground) {
    AnalyticsRun r({});
    r.show("0A");
    // The scene 0A was shown before the start, so it gets no line of its own then; its screen_view
    // follows session_start.
    r.start();
    r.start();  // the menu opens again: the same session goes on
    r.show("0B");
    r.engine->applicationPause(true);
    r.engine->step();
    r.engine->applicationPause(false);
    r.engine->step();
    fs::path dir = r.dir;
    r.engine.reset();  // a clean stop
    auto lines = AnalyticsRun::lines(dir / leap::FileAnalytics::kFileName);
    std::vector<std::string> events;
    // Collects the field names of every line, so a new field on a single event is enough to fail
    // the comparison below.
    std::set<std::string> keys;
    for (const auto& l : lines) {
        events.push_back(l["event"]);
        for (const auto& [k, v] : l.items()) keys.insert(k);
        EXPECT_EQ(l["session"], lines[0]["session"]);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"session_start", "screen_view", "screen_view",
                                                "app_background", "app_foreground", "session_end"}));
    EXPECT_EQ(lines[2]["screen"], "0B");
    // Nothing that says who the player is.
    EXPECT_EQ(keys, (std::set<std::string>{"event", "time", "session", "seq", "screen", "crash_reporting",
                                           "messaging"}));
    EXPECT_FALSE(fs::exists(dir / leap::FileAnalytics::kSessionMarker));
}

TEST(Analytics, ASessionThatNeverStoppedIsReportedAtTheNextStart) {
    AnalyticsRun r({});
    // Leaves the marker in place before the start, as a session that was cut off would.
    std::ofstream(r.dir / leap::FileAnalytics::kSessionMarker) << "0\n";
    r.start();
    auto lines = AnalyticsRun::lines(r.dir / leap::FileAnalytics::kFileName);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0]["event"], "previous_session_ended_unexpectedly");
}

// The open-session marker that cannot be written is reported; the session is still recorded.
TEST(Analytics, AMarkerThatCannotBeWrittenIsReported) {
    AnalyticsRun r({});
    // A folder at the marker's path makes opening it for writing fail, even for a user whom file
    // permissions would not stop.
    fs::create_directories(r.dir / leap::FileAnalytics::kSessionMarker);
    r.start();
    EXPECT_TRUE(
        r.log.contains("analytics: cannot write " + (r.dir / leap::FileAnalytics::kSessionMarker).string()));
    EXPECT_FALSE(AnalyticsRun::lines(r.dir / leap::FileAnalytics::kFileName).empty());
}

TEST(Analytics, TheFileIsRotatedKeepingOneOlderFile) {
    leap::FileAnalytics::Config c;
    c.maxBytes = 1000;
    AnalyticsRun r(c);
    r.start();
    for (int i = 0; i < 40; ++i) r.analytics->logEvent("tick");
    const fs::path current = r.dir / leap::FileAnalytics::kFileName,
                   older = r.dir / leap::FileAnalytics::kOlderFileName;
    ASSERT_TRUE(fs::exists(older));
    EXPECT_LE(fs::file_size(current), 1000u);
    EXPECT_LE(fs::file_size(older), 1000u);
    auto newest = AnalyticsRun::lines(current), previous = AnalyticsRun::lines(older);
    // The start writes two lines, session_start and screen_view, and the loop 40 more: 42 lines
    // numbered from 0, so the last is 41.
    EXPECT_EQ(newest.back()["seq"], 41);
    // Consecutive numbers across the two files show that no line is lost or written twice at the
    // rotation.
    EXPECT_EQ(previous.back()["seq"].get<int>() + 1, newest.front()["seq"].get<int>());
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(r.dir)) files += e.path().extension() == ".jsonl";
    EXPECT_EQ(files, 2u);
}

TEST(Analytics, OptedOutNothingIsWrittenOrSent) {
    LocalHttpServer server([](const auto&) { return LocalHttpServer::Reply{200, ""}; });
    leap::FileAnalytics::Config c;
    c.enabled = false;
    c.uploadUrl = server.url("/events");
    // With a batch of one, a single recorded line would be enough to cause an upload.
    c.batch = 1;
    AnalyticsRun r(c);
    r.start("KEY");
    r.show("0B");
    r.analytics->logEvent("tick");
    EXPECT_FALSE(r.analytics->started());
    fs::path dir = r.dir;
    // The stop is part of the check: it must not write a session_end line or leave a marker
    // either.
    r.engine.reset();
    EXPECT_TRUE(fs::is_empty(dir));
    EXPECT_TRUE(server.received().empty());
}

TEST(Analytics, BatchesGoToTheUploadAddressWithTheKeyOnlyInAHeader) {
    LocalHttpServer server([](const LocalHttpServer::Received& q) {
        return LocalHttpServer::Reply{q.path == "/events" ? 204 : 404, ""};
    });
    leap::FileAnalytics::Config c;
    c.uploadUrl = server.url("/events");
    c.batch = 3;
    AnalyticsRun r(c);
    r.show("0A");
    r.start("ABCDEFGHIJ0123456789");
    r.analytics->logEvent("tick");  // the third line: a batch goes
    r.engine->services().pump(true);
    auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].headers["x-api-key"], "ABCDEFGHIJ0123456789");
    // Searching for the first ten characters also catches a shortened copy of the key.
    EXPECT_EQ(got[0].body.find("ABCDEFGHIJ"), std::string::npos);
    EXPECT_EQ(std::count(got[0].body.begin(), got[0].body.end(), '\n'), 3);
    EXPECT_EQ(r.analytics->unsent(), 0u);
    // The log is captured from Debug level up, so the detailed lines are searched as well.
    for (const auto& [level, line] : r.log.lines)
        EXPECT_EQ(line.find("ABCDEFGHIJ"), std::string::npos) << line;
}

TEST(Analytics, AFailedUploadKeepsItsLinesForTheNextBatch) {
    LocalHttpServer server([](const auto&) { return LocalHttpServer::Reply{500, ""}; });
    leap::FileAnalytics::Config c;
    c.uploadUrl = server.url("/events");
    c.batch = 2;
    AnalyticsRun r(c);
    r.start();  // session_start and screen_view: a batch goes and fails
    r.engine->services().pump(true);
    // One request means the failed batch is not sent again at once; its two lines still count as
    // unsent.
    EXPECT_EQ(server.received().size(), 1u);
    EXPECT_EQ(r.analytics->unsent(), 2u);
    EXPECT_TRUE(r.log.contains("analytics: upload failed (HTTP 500)"));
}

}  // namespace
