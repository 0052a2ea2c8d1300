#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace leap {

// What a timed routine waits for before it goes on.
struct WaitSeconds {
    float seconds;
};
struct WaitRealSeconds {
    float seconds;
};
struct WaitNextFrame {};

// A timed routine: a coroutine of a behaviour that waits in game time or in real time.
//   leap::Routine HidenBanner() { co_await leap::WaitSeconds{0.3f}; ... }
//   startRoutine(HidenBanner());
class Routine {
public:
    struct Wait {
        float seconds = 0.0f;
        bool real = false;
    };

    struct promise_type {
        Wait wait;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Game code never throws; a routine that does is a programming error.
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitSeconds w) {
            wait = {w.seconds, false};
            return {};
        }
        std::suspend_always await_transform(WaitRealSeconds w) {
            wait = {w.seconds, true};
            return {};
        }
        std::suspend_always await_transform(WaitNextFrame) {
            wait = {0.0f, false};
            return {};
        }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    bool done() const { return !m_handle || m_handle.done(); }
    // Runs to the next wait; returns what it waits for.
    Wait resume() {
        // The routine may start others, which can move this object: work on a copy.
        auto h = m_handle;
        h.promise().wait = {};
        h.resume();
        return h.promise().wait;
    }

private:
    void reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    std::coroutine_handle<promise_type> m_handle;
};

}  // namespace leap
