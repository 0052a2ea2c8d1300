#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace leap {

class NotificationDisplay;

// Runs a notification display's calls on a thread of its own: a desktop service that never
// answers holds up that thread, never the frame loop. Answers are read on the main loop. A
// display that never blocks is asked in place, with no thread.
class NotificationWorker {
public:
    using Ticket = std::uint64_t;
    using Clock = std::chrono::steady_clock;
    struct Answer {
        Ticket ticket = 0;
        bool shown = false;
    };

    explicit NotificationWorker(std::unique_ptr<NotificationDisplay> display);
    // Joins the thread, or leaves behind one still waiting on a silent service (it ends with
    // its call, or with the process).
    ~NotificationWorker();
    NotificationWorker(const NotificationWorker&) = delete;
    NotificationWorker& operator=(const NotificationWorker&) = delete;

    Ticket show(int id, std::string appName, std::string title, std::string body);
    void clearAll();
    // The answers in so far; first waits until every show asked has answered, or `until`.
    std::vector<Answer> answers(Clock::time_point until = Clock::time_point::min());

private:
    struct Job {
        Ticket ticket = 0;  // 0: clear all
        int id = 0;
        std::string appName, title, body;
    };
    // Shared with the thread, which may outlive the worker.
    struct State {
        std::unique_ptr<NotificationDisplay> display;
        std::mutex mutex;
        std::condition_variable wake, answered;
        std::deque<Job> jobs;
        std::vector<Answer> answers;
        int unanswered = 0;
        bool busy = false;
        bool stop = false;
    };
    static void run(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
    std::thread m_thread;
    Ticket m_nextTicket = 1;
};

}  // namespace leap
