/*
 * Runs the desktop notification path against a real but private D-Bus daemon on which the
 * notification name belongs to a connection that drops incoming calls. SilentBus starts the daemon
 * and counts those calls, while WatchedDisplay wraps the libnotify display and keeps a flag raised
 * for as long as a call to show lasts. The test points DBUS_SESSION_BUS_ADDRESS at the daemon,
 * steps an engine, waits for the call to reach the bus and steps again to see the toast. The bus
 * must be up before the display connects and must outlast the engine.
 */
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "platform/Engine.h"
#include "platform/desktop/DesktopNotifications.h"
#include "platform/desktop/LibnotifyDisplay.h"

namespace {

// A private session bus whose notification service takes every call and answers none.
class SilentBus {
public:
    // A failure at any step returns early with m_ready still false, which the test turns into a
    // skip. The daemon forks, so pclose does not wait for its whole life.
    SilentBus() {
        FILE* out = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null", "r");
        if (!out) return;
        char address[512] = {}, pid[32] = {};
        const bool read = std::fgets(address, sizeof address, out) && std::fgets(pid, sizeof pid, out);
        pclose(out);
        if (!read) return;
        m_address = address;
        // fgets keeps the newline, which must not become part of the address. If there is nothing
        // but line ends, npos + 1 is 0 and the string is emptied.
        m_address.erase(m_address.find_last_not_of("\r\n") + 1);
        m_pid = std::atoi(pid);
        GError* error = nullptr;
        m_connection = g_dbus_connection_new_for_address_sync(
            m_address.c_str(),
            GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, &error);
        if (!m_connection) {
            g_clear_error(&error);
            return;
        }
        // Installed before the name is requested, so that no notification call can arrive
        // unfiltered.
        g_dbus_connection_add_filter(m_connection, swallow, this, nullptr);
        GVariant* owned = g_dbus_connection_call_sync(
            m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
            g_variant_new("(su)", "org.freedesktop.Notifications", 4u), G_VARIANT_TYPE("(u)"),
            G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
        if (!owned) {
            g_clear_error(&error);
            return;
        }
        guint32 reply = 0;
        g_variant_get(owned, "(u)", &reply);
        g_variant_unref(owned);
        m_ready = reply == 1;  // the primary owner
    }
    ~SilentBus() {
        // The forked daemon is no child of this process, so it has to be ended by its pid. The
        // guard matters: kill with pid 0 would signal the test's own process group.
        if (m_pid > 0) ::kill(m_pid, SIGTERM);
        if (m_connection) g_object_unref(m_connection);
    }
    bool ready() const { return m_ready; }
    const std::string& address() const { return m_address; }
    int calls() const { return m_calls; }

private:
    // A GDBus filter owns the message it is given, so a dropped one is released here and null
    // tells GDBus to go no further. Replies must pass, or RequestName would never get its answer.
    static GDBusMessage* swallow(GDBusConnection*, GDBusMessage* message, gboolean incoming, gpointer self) {
        if (incoming && g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_METHOD_CALL) {
            ++static_cast<SilentBus*>(self)->m_calls;
            g_object_unref(message);
            return nullptr;
        }
        return message;
    }

    std::string m_address;
    int m_pid = 0;
    GDBusConnection* m_connection = nullptr;
    // Atomic because GDBus runs filters on its worker thread while the test polls the count.
    std::atomic<int> m_calls{0};
    bool m_ready = false;
};

// The desktop's own display, watched: whether a call to it is still under way.
class WatchedDisplay : public leap::NotificationDisplay {
public:
    explicit WatchedDisplay(std::shared_ptr<std::atomic<bool>> inside) : m_inside(std::move(inside)) {}
    bool show(int id, const std::string& app, const std::string& title, const std::string& body) override {
        *m_inside = true;
        const bool shown = m_display.show(id, app, title, body);
        *m_inside = false;
        return shown;
    }
    void clearAll() override { m_display.clearAll(); }

private:
    leap::LibnotifyDisplay m_display;
    std::shared_ptr<std::atomic<bool>> m_inside;
};

}  // namespace

// A notification due at start, and a session bus whose notification service never answers:
// the first frame comes while the service still holds the call, and the game shows a toast.
TEST(NotificationBus, ASilentServiceOnTheSessionBusHoldsUpNoFrame) {
    SilentBus bus;
    if (!bus.ready()) GTEST_SKIP() << "no private session bus (dbus-daemon)";
    const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied because setenv may invalidate the text getenv pointed to; later, before is only
    // compared with null.
    const std::string kept = before ? before : "";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);

    const std::int64_t now = 1'700'000'000;
    auto inside = std::make_shared<std::atomic<bool>>(false);
    {
        leap::EngineConfig c;
        auto bridge = std::make_unique<leap::HeadlessPlatformBridge>("test.package");
        leap::HeadlessPlatformBridge* platform = bridge.get();
        c.services.platform = std::move(bridge);
        c.services.notifications = std::make_unique<leap::DesktopNotifications>(
            std::make_unique<WatchedDisplay>(inside), [&] { return now; }, std::chrono::milliseconds(0));
        leap::Engine engine(std::move(c));
        engine.prefs().setString(leap::DesktopNotifications::kScheduleKey,
                                 R"([{"id":7,"due":1,"title":"Come back","description":"Play!"}])");
        engine.services().notifications->attach(engine);
        engine.step();
        // The call is made off the frame's thread, so it is polled for, at most 500 x 20 ms = 10
        // s.
        for (int i = 0; i < 500 && bus.calls() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_GT(bus.calls(), 0) << "the service was never asked";
        // A step that waited for show would return with the flag lowered again.
        EXPECT_TRUE(*inside) << "the frame waited for the service";
        engine.step();
        EXPECT_EQ(platform->toasts(), (std::vector<std::string>{"Come back: Play!"}));
    }
    if (before)
        ::setenv("DBUS_SESSION_BUS_ADDRESS", kept.c_str(), 1);
    else
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}
