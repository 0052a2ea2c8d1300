#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/Services.h"
#include "platform/desktop/NotificationWorker.h"

namespace leap {

// Where a due notification is shown. False when there is no notification service. Its calls
// may block (a service that never answers); then they run on a worker thread of their own.
class NotificationDisplay {
public:
    virtual ~NotificationDisplay() = default;
    virtual bool show(int id, const std::string& appName, const std::string& title,
                      const std::string& body) = 0;
    virtual void clearAll() = 0;
    // False for a display that answers at once (a page's, which has no threads to spare).
    virtual bool mayBlock() const { return true; }
};

// The system's own notifications: libnotify on the desktop, the browser's in a page.
std::unique_ptr<NotificationDisplay> systemNotificationDisplay();

// Local notifications kept in the preference store, so the schedule survives the game being
// closed: one due while the game runs is shown through the display at once; one that fell
// due while it was closed is shown at the next start and its text put on the launching
// intent ("call_back"), as a tap on it would. The display is asked on a worker thread and
// its answer read at a later frame; without a notification service, or when it has not
// answered within `answerWait`: one warning, then toasts. Without a display (headless runs)
// every notification is a toast at once, so a run's frames never wait on the desktop.
class DesktopNotifications : public NotificationPlugin {
public:
    using Clock = std::function<std::int64_t()>;  // seconds since the epoch
    static constexpr const char* kScheduleKey = "desktop_notifications";
    static constexpr std::chrono::milliseconds kAnswerWait{1500};

    explicit DesktopNotifications(std::unique_ptr<NotificationDisplay> display, Clock clock = {},
                                  std::chrono::milliseconds answerWait = kAnswerWait);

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
    // The display's answers in; with `settle`, waits for them (at most `answerWait` each).
    void collectAnswers(bool settle);
    // Shown in the game instead: the service is missing or said no, or is silent.
    void showInGame(const Entry& entry, bool silent);

    struct Asked {
        NotificationWorker::Ticket ticket;
        Entry entry;
        NotificationWorker::Clock::time_point giveUp;
    };
    std::unique_ptr<NotificationWorker> m_worker;  // none without a display
    std::chrono::milliseconds m_answerWait;
    Clock m_clock;
    Engine* m_engine = nullptr;
    std::vector<Entry> m_entries;
    std::vector<Asked> m_asked;  // shown on the display, not answered yet
    bool m_silent = false;       // the service left a notification unanswered: toasts from now
    bool m_warned = false;
};

}  // namespace leap
