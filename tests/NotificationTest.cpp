/*
 * Follows local notifications from the menu script that schedules them, through the stored list of
 * ids and the desktop scheduler, to the display. The clock is a plain number that a test moves
 * forward, and the engine's step is what makes due entries appear. A test can stop the engine and
 * launch another on the same preference file, which is how closing and restarting the game is
 * played out. The list of shown notifications belongs to the fixture, so it carries on across
 * those runs.
 */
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
    // Keeps a reference to the caller's list, which must outlive this display.
    RecordingDisplay(std::vector<Shown>& shown, bool available) : m_shown(shown), m_available(available) {}
    bool show(int id, const std::string&, const std::string& title, const std::string&) override {
        // Refusing to show is how a missing service looks to the scheduler; nothing is recorded
        // then.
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
        // Process id and test name together keep tests that run at the same time out of each
        // other's preference files.
        dir = fs::temp_directory_path() / ("leapling-notify-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The engine shuts down first, while the folder that holds its preference file still
        // exists.
        stop();
        fs::remove_all(dir);
    }
    // Ends the previous run before building the next, so two engines never share the preference
    // file. The clock is read through the fixture, so changes to now reach a scheduler that is
    // already running. A different seed lets a second run draw different random numbers from the
    // first.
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
        // Taken before the config is moved into the engine; the cast is needed because the test
        // reads the schedule, which belongs to the desktop class.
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
    // Counted in seconds: adding 3600 is one hour.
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
    // The notification is due 5 seconds after scheduling: at 4 nothing shows, and one more second
    // brings it up.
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
    // Read before the stop, because the id list is reached through the running engine.
    const int first = storedIds()[0];
    stop();
    now += 3600;  // the game was closed for an hour
    launch(true, 7);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].id, first);
    // The first read hands out the text and uses it up, so the second gets an empty string.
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
    // Loading the scene again creates a new NotificationControl, which schedules again; the
    // earlier entry must go from both the stored list and the scheduler.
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
    // Ten seconds is past the 5 second delay, so the entry is due at the next step.
    now += 10;
    engine->step();
    openMenu();
    now += 10;
    engine->step();
    int warnings = 0;
    // The comparison adds 1 for each warning line and 0 for the others. Two rounds must give two
    // toasts but a single warning.
    for (const auto& [level, line] : log.lines) warnings += level == leap::LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(platform->toasts(), (std::vector<std::string>{"This is tittle1: Day la mo ta cua noti",
                                                            "This is tittle1: Day la mo ta cua noti"}));
}

TEST_F(Notifications, AnUnreadableStoredListIsKeptAsideAndReadAsEmpty) {
    // Text that is not JSON, a list at the top level, an id that is a string, and a list with one
    // bad element.
    for (const char* bad :
         {"not json", "[1,2]", R"({"notificationID": "7"})", R"({"notificationID": [1, "x"]})"}) {
        launch();
        leap::LogCapture log;
        engine->log().setSink(log.sink());
        engine->prefs().setString("notification_data", bad);
        openMenu();
        EXPECT_TRUE(log.contains("stored \"notification_data\" is not a list")) << bad;
        EXPECT_EQ(engine->prefs().getString(NotificationData::kDamagedKey), bad);
        // The damaged ids count for nothing, so only the one scheduled by this menu start is
        // there.
        EXPECT_EQ(storedIds().size(), 1u) << bad;
    }
}

TEST_F(Notifications, AStoredListWithNoIdsIsLikeNone) {
    launch();
    engine->prefs().setString("notification_data", R"({"notificationID": []})");
    EXPECT_TRUE(storedIds().empty());
    engine->prefs().setString("notification_data", "");
    EXPECT_TRUE(storedIds().empty());
    MyNotification::CancelAllScheduleNotification(*engine);
    // Cancelling with nothing stored still writes the list out in its normal empty form.
    EXPECT_EQ(engine->prefs().getString("notification_data"), R"({"notificationID":[]})");
}

}  // namespace
