#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/GameObject.h"
#include "platform/OrderedList.h"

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
    // By type, in creation order. The scene keeps a list per type asked for, so a find costs
    // the components of that type, not the scene's objects: the way to reach a manager.
    template <class T>
    T* findObjectOfType() const {
        for (const TypedComponent& t : componentsOfType<T>())
            if (isLive(*t.component)) return static_cast<T*>(t.typed);
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        for (const TypedComponent& t : componentsOfType<T>())
            if (isLive(*t.component)) out.push_back(static_cast<T*>(t.typed));
        return out;
    }
    // Every component of the type on a live object, in creation order (several on one object
    // in the order they were added).
    template <class T, class F>
    void forEachOfType(F&& f) const {
        for (const TypedComponent& t : componentsOfType<T>())
            if (isLive(*t.component)) f(*static_cast<T*>(t.typed));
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
    // One component that is a T, and the T inside it.
    struct TypedComponent {
        Component* component;
        void* typed;
        std::uint64_t serial;  // its object's
        std::size_t slot;      // its place on the object
    };
    struct TypeList {
        void* (*cast)(Component*);
        std::vector<TypedComponent> items;
    };
    // Every component of one dynamic type, and the type lists they belong to: whether a new
    // type list takes a dynamic type is one cast, and only that type's components are visited.
    struct DynamicType {
        std::vector<TypedComponent> components;
        std::vector<TypeList*> lists;
    };
    template <class T>
    const std::vector<TypedComponent>& componentsOfType() const {
        auto it = m_byType.find(&typeid(T));
        if (it != m_byType.end()) return it->second.items;
        return addTypeList(&typeid(T), [](Component* c) -> void* { return dynamic_cast<T*>(c); });
    }
    const std::vector<TypedComponent>& addTypeList(const std::type_info* type,
                                                   void* (*cast)(Component*)) const;
    void listByType(Component& component, std::size_t slot) const;
    static bool isLive(const Component& c);

    void registerComponent(Component& component, unsigned frameHooks);
    void onHierarchyActivated(GameObject& object);
    void onHierarchyDeactivated(GameObject& object);
    void wake(Behaviour& b);
    void enable(Behaviour& b);
    void disable(Behaviour& b);
    // Puts the behaviour in the lists of what it takes part in now: awaking, starting, hooks.
    void relist(Behaviour& b);
    void wakeSubtree(std::size_t firstBehaviour);
    void runHook(OrderedList<Behaviour>& list, unsigned hook, bool Behaviour::*listed,
                 void (Behaviour::*call)());

    Engine* m_engine;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Behaviour*> m_behaviours;  // creation order
    std::uint64_t m_nextOrder = 1;
    OrderedList<Behaviour> m_awaitingAwake;  // not awoken, on an active object when listed
    OrderedList<Behaviour> m_awaitingStart;  // awoken, not started, active and enabled when listed
    OrderedList<Behaviour> m_fixedUpdates;   // started, active and enabled when listed
    OrderedList<Behaviour> m_updates;
    OrderedList<Behaviour> m_lateUpdates;
    // Both keyed by the type's own record: cheaper than hashing its name, and a second record
    // of one type only makes a second, equal entry.
    mutable std::unordered_map<const std::type_info*, TypeList> m_byType;
    // Held while a component of that dynamic type lives.
    mutable std::unordered_map<const std::type_info*, DynamicType> m_byDynamicType;
    std::vector<GameObject*> m_kept;
    std::vector<GameObject*> m_pendingDestroy;
    std::uint64_t m_nextSerial = 1;
    int m_buildDepth = 0;
};

}  // namespace leap
