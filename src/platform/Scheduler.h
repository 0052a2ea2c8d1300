#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Routine.h"

namespace leap {

class Behaviour;
struct Time;

// Deferred calls and timed routines, each owned by a behaviour and dropped with it.
class Scheduler {
public:
    using RoutineId = std::uint64_t;

    void invoke(Behaviour* owner, std::function<void()> call, float seconds, const Time& now);
    void cancelInvokes(Behaviour* owner);
    bool isInvoking(const Behaviour* owner) const;

    // Runs the routine to its first wait at once, as a caller expects.
    RoutineId startRoutine(Behaviour* owner, Routine routine, const Time& now);
    void stopRoutine(RoutineId id);
    void stopRoutines(const Behaviour* owner);
    std::size_t routineCount() const;

    // Frame step 4: due deferred calls, then due routines.
    void runDue(const Time& now);

    void forget(const Behaviour* owner);

private:
    struct Deferred {
        Behaviour* owner;
        double due;
        std::uint64_t order;
        std::function<void()> call;
        bool cancelled;
        bool running;
    };
    struct Running {
        RoutineId id;
        Behaviour* owner;
        Routine routine;
        double due;
        bool real;
        std::uint64_t resumedFrame;
        bool stopped;
    };
    void schedule(Running& r, Routine::Wait wait, const Time& now);
    void sweep();

    std::vector<Deferred> m_deferred;
    std::vector<Running> m_routines;
    std::uint64_t m_nextOrder = 0;
    RoutineId m_nextRoutine = 1;
    bool m_running = false;
};

}  // namespace leap
