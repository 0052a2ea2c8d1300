#include "platform/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "platform/Behaviour.h"
#include "platform/Engine.h"

namespace leap {

Scene::Scene(Engine& engine) : m_engine(&engine) {}

Scene::~Scene() {
    // Components detach from the engine's systems before anything goes.
    for (auto& o : m_objects)
        for (auto& c : o->m_components) c->onDetach();
}

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    m_objects.push_back(std::make_unique<GameObject>(*this, std::move(name), m_nextSerial++));
    GameObject& object = *m_objects.back();
    if (parent) object.setParent(parent, false);
    return object;
}

GameObject& Scene::instantiate(const Prefab& prefab, Vec3 position, GameObject* parent) {
    beginBuild();
    GameObject& root = prefab(*this);
    if (parent) root.setParent(parent, false);
    root.setPosition(position);
    endBuild();
    awakePending();
    return root;
}

void Scene::destroy(GameObject& object) {
    if (object.m_destroyed) return;
    m_pendingDestroy.push_back(&object);
    // Gone for finds and hooks at once; freed at the end of the frame.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->m_destroyed = true;
        for (auto* c : o->m_children) stack.push_back(c);
    }
}

GameObject* Scene::find(std::string_view name) const {
    for (auto& o : m_objects)
        if (!o->m_destroyed && o->m_name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    for (auto& o : m_objects)
        if (!o->m_destroyed && o->m_tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : m_objects)
        if (!o->m_destroyed && o->m_tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

void Scene::registerComponent(Component& component) {
    if (component.isBehaviour()) m_behaviours.push_back(static_cast<Behaviour*>(&component));
}

void Scene::wake(Behaviour& b) {
    if (b.m_awoken) return;
    b.m_awoken = true;
    b.Awake();
    if (b.m_enabled && !b.gameObject().m_destroyed && b.gameObject().activeInHierarchy()) enable(b);
}

void Scene::enable(Behaviour& b) {
    if (!b.m_awoken || b.m_enabledCalled) return;
    b.m_enabledCalled = true;
    b.OnEnable();
}

void Scene::disable(Behaviour& b) {
    if (!b.m_enabledCalled) return;
    b.m_enabledCalled = false;
    b.OnDisable();
}

void Scene::awakePending() {
    if (isBuilding()) return;
    // Index loop: an Awake may create objects, which wake in this same pass.
    for (std::size_t i = 0; i < m_behaviours.size(); ++i) {
        Behaviour* b = m_behaviours[i];
        if (!b->m_awoken && !b->gameObject().m_destroyed && b->gameObject().activeInHierarchy())
            wake(*b);
    }
}

namespace {
template <class F>
void forSubtree(GameObject& root, F&& f) {
    f(root);
    // Copy: a hook may reparent children.
    std::vector<GameObject*> children = root.children();
    for (auto* c : children) forSubtree(*c, f);
}

// The root, and below it only the objects whose own flag is on: those that follow the root.
template <class F>
void forFollowingSubtree(GameObject& root, F&& f) {
    f(root);
    std::vector<GameObject*> children = root.children();
    for (auto* c : children)
        if (c->activeSelf()) forFollowingSubtree(*c, f);
}
}  // namespace

void Scene::onHierarchyActivated(GameObject& object) {
    forFollowingSubtree(object, [&](GameObject& o) {
        for (auto& c : o.m_components) c->onHierarchyActiveChanged();
    });
    if (isBuilding()) return;
    forFollowingSubtree(object, [&](GameObject& o) {
        if (!o.activeInHierarchy() || o.m_destroyed) return;
        for (auto* b : o.getComponents<Behaviour>()) {
            if (!b->m_awoken) {
                wake(*b);
            } else if (b->m_enabled) {
                enable(*b);
            }
        }
    });
}

void Scene::onHierarchyDeactivated(GameObject& object) {
    forFollowingSubtree(object, [&](GameObject& o) {
        for (auto* b : o.getComponents<Behaviour>()) {
            disable(*b);
            m_engine->scheduler().stopRoutines(b);
        }
        for (auto& c : o.m_components) c->onHierarchyActiveChanged();
    });
}

template <class F>
void Scene::forEachBehaviour(F&& f) {
    // Behaviours added during the pass wait for the next frame.
    std::size_t count = m_behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = m_behaviours[i];
        if (b->m_started && b->isActiveAndEnabled()) f(*b);
    }
}

void Scene::runFixedUpdate() {
    forEachBehaviour([](Behaviour& b) { b.FixedUpdate(); });
}

void Scene::runStart() {
    std::size_t count = m_behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = m_behaviours[i];
        if (b->m_awoken && !b->m_started && b->isActiveAndEnabled()) {
            b->m_started = true;
            b->Start();
        }
    }
}

void Scene::runUpdate() {
    forEachBehaviour([](Behaviour& b) { b.Update(); });
}

void Scene::runLateUpdate() {
    forEachBehaviour([](Behaviour& b) { b.LateUpdate(); });
}

void Scene::broadcastApplicationPause(bool paused) {
    std::size_t count = m_behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = m_behaviours[i];
        if (b->m_awoken && b->isActiveAndEnabled()) b->OnApplicationPause(paused);
    }
}

void Scene::flushDestroyed() {
    while (!m_pendingDestroy.empty()) {
        std::vector<GameObject*> roots;
        roots.swap(m_pendingDestroy);
        std::unordered_set<GameObject*> doomed;
        for (auto* r : roots) forSubtree(*r, [&](GameObject& o) { doomed.insert(&o); });

        // Hooks first, in creation order, while every doomed object still exists.
        for (auto& o : m_objects) {
            if (!doomed.count(o.get())) continue;
            for (auto* b : o->getComponents<Behaviour>()) {
                disable(*b);
                if (b->m_awoken && !b->m_destroyCalled) {
                    b->m_destroyCalled = true;
                    b->OnDestroy();
                }
            }
        }
        for (auto& o : m_objects) {
            if (!doomed.count(o.get())) continue;
            for (auto* b : o->getComponents<Behaviour>()) m_engine->scheduler().forget(b);
            for (auto& c : o->m_components) c->onDetach();
        }
        // Unlink from surviving parents, then free.
        for (auto* o : doomed) {
            if (o->m_parent && !doomed.count(o->m_parent)) {
                auto& siblings = o->m_parent->m_children;
                siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
            }
        }
        std::erase_if(m_behaviours,
                      [&](Behaviour* b) { return doomed.count(&b->gameObject()) > 0; });
        std::erase_if(m_kept, [&](GameObject* o) { return doomed.count(o) > 0; });
        std::erase_if(m_objects, [&](const std::unique_ptr<GameObject>& o) {
            return doomed.count(o.get()) > 0;
        });
    }
}

void Scene::clearExceptKept() {
    for (auto& o : m_objects)
        if (!o->m_parent && !isKept(*o)) destroy(*o);
    flushDestroyed();
}

void Scene::keepAcrossLoads(GameObject& object) {
    GameObject* root = object.root();
    if (!isKept(*root)) m_kept.push_back(root);
}

bool Scene::isKept(const GameObject& object) const {
    return std::find(m_kept.begin(), m_kept.end(), &object) != m_kept.end();
}

}  // namespace leap
