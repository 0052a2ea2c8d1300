/*
 * Passes show and clear requests to a notification display, through a queue and a thread when the
 * display may block, or directly when it does not. The queue, answers and flags live in a shared
 * state guarded by its mutex. Each show gets a ticket, and its result is collected later through
 * answers() under that ticket.
 */
#include "platform/desktop/NotificationWorker.h"

#include "platform/desktop/DesktopNotifications.h"

namespace leap {

NotificationWorker::NotificationWorker(std::unique_ptr<NotificationDisplay> display)
    : m_state(std::make_shared<State>()) {
    m_state->display = std::move(display);
    if (m_state->display->mayBlock()) m_thread = std::thread(run, m_state);
}

NotificationWorker::~NotificationWorker() {
    if (!m_thread.joinable()) return;
    bool busy;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stop = true;
        m_state->jobs.clear();
        // A busy thread is inside a display call that may not return, so joining could hang. It is
        // detached instead and keeps the state alive through its own shared_ptr; if the call
        // returns, it sees stop and ends.
        busy = m_state->busy;
    }
    m_state->wake.notify_all();
    if (busy)
        m_thread.detach();
    else
        m_thread.join();
}

NotificationWorker::Ticket NotificationWorker::show(int id, std::string appName, std::string title,
                                                    std::string body) {
    const Ticket ticket = m_nextTicket++;
    if (!m_thread.joinable()) {
        const bool shown = m_state->display->show(id, appName, title, body);
        std::lock_guard lock(m_state->mutex);
        m_state->answers.push_back({ticket, shown});
        return ticket;
    }
    {
        std::lock_guard lock(m_state->mutex);
        m_state->jobs.push_back({ticket, id, std::move(appName), std::move(title), std::move(body)});
        ++m_state->unanswered;
    }
    m_state->wake.notify_one();
    return ticket;
}

void NotificationWorker::clearAll() {
    if (!m_thread.joinable()) {
        m_state->display->clearAll();
        return;
    }
    {
        std::lock_guard lock(m_state->mutex);
        // An empty job has ticket 0, which means clear. Real tickets start at 1, and a clear is
        // not counted in unanswered because it yields no answer.
        m_state->jobs.push_back({});
    }
    m_state->wake.notify_one();
}

std::vector<NotificationWorker::Answer> NotificationWorker::answers(Clock::time_point until) {
    std::unique_lock lock(m_state->mutex);
    // The default deadline has already passed, so a plain answers() call does not wait.
    m_state->answered.wait_until(lock, until, [&] { return m_state->unanswered == 0; });
    std::vector<Answer> out;
    out.swap(m_state->answers);
    return out;
}

void NotificationWorker::run(std::shared_ptr<State> state) {
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->wake.wait(lock, [&] { return state->stop || !state->jobs.empty(); });
        if (state->stop) return;
        Job job = std::move(state->jobs.front());
        state->jobs.pop_front();
        state->busy = true;
        // The display is called without the lock, so the main loop can still queue jobs and read
        // answers during a slow call.
        lock.unlock();
        bool shown = false;
        if (job.ticket == 0)
            state->display->clearAll();
        else
            shown = state->display->show(job.id, job.appName, job.title, job.body);
        lock.lock();
        state->busy = false;
        if (job.ticket != 0) {
            state->answers.push_back({job.ticket, shown});
            --state->unanswered;
            state->answered.notify_all();
        }
    }
}

}  // namespace leap
