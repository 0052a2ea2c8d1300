#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/desktop/DesktopNotifications.h"
#include "services/MyNotification.h"
#include "services/NotificationControl.h"
#include "services/NotificationData.h"

namespace fs = std::filesystem;

namespace {

struct Shown {
    int id;
    std::string title;
};

// A notification service that remembers what it showed, or is not there at all.
class RecordingDisplay : public leap::NotificationDisplay {
public:
    RecordingDisplay(std::vector<Shown>& shown, bool available) : m_shown(shown), m_available(available) {}
    bool show(int id, const std::string&, const std::string& title, const std::string&) override {
        if (!m_available) return false;
        m_shown.push_back({id, title});
        return true;
    }
    void clearAll() override { ++clears; }
    int clears = 0;

private:
    std::vector<Shown>& m_shown;
    bool m_available;
};

// Runs of the game sharing one preference file and one clock.
class Notifications : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("leapling-notify-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        stop();
        fs::remove_all(dir);
    }
    void launch(bool serviceAvailable = true, std::uint64_t seed = 0) {
        stop();
        leap::EngineConfig c;
        c.seed = seed;
        c.prefsFile = dir / "prefs.json";
        auto bridge = std::make_unique<leap::HeadlessPlatformBridge>("test.package");
        platform = bridge.get();
        c.services.platform = std::move(bridge);
        c.services.notifications = std::make_unique<leap::DesktopNotifications>(
            std::make_unique<RecordingDisplay>(shown, serviceAvailable), [this] { return now; });
        plugin = static_cast<leap::DesktopNotifications*>(c.services.notifications.get());
        engine = std::make_unique<leap::Engine>(std::move(c));
    }
    void openMenu() {
        engine->loadSceneNow("0A",
                             [](leap::Scene& s) { s.createObject("N").addComponent<NotificationControl>(); });
        engine->step();
    }
    void stop() {
        if (!engine) return;
        engine->shutdown();
        engine.reset();
    }
    std::vector<int> storedIds() { return NotificationData::GetInstance(*engine).notificationID; }

    fs::path dir;
    std::int64_t now = 1'700'000'000;
    std::vector<Shown> shown;
    leap::HeadlessPlatformBridge* platform = nullptr;
    leap::DesktopNotifications* plugin = nullptr;
    std::unique_ptr<leap::Engine> engine;
};

TEST_F(Notifications, ScheduledWhileRunningShowsWhenDue) {
    launch();
    openMenu();
    ASSERT_EQ(storedIds().size(), 1u);
    ASSERT_EQ(plugin->scheduled().size(), 1u);
    EXPECT_EQ(plugin->scheduled()[0].id, storedIds()[0]);
    EXPECT_EQ(plugin->scheduled()[0].title, "This is tittle1");
    now += 4;
    engine->step();
    EXPECT_TRUE(shown.empty());
    now += 1;
    engine->step();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "This is tittle1");
    EXPECT_TRUE(plugin->scheduled().empty());
    // While the game runs, a shown notification leaves nothing on the launching intent.
    EXPECT_EQ(MyNotification::GetNotificationCallback(*engine), "");
}

TEST_F(Notifications, OneDueWhileClosedShowsAtTheNextStartAndItsTextIsReadOnce) {
    launch();
    openMenu();
    const int first = storedIds()[0];
    stop();
    now += 3600;  // the game was closed for an hour
    launch(true, 7);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, first);
    EXPECT_EQ(MyNotification::GetNotificationCallback(*engine), "special noti");
    EXPECT_EQ(MyNotification::GetNotificationCallback(*engine), "");
    openMenu();
    ASSERT_EQ(storedIds().size(), 1u);
    EXPECT_NE(storedIds()[0], first);
}

TEST_F(Notifications, StartingTwiceLeavesOneIdAndCancelsThePrevious) {
    launch();
    openMenu();
    const int first = storedIds()[0];
    openMenu();
    ASSERT_EQ(storedIds().size(), 1u);
    EXPECT_NE(storedIds()[0], first);
    ASSERT_EQ(plugin->scheduled().size(), 1u);
    EXPECT_EQ(plugin->scheduled()[0].id, storedIds()[0]);
    EXPECT_EQ(engine->prefs().getString("notification_data"),
              "{\"notificationID\":[" + std::to_string(storedIds()[0]) + "]}");
}

TEST_F(Notifications, WithoutANotificationServiceOneWarningThenToasts) {
    launch(false);
    leap::LogCapture log;
    engine->log().setSink(log.sink());
    openMenu();
    now += 10;
    engine->step();
    openMenu();
    now += 10;
    engine->step();
    int warnings = 0;
    for (const auto& [level, line] : log.lines) warnings += level == leap::LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(platform->toasts(), (std::vector<std::string>{"This is tittle1: Day la mo ta cua noti",
                                                            "This is tittle1: Day la mo ta cua noti"}));
}

TEST_F(Notifications, AnUnreadableStoredListIsKeptAsideAndReadAsEmpty) {
    for (const char* bad :
         {"not json", "[1,2]", R"({"notificationID": "7"})", R"({"notificationID": [1, "x"]})"}) {
        launch();
        leap::LogCapture log;
        engine->log().setSink(log.sink());
        engine->prefs().setString("notification_data", bad);
        openMenu();
        EXPECT_TRUE(log.contains("stored \"notification_data\" is not a list")) << bad;
        EXPECT_EQ(engine->prefs().getString(NotificationData::kDamagedKey), bad);
        EXPECT_EQ(storedIds().size(), 1u) << bad;
    }
}

// A stored entry with a field of the wrong type is dropped with a warning; the rest stay
// scheduled, and the start goes on.
TEST_F(Notifications, AStoredEntryOfTheWrongShapeIsDroppedAndTheRestKept) {
    const std::string good = R"({"id":1,"due":1800000000,"title":"kept"})";
    const std::pair<const char*, const char*> cases[] = {
        {R"({"id":2,"due":1800000000,"title":5})", "\"title\" is not a string"},
        {R"({"id":2,"due":1800000000,"description":false})", "\"description\" is not a string"},
        {R"({"id":2,"due":1800000000,"callback":[]})", "\"callback\" is not a string"},
        {R"({"id":2,"due":1800000000,"app":{}})", "\"app\" is not a string"},
        {R"({"id":2,"due":1800000000,"special":"yes"})", "\"special\" is not true or false"},
        {R"({"id":"2","due":1800000000})", "\"id\" is not a whole number"},
        {R"({"id":9999999999,"due":1800000000})", "\"id\" is not a whole number"},
        {R"({"due":1800000000})", "\"id\" is not a whole number"},
        {R"({"id":2,"due":1.5})", "\"due\" is not a time in seconds"},
        {R"({"id":2,"due":18446744073709551615})", "\"due\" is not a time in seconds"},
        {"7", "not an object"},
    };
    for (const auto& [bad, says] : cases) {
        launch();
        engine->prefs().setString(leap::DesktopNotifications::kScheduleKey,
                                  "[" + std::string(bad) + "," + good + "]");
        ASSERT_TRUE(engine->prefs().flush());
        stop();
        // The schedule is read as the engine starts, before a test could set its log's sink.
        ::testing::internal::CaptureStderr();
        launch();
        const std::string warned = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(plugin->scheduled().size(), 1u) << bad;
        EXPECT_EQ(plugin->scheduled()[0].title, "kept") << bad;
        EXPECT_NE(warned.find("1 of 2 notifications are not readable and are dropped (entry 1: " +
                              std::string(says) + ")"),
                  std::string::npos)
            << warned;
        stop();
        fs::remove(dir / "prefs.json");
    }
}

TEST_F(Notifications, AStoredListWithNoIdsIsLikeNone) {
    launch();
    engine->prefs().setString("notification_data", R"({"notificationID": []})");
    EXPECT_TRUE(storedIds().empty());
    engine->prefs().setString("notification_data", "");
    EXPECT_TRUE(storedIds().empty());
    MyNotification::CancelAllScheduleNotification(*engine);
    EXPECT_EQ(engine->prefs().getString("notification_data"), R"({"notificationID":[]})");
}

}  // namespace
