/*
 * Connects game logic to the scene and the scheduler through its game object. Switching enabled or
 * updating tells the scene to change its lists, while deferred calls and routines go to the
 * scheduler with this behaviour as owner. Named operations sit in a small table that is searched
 * at the moment of the call.
 */
#include "platform/Behaviour.h"

#include "platform/Engine.h"
#include "platform/Scene.h"

namespace leap {

Behaviour::~Behaviour() = default;

Scene& Behaviour::scene() const {
    return gameObject().scene();
}
Engine& Behaviour::engine() const {
    return gameObject().engine();
}

bool Behaviour::isActiveAndEnabled() const {
    return m_enabled && !gameObject().isDestroyed() && gameObject().activeInHierarchy();
}

void Behaviour::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Off the active hierarchy just the flag changes; the scene is not told.
    if (!gameObject().activeInHierarchy() || gameObject().isDestroyed()) return;
    if (enabled) {
        scene().enable(*this);
        scene().relist(*this);
    } else {
        scene().disable(*this);
    }
}

void Behaviour::setUpdating(bool updating) {
    if (m_updating == updating) return;
    m_updating = updating;
    // Leaving, it drops out when the pass next finds it; coming back, it joins now.
    if (updating) scene().relist(*this);
}

void Behaviour::expose(std::string name, std::function<void()> operation) {
    // Replacing in place keeps names unique, so call has one match at most.
    for (auto& [n, op] : m_operations) {
        if (n == name) {
            op = std::move(operation);
            return;
        }
    }
    m_operations.emplace_back(std::move(name), std::move(operation));
}

bool Behaviour::exposes(std::string_view operation) const {
    for (auto& entry : m_operations)
        if (entry.first == operation) return true;
    return false;
}

bool Behaviour::call(std::string_view operation) {
    for (auto& [n, op] : m_operations) {
        if (n == operation) {
            auto copy = op;  // the operation may expose others while it runs
            copy();
            // Returns without touching the loop again: an expose inside the operation may have
            // reallocated m_operations.
            return true;
        }
    }
    return false;
}

void Behaviour::invoke(std::function<void()> fn, float seconds) {
    engine().scheduler().invoke(this, std::move(fn), seconds, engine().time());
}

void Behaviour::invoke(std::string_view operation, float seconds) {
    // Copies the name, as the view may not outlive the delay, and looks it up when due: an
    // operation replaced meanwhile runs in its new form, and an unknown name does nothing.
    invoke([this, name = std::string(operation)] { call(name); }, seconds);
}

void Behaviour::cancelInvoke() {
    engine().scheduler().cancelInvokes(this);
}
bool Behaviour::isInvoking() const {
    return engine().scheduler().isInvoking(this);
}

Scheduler::RoutineId Behaviour::startRoutine(Routine routine) {
    return engine().scheduler().startRoutine(this, std::move(routine), engine().time());
}

void Behaviour::stopRoutine(Scheduler::RoutineId id) {
    engine().scheduler().stopRoutine(id);
}
void Behaviour::stopAllRoutines() {
    engine().scheduler().stopRoutines(this);
}

}  // namespace leap
