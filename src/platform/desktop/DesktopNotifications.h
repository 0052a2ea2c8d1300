#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/Services.h"

namespace leap {

// Where a due notification is shown. False when there is no notification service.
class NotificationDisplay {
public:
    virtual ~NotificationDisplay() = default;
    virtual bool show(int id, const std::string& appName, const std::string& title,
                      const std::string& body) = 0;
    virtual void clearAll() = 0;
};

// The system's own notifications: libnotify on the desktop, the browser's in a page.
std::unique_ptr<NotificationDisplay> systemNotificationDisplay();

// Local notifications kept in the preference store, so the schedule survives the game being
// closed: one due while the game runs is shown through the display at once; one that fell
// due while it was closed is shown at the next start and its text put on the launching
// intent ("call_back"), as a tap on it would. Without a notification service: one warning,
// then toasts.
class DesktopNotifications : public NotificationPlugin {
public:
    using Clock = std::function<std::int64_t()>;  // seconds since the epoch
    static constexpr const char* kScheduleKey = "desktop_notifications";

    explicit DesktopNotifications(std::unique_ptr<NotificationDisplay> display, Clock clock = {});

    void attach(Engine& engine) override;
    void pump(bool settle) override;
    void schedule(const Request& request) override;
    void cancelScheduled(std::string_view activity, int id) override;
    void clearAll() override;

    struct Entry {
        int id = 0;
        std::string title;
        std::string description;
        std::string callback;
        std::string appName;
        std::int64_t due = 0;
        bool special = false;
    };
    const std::vector<Entry>& scheduled() const { return m_entries; }

private:
    void load();
    // A stored entry with every field of its type, or nothing and `problem` says why.
    static std::optional<Entry> readEntry(const Json& stored, std::string& problem);
    void save();
    void showDue(bool atStart);

    std::unique_ptr<NotificationDisplay> m_display;
    Clock m_clock;
    Engine* m_engine = nullptr;
    std::vector<Entry> m_entries;
    bool m_warned = false;
};

}  // namespace leap
