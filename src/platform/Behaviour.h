#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Scheduler.h"

namespace leap {

class Shape;
struct Collision;
class Scene;
class Engine;

// Game logic attached to a game object. The engine calls the hooks at the moments of the
// frame order; hooks run only while the behaviour is enabled and its object is active.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Enabled and on an active object: the hooks run.
    bool isActiveAndEnabled() const;

    // Whether Update takes part in the frame's pass. A behaviour that waits for an event takes
    // its Update out until the event; unlike disabling, this changes nothing else: the other
    // hooks, triggers and routines go on. Put back, it runs from the pass under way if its
    // turn there has not yet come.
    bool updating() const { return m_updating; }
    void setUpdating(bool updating);

    Scene& scene() const;
    Engine& engine() const;

    // Lifecycle hooks, named as the game's design names them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // Only the classes that override these take part in their passes (frameHooksOf).
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter2D(Shape& /*other*/) {}
    virtual void OnTriggerExit2D(Shape& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnDestroy() {}

    // Operations callable by name: animation events, deferred calls by name, messages.
    void expose(std::string name, std::function<void()> operation);
    bool call(std::string_view operation);
    bool exposes(std::string_view operation) const;

    // Deferred calls: run after the given game seconds, unless this behaviour is gone first.
    void invoke(std::function<void()> call, float seconds);
    void invoke(std::string_view operation, float seconds);
    void cancelInvoke();
    bool isInvoking() const;

    // Timed routines; they stop when the object leaves the active hierarchy.
    Scheduler::RoutineId startRoutine(Routine routine);
    void stopRoutine(Scheduler::RoutineId id);
    void stopAllRoutines();

protected:
    Behaviour() = default;

private:
    friend class Scene;
    friend class GameObject;
    bool isBehaviour() const override { return true; }
    // The per-frame hooks it takes part in now.
    unsigned frameHooks() const { return m_updating ? m_hooks : m_hooks & ~kUpdateHook; }

    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false;  // OnEnable delivered and not yet matched by OnDisable
    bool m_destroyCalled = false;
    // The scene's bookkeeping: creation order, the per-frame hooks it has, the lists it is in.
    std::uint64_t m_order = 0;
    unsigned m_hooks = kAllFrameHooks;
    bool m_updating = true;
    bool m_awaitingAwake = false;
    bool m_awaitingStart = false;
    bool m_inFixedUpdates = false;
    bool m_inUpdates = false;
    bool m_inLateUpdates = false;
    std::vector<std::pair<std::string, std::function<void()>>> m_operations;
};

}  // namespace leap
