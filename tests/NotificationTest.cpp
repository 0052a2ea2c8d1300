#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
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

// A notification service that takes a call and never answers, until the test lets it go
// (or a few seconds pass, so a frame loop that waits for it still ends).
class SilentDisplay : public leap::NotificationDisplay {
public:
    struct Line {
        std::mutex mutex;
        std::condition_variable changed;
        int calls = 0;
        bool inside = false, released = false;
    };
    explicit SilentDisplay(std::shared_ptr<Line> line) : m_line(std::move(line)) {}
    bool show(int, const std::string&, const std::string&, const std::string&) override {
        std::unique_lock lock(m_line->mutex);
        ++m_line->calls;
        m_line->inside = true;
        m_line->changed.notify_all();
        m_line->changed.wait_for(lock, std::chrono::seconds(3), [&] { return m_line->released; });
        m_line->inside = false;
        return true;
    }
    void clearAll() override {}

private:
    std::shared_ptr<Line> m_line;
};

bool isGameMessage(const std::string& title, const std::string& description) {
    for (const auto& m : NotificationControl::kMessages)
        if (title == m.title && description == m.description) return true;
    return false;
}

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
        launchWith(std::make_unique<RecordingDisplay>(shown, serviceAvailable), true, seed);
    }
    // `settle`: as a headless run, each frame takes the display's answers; else as a window.
    void launchWith(std::unique_ptr<leap::NotificationDisplay> display, bool settle, std::uint64_t seed = 0,
                    std::chrono::milliseconds answerWait = leap::DesktopNotifications::kAnswerWait) {
        stop();
        leap::EngineConfig c;
        c.seed = seed;
        c.idSeed = idSeed;
        c.settleServices = settle;
        c.prefsFile = dir / "prefs.json";
        auto bridge = std::make_unique<leap::HeadlessPlatformBridge>("test.package");
        platform = bridge.get();
        c.services.platform = std::move(bridge);
        c.services.notifications =
            std::make_unique<leap::DesktopNotifications>(std::move(display), [this] { return now; }, answerWait);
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
    std::optional<std::uint64_t> idSeed;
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
    const std::string title = plugin->scheduled()[0].title;
    EXPECT_TRUE(isGameMessage(title, plugin->scheduled()[0].description)) << title;
    now += 4;
    engine->step();
    EXPECT_TRUE(shown.empty());
    now += 1;
    engine->step();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, title);
    EXPECT_TRUE(plugin->scheduled().empty());
    // While the game runs, a shown notification leaves nothing on the launching intent.
    EXPECT_EQ(MyNotification::GetNotificationCallback(*engine), "");
}

// A page has no threads to spare: a display that answers at once is asked on the frame's own
// thread, and what it showed counts as shown, as a desktop service's answer does.
TEST_F(Notifications, ADisplayThatNeverBlocksIsAskedInPlace) {
    class InPlaceDisplay : public RecordingDisplay {
    public:
        InPlaceDisplay(std::vector<Shown>& shown, std::thread::id& askedOn)
            : RecordingDisplay(shown, true), m_askedOn(askedOn) {}
        bool show(int id, const std::string& app, const std::string& title, const std::string& body) override {
            m_askedOn = std::this_thread::get_id();
            return RecordingDisplay::show(id, app, title, body);
        }
        bool mayBlock() const override { return false; }

    private:
        std::thread::id& m_askedOn;
    };
    std::thread::id askedOn;
    launchWith(std::make_unique<InPlaceDisplay>(shown, askedOn), false);
    openMenu();
    now += 5;
    engine->step();
    engine->step();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(askedOn, std::this_thread::get_id());
    EXPECT_TRUE(plugin->scheduled().empty());
    EXPECT_TRUE(platform->toasts().empty());
}

TEST_F(Notifications, OneDueWhileClosedShowsAtTheNextStartAndItsTextIsReadOnce) {
    launch();
    openMenu();
    const int first = storedIds()[0];
    stop();
    now += 3600;  // the game was closed for an hour
    launch(true, 7);
    engine->step();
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
    now += 10;
    engine->step();
    openMenu();
    now += 10;
    engine->step();
    int warnings = 0;
    for (const auto& [level, line] : log.lines) warnings += level == leap::LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
    ASSERT_EQ(platform->toasts().size(), 2u);
    for (const std::string& toast : platform->toasts()) {
        const auto colon = toast.find(": ");
        ASSERT_NE(colon, std::string::npos) << toast;
        EXPECT_TRUE(isGameMessage(toast.substr(0, colon), toast.substr(colon + 2))) << toast;
    }
}

// A notification due at start, and a desktop service that takes the call and never answers:
// the first frame does not wait for it, and once the service has had its chance the
// notification is a toast; later ones do not ask the silent service again.
TEST_F(Notifications, ASilentServiceHoldsUpNoFrameAndTheGameShowsAToast) {
    launch();
    openMenu();
    stop();
    now += 3600;
    auto line = std::make_shared<SilentDisplay::Line>();
    launchWith(std::make_unique<SilentDisplay>(line), false, 0, std::chrono::milliseconds(0));
    leap::LogCapture log;
    engine->log().setSink(log.sink());
    engine->step();
    {
        std::unique_lock lock(line->mutex);
        ASSERT_TRUE(line->changed.wait_for(lock, std::chrono::seconds(5), [&] { return line->calls > 0; }));
        EXPECT_TRUE(line->inside) << "the frame waited for the service's answer";
    }
    engine->step();
    const std::string toast = platform->toasts().empty() ? "" : platform->toasts().front();
    EXPECT_EQ(platform->toasts().size(), 1u);
    EXPECT_TRUE(log.contains("does not answer"));

    openMenu();
    now += 10;
    engine->step();
    EXPECT_EQ(platform->toasts(), (std::vector<std::string>{toast, toast}));
    {
        std::lock_guard lock(line->mutex);
        EXPECT_EQ(line->calls, 1);
        line->released = true;
    }
    line->changed.notify_all();
}

// Ids come from a stream of their own: the same for the same seed, new for a new id seed
// (a windowed run's, from the clock), and drawing one leaves play's stream where it was.
TEST_F(Notifications, IdsComeFromAStreamOfTheirOwn) {
    struct Case {
        std::uint64_t seed;
        std::optional<std::uint64_t> idSeed;
    } cases[] = {{5, std::nullopt}, {5, std::nullopt}, {6, std::nullopt}, {5, 1}, {5, 2}};
    std::vector<int> ids;
    for (const Case& c : cases) {
        idSeed = c.idSeed;
        launch(true, c.seed);
        openMenu();
        ids.push_back(storedIds().at(0));
        EXPECT_EQ(engine->random().next(), leap::Random(c.seed).next()) << c.seed;
    }
    EXPECT_EQ(ids[0], ids[1]);
    for (std::size_t i = 2; i < ids.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (j != 1) EXPECT_NE(ids[i], ids[j]) << i << " " << j;
}

// What a notification says is written for players: short titles, texts that invite back, and
// every one of them in use.
TEST_F(Notifications, TheTextsSpeakToPlayers) {
    std::set<std::string> used;
    for (std::uint64_t seed = 0; seed < 40; ++seed) {
        idSeed = seed;
        launch();
        openMenu();
        const auto& e = plugin->scheduled().at(0);
        EXPECT_TRUE(isGameMessage(e.title, e.description)) << e.title;
        used.insert(e.title);
    }
    EXPECT_EQ(used.size(), NotificationControl::kMessages.size());
    for (const auto& m : NotificationControl::kMessages) {
        EXPECT_LE(std::string(m.title).size(), 32u) << m.title;
        EXPECT_LE(std::string(m.description).size(), 80u) << m.description;
    }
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
    // Cancelling with nothing stored still writes the list out in its normal empty form.
    EXPECT_EQ(engine->prefs().getString("notification_data"), R"({"notificationID":[]})");
}

}  // namespace
