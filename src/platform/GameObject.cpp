/*
 * Keeps the object tree's two cached facts in step: whether an object is active in the hierarchy,
 * and its local-to-world matrix. A change of flag or parent recomputes activity down the tree,
 * then tells the scene once, for the object where the change began. A change of placement marks
 * the matrix stale through the whole subtree and informs the components; localToWorld rebuilds it
 * on the next request. World position, rotation and scale are derived by combining local values
 * with those of the parents.
 */
#include "platform/GameObject.h"

#include <algorithm>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Scene.h"

namespace leap {

GameObject::GameObject(Scene& scene, std::string name, std::uint64_t serial)
    : m_scene(&scene), m_name(std::move(name)), m_serial(serial) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const {
    return m_scene->engine();
}

void GameObject::setLayer(int layer) {
    if (m_layer == layer) return;
    m_layer = layer;
    // Shapes read the layer for filtering: let them re-filter.
    for (auto& c : m_components) c->onTransformChanged();
}

void GameObject::setLayerRecursively(int layer) {
    setLayer(layer);
    for (auto* child : m_children) child->setLayerRecursively(layer);
}

void GameObject::refreshActiveInHierarchy() {
    const bool active = m_activeSelf && (!m_parent || m_parent->m_activeInHierarchy);
    // Descendants depend on this object only through this flag, so when it stays the same the
    // whole subtree is already right.
    if (active == m_activeInHierarchy) return;
    m_activeInHierarchy = active;
    for (auto* child : m_children) child->refreshActiveInHierarchy();
}

void GameObject::setActive(bool active) {
    if (m_activeSelf == active) return;
    // Under an inactive parent the object's own flag can change while its effective state does
    // not; comparing with the old state then keeps the scene from being told.
    bool was = activeInHierarchy();
    m_activeSelf = active;
    refreshActiveInHierarchy();
    if (activeInHierarchy() != was) hierarchyActiveChanged(was);
}

void GameObject::hierarchyActiveChanged(bool wasActive) {
    // Children whose own flag is off stay inactive either way.
    if (wasActive) {
        m_scene->onHierarchyDeactivated(*this);
    } else {
        m_scene->onHierarchyActivated(*this);
    }
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == m_parent) return;
    // Read the world placement before unlinking: position() and rotation() go through m_parent.
    Vec3 worldPos = position();
    float worldRot = rotation();
    bool was = activeInHierarchy();
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    refreshActiveInHierarchy();
    if (keepWorld) {
        Vec2 local = parent ? parent->worldToLocal().apply(worldPos.xy()) : worldPos.xy();
        m_localPosition = {local.x, local.y, m_localPosition.z};
        // Rotations add up along the parents, so a world rotation of 90 under a parent at 30
        // becomes a local 60.
        m_localRotation = worldRot - (parent ? parent->rotation() : 0.0f);
    }
    // Needed even when the local values are untouched, because the cached matrix still includes
    // the old parent.
    transformChanged();
    // The scene hears of it last, when links, flags and placement are all final.
    if (activeInHierarchy() != was) hierarchyActiveChanged(was);
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (auto* child : m_children)
        if (child->m_name == name) return child;
    return nullptr;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->m_parent) o = o->m_parent;
    return o;
}

void GameObject::setLocalPosition(Vec3 p) {
    if (p == m_localPosition) return;
    m_localPosition = p;
    transformChanged();
}

void GameObject::setLocalScale(Vec3 s) {
    if (s == m_localScale) return;
    m_localScale = s;
    transformChanged();
}

void GameObject::setLocalRotation(float degrees) {
    if (degrees == m_localRotation) return;
    m_localRotation = degrees;
    transformChanged();
}

Affine2 GameObject::localToWorld() const {
    if (m_worldKnown) return m_world;
    Affine2 local = Affine2::trs(m_localPosition.xy(), m_localRotation, {m_localScale.x, m_localScale.y});
    // The recursion fills the cache of every ancestor too, so siblings asked later reuse the
    // parent's matrix.
    m_world = m_parent ? m_parent->localToWorld() * local : local;
    m_worldKnown = true;
    return m_world;
}

Vec3 GameObject::position() const {
    // The object's own rotation and scale do not move its origin, so the parent's matrix is
    // enough. Depth lies outside the 2D matrix and is summed: 1 under a parent at 2 gives 3.
    Vec2 p = m_parent ? m_parent->localToWorld().apply(m_localPosition.xy()) : m_localPosition.xy();
    float z = m_localPosition.z;
    for (const GameObject* o = m_parent; o; o = o->m_parent) z += o->m_localPosition.z;
    return {p.x, p.y, z};
}

void GameObject::setPosition(Vec3 p) {
    Vec2 local = m_parent ? m_parent->worldToLocal().apply(p.xy()) : p.xy();
    float z = p.z;
    for (const GameObject* o = m_parent; o; o = o->m_parent) z -= o->m_localPosition.z;
    setLocalPosition({local.x, local.y, z});
}

// The sum is not wrapped: 350 under a parent at 20 gives 370.
float GameObject::rotation() const {
    float r = m_localRotation;
    for (const GameObject* o = m_parent; o; o = o->m_parent) r += o->m_localRotation;
    return r;
}

Vec2 GameObject::lossyScale() const {
    Vec2 s{m_localScale.x, m_localScale.y};
    for (const GameObject* o = m_parent; o; o = o->m_parent) {
        s.x *= o->m_localScale.x;
        s.y *= o->m_localScale.y;
    }
    return s;
}

void GameObject::transformChanged() {
    // Cleared before the components are called, so one that asks for its placement in the callback
    // gets the new matrix.
    m_worldKnown = false;
    for (auto& c : m_components) c->onTransformChanged();
    for (auto* child : m_children) child->transformChanged();
}

void GameObject::attach(std::unique_ptr<Component> component, unsigned frameHooks) {
    // Set before registration and onAttach, since gameObject() dereferences this pointer.
    component->m_gameObject = this;
    Component& ref = *component;
    m_components.push_back(std::move(component));
    m_scene->registerComponent(ref, frameHooks);
    ref.onAttach();
}

bool GameObject::sendMessage(std::string_view operation) {
    bool taken = false;
    // Copy: an operation may add components.
    std::vector<Behaviour*> behaviours = getComponents<Behaviour>();
    // Does not stop at the first taker. The enabled check comes just before each call, so a
    // behaviour switched off by an earlier one is skipped.
    for (auto* b : behaviours)
        if (b->enabled() && b->call(operation)) taken = true;
    return taken;
}

}  // namespace leap
