/*
 * Holds calls and coroutines until their due time and runs them when runDue is called once the
 * clock has moved on. Deferred calls go by game time, routines by game or real time depending on
 * their last wait. While runDue works, m_running delays removal: stopping or cancelling only sets
 * a flag, so the indices it walks by stay valid.
 */
#include "platform/Scheduler.h"

#include <algorithm>

#include "platform/Time.h"

namespace leap {

namespace {
// Fixed steps add up in floating point; a call due "now" must not slip a frame.
constexpr double kEpsilon = 1e-6;
}  // namespace

void Scheduler::invoke(Behaviour* owner, std::function<void()> call, float seconds, const Time& now) {
    m_deferred.push_back({owner, now.time + seconds, m_nextOrder++, std::move(call), false, false});
}

void Scheduler::cancelInvokes(Behaviour* owner) {
    for (auto& d : m_deferred)
        if (d.owner == owner) d.cancelled = true;
}

bool Scheduler::isInvoking(const Behaviour* owner) const {
    // Calls picked by the current runDue no longer count, so a call that asks from inside itself
    // gets false unless another is queued.
    return std::any_of(m_deferred.begin(), m_deferred.end(),
                       [&](const Deferred& d) { return d.owner == owner && !d.cancelled && !d.running; });
}

Scheduler::RoutineId Scheduler::startRoutine(Behaviour* owner, Routine routine, const Time& now) {
    RoutineId id = m_nextRoutine++;
    Routine::Wait wait = routine.resume();
    if (routine.done()) return id;
    // Recording the current frame keeps runDue from resuming the routine again in it.
    // WaitNextFrame depends on this, as its zero seconds make it due at once.
    m_routines.push_back({id, owner, std::move(routine), 0.0, false, now.frameCount, false});
    schedule(m_routines.back(), wait, now);
    return id;
}

void Scheduler::schedule(Running& r, Routine::Wait wait, const Time& now) {
    r.real = wait.real;
    r.due = (wait.real ? now.realtime : now.time) + wait.seconds;
}

void Scheduler::stopRoutine(RoutineId id) {
    for (auto& r : m_routines)
        if (r.id == id) r.stopped = true;
    sweep();
}

void Scheduler::stopRoutines(const Behaviour* owner) {
    for (auto& r : m_routines)
        if (r.owner == owner) r.stopped = true;
    sweep();
}

std::size_t Scheduler::routineCount() const {
    return static_cast<std::size_t>(std::count_if(m_routines.begin(), m_routines.end(),
                                                  [](const Running& r) { return !r.stopped; }));
}

void Scheduler::forget(const Behaviour* owner) {
    for (auto& d : m_deferred)
        if (d.owner == owner) d.cancelled = true;
    stopRoutines(owner);
    // During runDue the vector must not shrink, since the list of due calls holds indices into it;
    // the flagged entries go at the end of that step.
    if (!m_running)
        std::erase_if(m_deferred, [](const Deferred& d) { return d.cancelled; });
}

void Scheduler::sweep() {
    // A routine may stop itself while it runs; it is destroyed only once the loop is done.
    if (m_running) return;
    std::erase_if(m_routines, [](const Running& r) { return r.stopped; });
}

void Scheduler::runDue(const Time& now) {
    m_running = true;

    // Due calls are gathered before the first one runs, so a call that queues another with zero
    // seconds does not run it in this pass.
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < m_deferred.size(); ++i) {
        auto& d = m_deferred[i];
        if (!d.cancelled && d.due <= now.time + kEpsilon) {
            d.running = true;
            due.push_back(i);
        }
    }
    // Earliest due time first, then the order of queuing: calls due at 2.0, 1.5 and 2.0 run as
    // second, first, third.
    std::sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        const auto& da = m_deferred[a];
        const auto& db = m_deferred[b];
        return da.due != db.due ? da.due < db.due : da.order < db.order;
    });
    for (std::size_t i : due) {
        // A call that ran just before may have cancelled this one.
        if (m_deferred[i].cancelled) continue;
        auto call = m_deferred[i].call;  // the call may add more, moving the vector
        call();
    }
    std::erase_if(m_deferred, [](const Deferred& d) { return d.running || d.cancelled; });

    // Routines started during the loop lie beyond this count; startRoutine has already run them to
    // their first wait.
    std::size_t count = m_routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_routines[i].stopped || m_routines[i].resumedFrame == now.frameCount) continue;
        double clock = m_routines[i].real ? now.realtime : now.time;
        if (m_routines[i].due > clock + kEpsilon) continue;
        Routine::Wait wait = m_routines[i].routine.resume();
        // Fetched only after the resume, which may have started routines and moved the vector.
        auto& r = m_routines[i];
        r.resumedFrame = now.frameCount;
        if (r.routine.done()) {
            r.stopped = true;
        } else {
            schedule(r, wait, now);
        }
    }
    m_running = false;
    sweep();
}

}  // namespace leap
