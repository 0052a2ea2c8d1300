#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"

namespace leap {

class Behaviour;
class Engine;
class Scene;

// A template: a function that builds an object hierarchy and returns its root.
using Prefab = std::function<GameObject&(Scene&)>;

// The live objects of the running scene, in creation order. Objects kept across scene loads
// stay here while the rest is cleared.
class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *m_engine; }

    // A new object; its behaviours wake at the next awakePending (instantiate does it at once).
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Builds the template, places its root and wakes it, as a creation during play expects.
    GameObject& instantiate(const Prefab& prefab, Vec3 position, GameObject* parent = nullptr);
    // Removes the object and its descendants at the end of the frame.
    void destroy(GameObject& object);

    // Finds consider active objects only.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T>
    T* findObjectOfType() const {
        for (auto& o : m_objects)
            if (!o->isDestroyed() && o->activeInHierarchy())
                if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        for (auto& o : m_objects)
            if (!o->isDestroyed() && o->activeInHierarchy())
                for (auto* t : o->getComponents<T>()) out.push_back(t);
        return out;
    }

    std::size_t objectCount() const { return m_objects.size(); }
    template <class F>
    void forEachObject(F&& f) const {
        for (auto& o : m_objects) f(*o);
    }

    // Lifecycle, driven by the engine in frame order.
    void awakePending();
    void runFixedUpdate();
    void runStart();
    void runUpdate();
    void runLateUpdate();
    void broadcastApplicationPause(bool paused);
    void flushDestroyed();
    // Destroys at once every object not kept across loads.
    void clearExceptKept();

    // While building, objects are assembled without lifecycle calls; awakePending follows.
    void beginBuild() { ++m_buildDepth; }
    void endBuild() { --m_buildDepth; }
    bool isBuilding() const { return m_buildDepth > 0; }

    void keepAcrossLoads(GameObject& object);
    bool isKept(const GameObject& object) const;

private:
    friend class GameObject;
    friend class Behaviour;
    void registerComponent(Component& component);
    void onHierarchyActivated(GameObject& object);
    void onHierarchyDeactivated(GameObject& object);
    void wake(Behaviour& b);
    void enable(Behaviour& b);
    void disable(Behaviour& b);
    template <class F>
    void forEachBehaviour(F&& f);

    Engine* m_engine;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Behaviour*> m_behaviours;  // creation order
    std::vector<GameObject*> m_kept;
    std::vector<GameObject*> m_pendingDestroy;
    std::uint64_t m_nextSerial = 1;
    int m_buildDepth = 0;
};

}  // namespace leap
