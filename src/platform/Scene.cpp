/*
 * Keeps the scene's objects in creation order and takes their behaviours through Awake, OnEnable,
 * Start, the frame hooks, OnDisable and OnDestroy. Registering a component files it for finds by
 * type; a behaviour also enters the awaiting-awake list, and relist files it for its next stage as
 * it advances. The lists only name candidates: state is tested again right before a listed hook
 * runs, and compact drops entries that no longer fit. Destruction has two steps, a mark in destroy
 * and the freeing in flushDestroyed, so the raw pointers in the lists stay valid until that flush.
 */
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
    // Serials rise and objects are appended, so m_objects is sorted by serial; the finds and the
    // hook order in flushDestroyed rely on that.
    m_objects.push_back(std::make_unique<GameObject>(*this, std::move(name), m_nextSerial++));
    GameObject& object = *m_objects.back();
    if (parent) object.setParent(parent, false);
    return object;
}

GameObject& Scene::instantiate(const Prefab& prefab, Vec3 position, GameObject* parent) {
    // Behaviours registered from this index on belong to the new hierarchy. The build depth holds
    // back awakePending and activation wakes meanwhile, so an Awake already sees the final parent
    // and position.
    const std::size_t first = m_behaviours.size();
    beginBuild();
    GameObject& root = prefab(*this);
    if (parent) root.setParent(parent, false);
    root.setPosition(position);
    endBuild();
    // Only what this call built wakes now: a wake that woke every pending object would let
    // one Awake that instantiates wake the next object, and that one the next...
    wakeSubtree(first);
    return root;
}

void Scene::destroy(GameObject& object) {
    if (object.m_destroyed) return;
    // Only the top object is queued, though the whole subtree is marked below. Destroying a child
    // and then its parent queues both; the set in flushDestroyed merges them.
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

bool Scene::isLive(const Component& c) {
    return !c.gameObject().isDestroyed() && c.gameObject().activeInHierarchy();
}

namespace {
// Creation order: by object, then by place on the object.
template <class T>
bool createdBefore(const T& a, const T& b) {
    return a.serial != b.serial ? a.serial < b.serial : a.slot < b.slot;
}

template <class T>
void insertInCreationOrder(std::vector<T>& items, const T& entry) {
    // New objects have the highest serial, so appending is the usual case. A component added to an
    // older object goes in the middle: with serials 1, 2 and 5 listed, a second one on object 2
    // lands before 5.
    if (items.empty() || createdBefore(items.back(), entry))
        items.push_back(entry);
    else
        items.insert(std::lower_bound(items.begin(), items.end(), entry,
                                      [](const T& a, const T& b) { return createdBefore(a, b); }),
                     entry);
}
}  // namespace

const std::vector<Scene::TypedComponent>& Scene::addTypeList(const std::type_info* type,
                                                             void* (*cast)(Component*)) const {
    // Runs on the first request for a type. The address of the list is handed to the dynamic
    // types, which works because unordered_map does not move its elements on a rehash and entries
    // of m_byType are never erased.
    TypeList& list = m_byType[type];
    list.cast = cast;
    for (auto& [dynamicType, known] : m_byDynamicType) {
        // One component answers for its whole dynamic type. There is always a front one:
        // listByType fills an entry as soon as it makes it, and flushDestroyed erases entries that
        // run empty.
        if (!cast(known.components.front().component)) continue;
        known.lists.push_back(&list);
        for (const TypedComponent& c : known.components)
            list.items.push_back({c.component, cast(c.component), c.serial, c.slot});
    }
    // The dynamic types were visited in hash order, so creation order has to be restored.
    std::sort(list.items.begin(), list.items.end(),
              [](const TypedComponent& a, const TypedComponent& b) { return createdBefore(a, b); });
    return list.items;
}

void Scene::listByType(Component& component, std::size_t slot) const {
    auto [it, added] = m_byDynamicType.try_emplace(&typeid(component));
    DynamicType& known = it->second;
    // Only the first component of a dynamic type is tried against the existing type lists; later
    // ones reuse the result.
    if (added)
        for (auto& [type, list] : m_byType)
            if (list.cast(&component)) known.lists.push_back(&list);
    const std::uint64_t serial = component.gameObject().serial();
    insertInCreationOrder(known.components, TypedComponent{&component, &component, serial, slot});
    for (TypeList* list : known.lists)
        insertInCreationOrder(list->items, TypedComponent{&component, list->cast(&component), serial, slot});
}

void Scene::registerComponent(Component& component, unsigned frameHooks) {
    // The component must already be the last in its object's m_components, because its slot is
    // read as the size minus one: the third component gets slot 2.
    listByType(component, component.gameObject().m_components.size() - 1);
    if (!component.isBehaviour()) return;
    auto& b = static_cast<Behaviour&>(component);
    b.m_order = m_nextOrder++;
    b.m_hooks = frameHooks;
    m_behaviours.push_back(&b);
    m_awaitingAwake.add(&b, b.m_order, b.m_awaitingAwake);
}

// Files the behaviour under the first stage it has not passed: Awake, then Start, then its frame
// hooks. It only adds; entries leave through compact. An inactive or disabled behaviour is not
// filed for what it cannot do now, so it must be relisted when that changes.
void Scene::relist(Behaviour& b) {
    const GameObject& o = b.gameObject();
    if (o.m_destroyed || !o.activeInHierarchy()) return;
    if (!b.m_awoken) {
        m_awaitingAwake.add(&b, b.m_order, b.m_awaitingAwake);
        return;
    }
    if (!b.m_enabled) return;
    if (!b.m_started) {
        m_awaitingStart.add(&b, b.m_order, b.m_awaitingStart);
        return;
    }
    const unsigned hooks = b.frameHooks();
    if (hooks & kFixedUpdateHook) m_fixedUpdates.add(&b, b.m_order, b.m_inFixedUpdates);
    if (hooks & kUpdateHook) m_updates.add(&b, b.m_order, b.m_inUpdates);
    if (hooks & kLateUpdateHook) m_lateUpdates.add(&b, b.m_order, b.m_inLateUpdates);
}

void Scene::wake(Behaviour& b) {
    if (b.m_awoken) return;
    // Set before the call, so a nested pass that reaches this behaviour during its own Awake does
    // not wake it twice.
    b.m_awoken = true;
    b.Awake();
    // Awake may have disabled the behaviour or destroyed or deactivated its object, so the state
    // is read again before OnEnable.
    if (b.m_enabled && !b.gameObject().m_destroyed && b.gameObject().activeInHierarchy()) enable(b);
    relist(b);
}

void Scene::wakeSubtree(std::size_t firstBehaviour) {
    // Index loop: an Awake may create objects, which wake in this same pass.
    for (std::size_t i = firstBehaviour; i < m_behaviours.size(); ++i) {
        Behaviour* b = m_behaviours[i];
        if (!b->m_awoken && !b->gameObject().m_destroyed && b->gameObject().activeInHierarchy()) wake(*b);
    }
}

void Scene::enable(Behaviour& b) {
    // m_enabledCalled pairs the two hooks: OnEnable does not repeat without an OnDisable between,
    // and OnDisable needs an earlier OnEnable.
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
    if (isBuilding() || m_awaitingAwake.empty()) return;
    // Objects an Awake creates wake in this same pass.
    m_awaitingAwake.visit(OrderedList<Behaviour>::kNoLimit, [&](Behaviour& b) {
        // Entries can be out of date: instantiate wakes behaviours by index and leaves them listed
        // here, and an earlier Awake may have destroyed or deactivated the object.
        if (!b.m_awoken && !b.gameObject().m_destroyed && b.gameObject().activeInHierarchy()) wake(b);
    });
    // What is inactive now comes back when its object is activated.
    m_awaitingAwake.compact(
        [](Behaviour& b) {
            return !b.m_awoken && !b.gameObject().m_destroyed && b.gameObject().activeInHierarchy();
        },
        &Behaviour::m_awaitingAwake);
}

namespace {
template <class F>
void forSubtree(GameObject& root, F&& f) {
    // Parents come before their children, and inactive objects are included, since destruction
    // must reach them too.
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
    // A child whose own flag is off was inactive before and stays so, hence nothing below it
    // changes either. The root is visited whatever its flag says.
    for (auto* c : children)
        if (c->activeSelf()) forFollowingSubtree(*c, f);
}
}  // namespace

void Scene::onHierarchyActivated(GameObject& object) {
    // Components learn of the change across the whole subtree before the first Awake or OnEnable
    // runs.
    forFollowingSubtree(object, [&](GameObject& o) {
        for (auto& c : o.m_components) c->onHierarchyActiveChanged();
    });
    if (isBuilding()) {
        forFollowingSubtree(object, [&](GameObject& o) {
            for (auto* b : o.getComponents<Behaviour>()) relist(*b);
        });
        return;
    }
    forFollowingSubtree(object, [&](GameObject& o) {
        // A hook run earlier in this walk may have switched this object off again or destroyed it.
        if (!o.activeInHierarchy() || o.m_destroyed) return;
        for (auto* b : o.getComponents<Behaviour>()) {
            if (!b->m_awoken) {
                wake(*b);
            } else {
                // OnEnable comes before relisting, thus before a Start still owed; a behaviour
                // that has already started goes straight back to its hook lists.
                if (b->m_enabled) enable(*b);
                relist(*b);
            }
        }
    });
}

void Scene::onHierarchyDeactivated(GameObject& object) {
    forFollowingSubtree(object, [&](GameObject& o) {
        for (auto* b : o.getComponents<Behaviour>()) {
            disable(*b);
            // Routines end with deactivation, but deferred calls stay queued, as stopRoutines does
            // not touch them.
            m_engine->scheduler().stopRoutines(b);
        }
        for (auto& c : o.m_components) c->onHierarchyActiveChanged();
    });
}

void Scene::runHook(OrderedList<Behaviour>& list, unsigned hook, bool Behaviour::*listed,
                    void (Behaviour::*call)()) {
    // Tested right before the call, so a behaviour that another one disables earlier in the pass
    // is skipped. The same test then decides who stays listed.
    auto runs = [hook](const Behaviour& b) {
        return (b.frameHooks() & hook) && b.m_started && b.isActiveAndEnabled();
    };
    // Behaviours added during the pass wait for the next frame.
    list.visit(m_nextOrder, [&](Behaviour& b) {
        if (runs(b)) (b.*call)();
    });
    list.compact(runs, listed);
}

void Scene::runFixedUpdate() {
    runHook(m_fixedUpdates, kFixedUpdateHook, &Behaviour::m_inFixedUpdates, &Behaviour::FixedUpdate);
}

void Scene::runStart() {
    if (m_awaitingStart.empty()) return;
    auto due = [](const Behaviour& b) { return b.m_awoken && !b.m_started && b.isActiveAndEnabled(); };
    m_awaitingStart.visit(m_nextOrder, [&](Behaviour& b) {
        if (!due(b)) return;
        // Set before Start, so that the relist below gets past the start stage and files the frame
        // hooks. If Start disables its own behaviour, relist files nothing.
        b.m_started = true;
        b.Start();
        relist(b);
    });
    // Inactive or disabled ones come back when they are activated or enabled.
    m_awaitingStart.compact(due, &Behaviour::m_awaitingStart);
}

void Scene::runUpdate() {
    runHook(m_updates, kUpdateHook, &Behaviour::m_inUpdates, &Behaviour::Update);
}

void Scene::runLateUpdate() {
    runHook(m_lateUpdates, kLateUpdateHook, &Behaviour::m_inLateUpdates, &Behaviour::LateUpdate);
}

void Scene::broadcastApplicationPause(bool paused) {
    // The count is fixed first, so behaviours created by a callback are not told of this pause.
    std::size_t count = m_behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = m_behaviours[i];
        if (b->m_awoken && b->isActiveAndEnabled()) b->OnApplicationPause(paused);
    }
}

void Scene::flushDestroyed() {
    // OnDisable and OnDestroy may destroy further objects. The swap leaves the queue free to take
    // them, and the next round handles them.
    while (!m_pendingDestroy.empty()) {
        std::vector<GameObject*> roots;
        roots.swap(m_pendingDestroy);
        std::unordered_set<GameObject*> doomed;
        for (auto* r : roots) forSubtree(*r, [&](GameObject& o) { doomed.insert(&o); });

        // Hooks first, in creation order, while every doomed object still exists.
        for (auto& o : m_objects) {
            if (!doomed.count(o.get())) continue;
            for (auto* b : o->getComponents<Behaviour>()) {
                // A behaviour that never awoke gets neither hook: disable finds no earlier
                // OnEnable, and OnDestroy requires m_awoken.
                disable(*b);
                if (b->m_awoken && !b->m_destroyCalled) {
                    b->m_destroyCalled = true;
                    b->OnDestroy();
                }
            }
        }
        // A separate pass after the hooks, so routines and deferred calls that a hook started for
        // a doomed behaviour are dropped as well.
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
        // Reads the game object through the behaviour, so the lists must be cleaned while the
        // doomed objects still exist; m_objects is therefore erased last.
        auto gone = [&](const Behaviour& b) { return doomed.count(&b.gameObject()) > 0; };
        std::erase_if(m_behaviours, [&](Behaviour* b) { return gone(*b); });
        auto stays = [&](const Behaviour& b) { return !gone(b); };
        m_awaitingAwake.compact(stays, &Behaviour::m_awaitingAwake);
        m_awaitingStart.compact(stays, &Behaviour::m_awaitingStart);
        m_fixedUpdates.compact(stays, &Behaviour::m_inFixedUpdates);
        m_updates.compact(stays, &Behaviour::m_inUpdates);
        m_lateUpdates.compact(stays, &Behaviour::m_inLateUpdates);
        auto doomedComponent = [&](const TypedComponent& t) {
            return doomed.count(&t.component->gameObject()) > 0;
        };
        std::unordered_set<const std::type_info*> doomedTypes;
        for (auto* o : doomed)
            for (auto& c : o->m_components) doomedTypes.insert(&typeid(*c));
        for (const std::type_info* type : doomedTypes) {
            auto it = m_byDynamicType.find(type);
            if (it == m_byDynamicType.end()) continue;
            std::erase_if(it->second.components, doomedComponent);
            // A type with no component left is worked out afresh if one comes again.
            if (it->second.components.empty()) m_byDynamicType.erase(it);
        }
        // Type lists stay even when empty, because the lists of surviving dynamic types may point
        // to them.
        for (auto& [type, list] : m_byType) std::erase_if(list.items, doomedComponent);
        std::erase_if(m_kept, [&](GameObject* o) { return doomed.count(o) > 0; });
        std::erase_if(m_objects,
                      [&](const std::unique_ptr<GameObject>& o) { return doomed.count(o.get()) > 0; });
    }
}

void Scene::clearExceptKept() {
    // Asking the roots is enough, since destroy marks the descendants. It leaves m_objects
    // unchanged, so the loop can go on; the flush afterwards removes them.
    for (auto& o : m_objects)
        if (!o->m_parent && !isKept(*o)) destroy(*o);
    flushDestroyed();
}

void Scene::keepAcrossLoads(GameObject& object) {
    // The root is what gets recorded, so the whole tree survives a load. For a child isKept
    // returns false, even if that child was passed here.
    GameObject* root = object.root();
    if (!isKept(*root)) m_kept.push_back(root);
}

bool Scene::isKept(const GameObject& object) const {
    return std::find(m_kept.begin(), m_kept.end(), &object) != m_kept.end();
}

}  // namespace leap
