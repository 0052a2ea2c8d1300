/*
 * Keeps a list of timed notifications in the preferences and shows each one when its time comes.
 * attach() loads the list and shows what is already due; pump() then looks for newly due entries
 * and reads the display's answers. An entry leaves m_entries when it falls due and, if the display
 * is asked, waits in m_asked until an answer comes or its time runs out. Refused and unanswered
 * ones end up as toasts through showInGame().
 */
#include "platform/desktop/DesktopNotifications.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/desktop/WallClock.h"

namespace leap {

// A missing display leaves m_worker null, which sends due entries straight to toasts. An empty
// clock is replaced by the wall clock, so m_clock can be called without a check.
DesktopNotifications::DesktopNotifications(std::unique_ptr<NotificationDisplay> display, Clock clock,
                                           std::chrono::milliseconds answerWait)
    : m_worker(display ? std::make_unique<NotificationWorker>(std::move(display)) : nullptr),
      m_answerWait(answerWait),
      m_clock(clock ? std::move(clock) : Clock(wallClockSeconds)) {}

// The engine must be set first, since load() reads its preferences, and the entries must be loaded
// before showDue() can find the overdue ones.
void DesktopNotifications::attach(Engine& engine) {
    m_engine = &engine;
    load();
    showDue(true);
}

void DesktopNotifications::pump(bool settle) {
    showDue(false);
    collectAnswers(settle);
}

void DesktopNotifications::collectAnswers(bool settle) {
    // Past this point m_worker is not null: entries get into m_asked only when there is a worker.
    if (m_asked.empty()) return;
    using Clock = NotificationWorker::Clock;
    // The earliest possible time means no waiting. When settling, the latest deadline of all open
    // questions is used, so one call covers them all.
    Clock::time_point until = Clock::time_point::min();
    if (settle)
        for (const Asked& a : m_asked) until = std::max(until, a.giveUp);
    for (const NotificationWorker::Answer& answer : m_worker->answers(until)) {
        auto asked = std::find_if(m_asked.begin(), m_asked.end(),
                                  [&](const Asked& a) { return a.ticket == answer.ticket; });
        if (asked == m_asked.end()) continue;  // given up on already
        // A refusal affects this entry alone; only silence sets m_silent and stops later
        // questions.
        if (!answer.shown) showInGame(asked->entry, false);
        m_asked.erase(asked);
    }
    // Taken after the answers are in, so time spent waiting for them counts towards the deadlines.
    const Clock::time_point now = Clock::now();
    std::erase_if(m_asked, [&](const Asked& a) {
        if (a.giveUp > now) return false;
        m_silent = true;
        showInGame(a.entry, true);
        return true;
    });
}

void DesktopNotifications::showInGame(const Entry& e, bool silent) {
    if (!m_warned) {
        m_warned = true;
        m_engine->log().warning(silent ? "the desktop notification service does not answer; notifications "
                                         "are shown in the game"
                                       : "no desktop notification service; notifications are shown in the game");
    }
    if (auto& platform = m_engine->services().platform) platform->showToast(e.title + ": " + e.description);
}

// Unreadable data costs as little as possible: text that is not a JSON array gives an empty
// schedule, while a bad entry in a good array is dropped alone.
void DesktopNotifications::load() {
    m_entries.clear();
    const std::string text = m_engine->prefs().getString(kScheduleKey, "");
    if (text.empty()) return;
    // The last argument turns exceptions off; broken text comes back as a discarded value, tested
    // below.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        m_engine->log().warning(std::string("stored \"") + kScheduleKey +
                                "\" is not a list of notifications; the schedule starts empty");
        return;
    }
    std::size_t dropped = 0;
    std::string first;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        std::string problem;
        if (auto entry = readEntry(doc[i], problem)) {
            m_entries.push_back(std::move(*entry));
        } else if (dropped++ == 0) {
            first = "entry " + std::to_string(i + 1) + ": " + problem;
        }
    }
    if (dropped > 0)
        m_engine->log().warning(std::string("stored \"") + kScheduleKey + "\": " + std::to_string(dropped) +
                                " of " + std::to_string(doc.size()) +
                                " notifications are not readable and are dropped (" + first + ")");
}

// "id" and "due" are required. The other fields may be absent and keep their defaults, but one
// present with the wrong type rejects the whole entry.
std::optional<DesktopNotifications::Entry> DesktopNotifications::readEntry(const Json& e,
                                                                           std::string& problem) {
    if (!e.is_object()) {
        problem = "not an object";
        return std::nullopt;
    }
    // Every field is checked for its type before it is read: reading never throws.
    auto wrong = [&](const char* key, const char* kind) {
        problem = std::string("\"") + key + "\" is not " + kind;
        return std::nullopt;
    };
    Entry entry;
    const auto id = e.find("id");
    // The range is checked before the conversion to int: 3000000000 is a whole number but above
    // 2147483647, so it is refused rather than cut down to another id.
    if (id == e.end() || !id->is_number_integer() || *id < std::numeric_limits<int>::min() ||
        *id > std::numeric_limits<int>::max())
        return wrong("id", "a whole number");
    entry.id = id->get<int>();
    // JSON integers may be stored unsigned; one above the signed 64-bit maximum would turn
    // negative and look long overdue, so it is refused.
    const auto due = e.find("due");
    if (due == e.end() || !due->is_number_integer() ||
        (due->is_number_unsigned() && due->get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()))
        return wrong("due", "a time in seconds");
    entry.due = due->get<std::int64_t>();
    for (auto [key, field] : {std::pair{"title", &entry.title}, std::pair{"description", &entry.description},
                              std::pair{"callback", &entry.callback}, std::pair{"app", &entry.appName}}) {
        const auto value = e.find(key);
        if (value == e.end()) continue;
        if (!value->is_string()) return wrong(key, "a string");
        *field = value->get<std::string>();
    }
    if (const auto special = e.find("special"); special != e.end()) {
        if (!special->is_boolean()) return wrong("special", "true or false");
        entry.special = special->get<bool>();
    }
    return entry;
}

// Rewrites the whole list each time. The keys must match those in readEntry(), or the entries are
// lost at the next start.
void DesktopNotifications::save() {
    if (!m_engine) return;
    Json list = Json::array();
    for (const Entry& e : m_entries)
        list.push_back({{"id", e.id},
                        {"due", e.due},
                        {"title", e.title},
                        {"description", e.description},
                        {"callback", e.callback},
                        {"app", e.appName},
                        {"special", e.special}});
    m_engine->prefs().setString(kScheduleKey, list.dump());
}

// An id appears once in the schedule: a new request replaces the old entry. At clock 1000 a delay
// of 60 gives due 1060; a negative delay counts as 0, so the entry is shown at the next pump().
void DesktopNotifications::schedule(const Request& request) {
    Entry e;
    e.id = request.id;
    e.title = request.title;
    e.description = request.description;
    e.callback = request.callback;
    e.appName = request.mainActivity;
    e.special = request.special;
    // The delay counts in seconds.
    e.due = m_clock() + std::max(0, request.delay);
    std::erase_if(m_entries, [&](const Entry& old) { return old.id == e.id; });
    m_entries.push_back(std::move(e));
    save();
}

// Cancels by id alone. The preferences are written only if something was removed.
void DesktopNotifications::cancelScheduled(std::string_view activity, int id) {
    (void)activity;
    auto before = m_entries.size();
    std::erase_if(m_entries, [&](const Entry& e) { return e.id == id; });
    if (m_entries.size() != before) save();
}

// Concerns what the display has shown; the pending schedule stays as it is.
void DesktopNotifications::clearAll() {
    if (m_worker) m_worker->clearAll();
}

void DesktopNotifications::showDue(bool atStart) {
    if (!m_engine || m_entries.empty()) return;
    const std::int64_t now = m_clock();
    std::vector<Entry> due;
    // An entry whose time equals the clock is due already. Due entries are copied out, so the loop
    // below works on its own list and not on m_entries.
    std::erase_if(m_entries, [&](const Entry& e) {
        if (e.due > now) return false;
        due.push_back(e);
        return true;
    });
    if (due.empty()) return;
    // Stored without the due entries before any is shown, so the next start does not load and show
    // them again.
    save();
    for (const Entry& e : due) {
        const std::string app = e.appName.empty() ? "Leapling" : e.appName;
        if (m_worker && !m_silent)
            m_asked.push_back({m_worker->show(e.id, app, e.title, e.description), e,
                               NotificationWorker::Clock::now() + m_answerWait});
        else
            showInGame(e, m_silent);
        // Opening the game after it fell due is the desktop's tap on it.
        if (atStart && !e.callback.empty())
            if (auto& platform = m_engine->services().platform)
                platform->putIntentExtra("call_back", e.callback);
    }
}

}  // namespace leap
