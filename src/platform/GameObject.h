#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Math.h"

namespace leap {

class GameObject;
class Scene;
class Engine;
class Behaviour;

// The per-frame hooks a behaviour's class has of its own (bits), worked out from the class
// when it is added: the scene calls only those.
inline constexpr unsigned kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4;
inline constexpr unsigned kAllFrameHooks = kFixedUpdateHook | kUpdateHook | kLateUpdateHook;

template <class T>
constexpr unsigned frameHooksOf() {
    using Base = void (Behaviour::*)();
    if constexpr (requires {
                      &T::FixedUpdate;
                      &T::Update;
                      &T::LateUpdate;
                  }) {
        unsigned hooks = 0;
        if (!std::is_same_v<decltype(&T::FixedUpdate), Base>) hooks |= kFixedUpdateHook;
        if (!std::is_same_v<decltype(&T::Update), Base>) hooks |= kUpdateHook;
        if (!std::is_same_v<decltype(&T::LateUpdate), Base>) hooks |= kLateUpdateHook;
        return hooks;
    } else {
        return kAllFrameHooks;  // overloaded names: call them all
    }
}

// Anything attached to a game object: engine parts (shapes, renderers...) and behaviours.
class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *m_gameObject; }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    // Engine parts react to their object entering or leaving the active hierarchy.
    virtual void onAttach() {}
    virtual void onHierarchyActiveChanged() {}
    virtual void onTransformChanged() {}
    virtual void onDetach() {}
    virtual bool isBehaviour() const { return false; }

    GameObject* m_gameObject = nullptr;
};

// A scene object: name, tag, layer, active flag, parent/children and a 2D placement.
// Owned by its scene; everyone else holds plain pointers.
class GameObject {
public:
    GameObject(Scene& scene, std::string name, std::uint64_t serial);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void setLayer(int layer);
    // Sets the layer of this object and of every descendant.
    void setLayerRecursively(int layer);

    bool activeSelf() const { return m_activeSelf; }
    // Kept up to date on every change of a flag or parent: asked for in every pass.
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void setActive(bool active);

    GameObject* parent() const { return m_parent; }
    // Keeps the world placement unless keepWorld is false.
    void setParent(GameObject* parent, bool keepWorld = true);
    const std::vector<GameObject*>& children() const { return m_children; }
    GameObject* findChild(std::string_view name) const;  // direct children only
    GameObject* root();

    Scene& scene() const { return *m_scene; }
    Engine& engine() const;
    std::uint64_t serial() const { return m_serial; }
    bool isDestroyed() const { return m_destroyed; }

    // Placement. Local values are relative to the parent; rotation is degrees about z.
    Vec3 localPosition() const { return m_localPosition; }
    void setLocalPosition(Vec3 p);
    Vec3 localScale() const { return m_localScale; }
    void setLocalScale(Vec3 s);
    float localRotation() const { return m_localRotation; }
    void setLocalRotation(float degrees);
    Vec3 position() const;
    void setPosition(Vec3 p);
    void translate(Vec3 delta) { setPosition(position() + delta); }
    float rotation() const;
    Vec2 lossyScale() const;
    Affine2 localToWorld() const;
    Affine2 worldToLocal() const { return localToWorld().inverse(); }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned), frameHooksOf<T>());
        return ref;
    }

    template <class T>
    T* getComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }

    // This object and its descendants, depth first.
    template <class T>
    T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (auto* child : m_children)
            if (auto* t = child->getComponentInChildren<T>()) return t;
        return nullptr;
    }

    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->m_parent)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Calls the operation exposed under this name by every enabled behaviour on this object.
    // Returns whether any behaviour took it.
    bool sendMessage(std::string_view operation);

private:
    friend class Scene;
    void attach(std::unique_ptr<Component> component, unsigned frameHooks);
    void transformChanged();
    void hierarchyActiveChanged(bool wasActive);
    void refreshActiveInHierarchy();

    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyed = false;
    std::uint64_t m_serial;
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    Vec3 m_localPosition;
    Vec3 m_localScale{1.0f, 1.0f, 1.0f};
    float m_localRotation = 0.0f;
    // localToWorld, kept until this object or one above it moves: positions and shape bounds
    // are asked for far more often than objects move.
    mutable Affine2 m_world;
    mutable bool m_worldKnown = false;
};

}  // namespace leap
