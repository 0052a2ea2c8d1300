#pragma once

// The physics world behind Physics, Body and Shape: shared by their two source files only.

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>
#include <optional>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Physics.h"

namespace leap {

namespace physics_detail {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
// Box2D welds polygon corners closer than half a linear slop; smaller boxes become this.
constexpr float kMinExtent = 0.01f;
// Below this, a moved shape keeps its fixture (float noise from composing transforms).
constexpr float kGeometryTolerance = 1e-5f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr int kHostCapacity = 64;

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 fromB2(b2Vec2 v) {
    return {v.x, v.y};
}

inline b2BodyType toB2(BodyType type) {
    switch (type) {
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

inline Shape* shapeOf(b2Fixture* f) {
    return reinterpret_cast<Shape*>(f->GetUserData().pointer);
}

inline LayerMask bitOf(int layer) {
    return layer >= 0 && layer < 32 ? layerBit(layer) : 0;
}

inline bool hitsQuery(const Shape& s, LayerMask mask, bool triggers) {
    return (mask & bitOf(s.gameObject().layer())) != 0 && (triggers || !s.isTrigger());
}

// The rigid part of an object's placement: what a Box2D body can carry.
inline Affine2 rigidOf(const GameObject& o) {
    return Affine2::trs(o.position().xy(), o.rotation(), {1, 1});
}

// The same points in any order: a box mirrored about its centre keeps its fixture, and so
// its contacts.
inline bool sameGeometry(const ShapeGeometry& x, const ShapeGeometry& y) {
    auto close = [](Vec2 p, Vec2 q) {
        return std::fabs(p.x - q.x) <= kGeometryTolerance && std::fabs(p.y - q.y) <= kGeometryTolerance;
    };
    if (x.count != y.count || std::fabs(x.radius - y.radius) > kGeometryTolerance) return false;
    for (int i = 0; i < x.count; ++i) {
        bool found = false;
        for (int j = 0; j < y.count && !found; ++j)
            found = close(x.points[static_cast<std::size_t>(i)], y.points[static_cast<std::size_t>(j)]);
        if (!found) return false;
    }
    return true;
}

inline float circleRadius(const b2Shape& s) {
    return s.GetType() == b2Shape::e_circle ? s.m_radius : 0.0f;
}

// Exact overlap of the shapes themselves: the polygon skin Box2D adds for its solver does
// not count, touching does.
inline bool shapesOverlap(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb) {
    b2DistanceInput in;
    in.proxyA.Set(&a, 0);
    in.proxyB.Set(&b, 0);
    in.transformA = xa;
    in.transformB = xb;
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return out.distance <= circleRadius(a) + circleRadius(b) + kGeometryTolerance;
}

// A shape with its id, so that a stored reference can tell whether the shape still lives.
struct ShapeRef {
    Shape* shape = nullptr;
    std::uint64_t id = 0;
    std::uint32_t slot = 0;
    std::uint32_t epoch = 0;  // times the shape has left play: a return is a new contact
};

struct Pair {
    ShapeRef a;  // the lower id
    ShapeRef b;
    bool operator<(const Pair& o) const {
        if (a.id != o.a.id) return a.id < o.a.id;
        if (b.id != o.b.id) return b.id < o.b.id;
        return a.epoch != o.a.epoch ? a.epoch < o.a.epoch : b.epoch < o.b.epoch;
    }
    bool operator==(const Pair& o) const {
        return a.id == o.a.id && b.id == o.b.id && a.epoch == o.a.epoch && b.epoch == o.b.epoch;
    }
};

enum class EventKind { Collision, TriggerExit, TriggerEnter };

struct Event {
    EventKind kind;
    Pair pair;
    Vec2 normal;    // from a towards b
    Vec2 velocity;  // a's minus b's
};

}  // namespace physics_detail

using namespace physics_detail;

struct Physics::Impl : b2ContactFilter, b2ContactListener, b2QueryCallback {
    b2World world{b2Vec2(0.0f, -9.81f)};
    std::array<LayerMask, 32> matrix;
    // Of the pairs the matrix lets meet, those whose solid shapes also stop each other.
    std::array<LayerMask, 32> solidMatrix;
    bool matrixChanged = false;
    float stepDt = 0.0f;  // the step under way

    std::vector<Body*> bodies;  // every attached Body, by Body::m_index
    // The bodies that may be awake or were placed by code since the last step: the step's
    // write-back and trigger pass visit these, not a level's hundreds of sleeping ones. A body
    // joins wherever code or Box2D may wake it and leaves once it sleeps.
    std::vector<Body*> stirring;
    std::vector<Shape*> slots;  // every attached Shape, by Shape::m_slot; null when free
    // Static bodies holding the fixtures of shapes without a Body, how many each holds, and
    // those with room. Box2D visits every body each step: a body per such shape would make a
    // step cost the level's length.
    std::vector<b2Body*> hosts;
    std::vector<int> hostLoad;
    std::vector<int> hostFree;
    b2Body* signal = nullptr;  // empty: moved to have the world look for new contacts
    std::vector<std::uint32_t> freeSlots;
    std::uint64_t nextShapeId = 1;

    std::vector<Body*> dirtyBodies;
    std::vector<Shape*> dirtyShapes;
    std::vector<Body*> massDirty;
    const Body* writingBack = nullptr;

    std::vector<Shape*> changed;  // shapes with m_changed set
    std::uint64_t pass = 0;
    bool fullPass = false;
    std::vector<Pair> pairs;     // trigger pairs after the last step, sorted
    // The pairs behaviours last heard of, while a load has found pairs ahead of the step that
    // reports them (prepare); otherwise `pairs`.
    std::optional<std::vector<Pair>> reported;
    std::vector<Pair> newPairs;  // scratch for the step
    std::vector<Pair> diff;
    std::vector<Event> collisions;
    std::vector<Event> events;
    b2Fixture* queryFixture = nullptr;

    Impl() {
        matrix.fill(kAllLayers);
        solidMatrix.fill(kAllLayers);
        world.SetContactFilter(this);
        world.SetContactListener(this);
        // Nothing here applies forces (bodies are driven by velocity and gravity), so the
        // per-step pass that zeroes every body's force would only cost a visit of each body.
        world.SetAutoClearForces(false);
    }

    void stir(Body& b) {
        if (b.m_stirring) return;
        b.m_stirring = true;
        stirring.push_back(&b);
    }
    void stir(b2Body* b) {
        if (auto* body = reinterpret_cast<Body*>(b->GetUserData().pointer)) stir(*body);
    }
    void unstir(Body& b) {
        if (!b.m_stirring) return;
        b.m_stirring = false;
        std::erase(stirring, &b);
    }

    // Box2D moves it this step: awake, and not static.
    static bool isMoving(const Body& body) {
        return body.m_body && body.m_body->IsAwake() && body.m_type != BodyType::Static;
    }
    // The write-back or the trigger pass must look at it: what `stirring` holds at least.
    static bool mustVisit(const Body& body) { return body.m_moved || isMoving(body); }

    // After a step: Box2D woke the bodies touching an awake one (islands, impacts), and a
    // contact that began or ended woke both of its bodies (recorded as it happened). The rest
    // go in body-list order, as the walk over every body went.
    void gatherWoken() {
        for (std::size_t i = 0; i < stirring.size(); ++i) {
            b2Body* b = stirring[i]->m_body;
            if (!b || !b->IsAwake()) continue;
            for (b2ContactEdge* e = b->GetContactList(); e; e = e->next)
                if (e->other->IsAwake()) stir(e->other);
        }
        std::sort(stirring.begin(), stirring.end(),
                  [](const Body* x, const Body* y) { return x->m_index < y->m_index; });
    }
    // After the trigger pass: what sleeps, or cannot move, leaves.
    void settleStirring() {
        std::erase_if(stirring, [](Body* body) {
            if (mustVisit(*body)) return false;
            body->m_stirring = false;
            return true;
        });
    }

    ShapeRef ref(Shape* s) const { return {s, s->m_id, s->m_slot, s->m_epoch}; }
    Shape* resolve(const ShapeRef& r) const {
        Shape* s = r.slot < slots.size() ? slots[r.slot] : nullptr;
        return s && s->m_id == r.id ? s : nullptr;
    }
    Pair makePair(Shape* x, Shape* y) const {
        if (x->m_id > y->m_id) std::swap(x, y);
        return {ref(x), ref(y)};
    }

    static bool inMatrix(const std::array<LayerMask, 32>& m, int a, int b) {
        if (a < 0 || a >= 32 || b < 0 || b >= 32) return true;
        return (m[static_cast<std::size_t>(a)] & layerBit(b)) != 0;
    }
    bool layersMeet(int a, int b) const { return inMatrix(matrix, a, b); }
    bool layersStop(int a, int b) const { return layersMeet(a, b) && inMatrix(solidMatrix, a, b); }
    // Both ways round; Box2D looks at every fixture's pairs again at the next sync.
    void setPair(std::array<LayerMask, 32>& m, int a, int b, bool on) {
        if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
        matrixChanged = true;
        auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
        if (on) {
            m[ua] |= layerBit(b);
            m[ub] |= layerBit(a);
        } else {
            m[ua] &= ~layerBit(b);
            m[ub] &= ~layerBit(a);
        }
    }

    // Box2D only sees solid pairs; triggers are worked out after the step.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        if (fa->IsSensor() || fb->IsSensor()) return false;
        return layersStop(shapeOf(fa)->gameObject().layer(), shapeOf(fb)->gameObject().layer());
    }

    // Box2D adds the step's gravity to a body's velocity before it reflects the approach
    // speed, so an elastic body would leave every bounce faster than it came and climb higher
    // each time. The rebound is scaled back to the speed the bodies met with.
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        const float restitution = b2MixRestitution(fa->GetRestitution(), fb->GetRestitution());
        if (restitution == 0.0f) return;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        const b2Vec2 point = wm.points[0];
        const b2Vec2 g = world.GetGravity();
        const auto velocityAt = [&](const b2Body& b, bool withGravity) {
            b2Vec2 v = b.GetLinearVelocityFromWorldPoint(point);
            if (withGravity && b.GetType() == b2_dynamicBody) v += stepDt * b.GetGravityScale() * g;
            return v;
        };
        const b2Body& a = *fa->GetBody();
        const b2Body& b = *fb->GetBody();
        const float met = b2Dot(velocityAt(b, false) - velocityAt(a, false), wm.normal);
        const float solved = b2Dot(velocityAt(b, true) - velocityAt(a, true), wm.normal);
        if (solved >= 0.0f) return;  // parting after all: nothing to reflect
        contact->SetRestitution(met < 0.0f ? restitution * met / solved : 0.0f);
    }

    // Inside the step: only record.
    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) return;
        // Touching began: Box2D wakes both.
        stir(fa->GetBody());
        stir(fb->GetBody());
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        Vec2 normal = fromB2(wm.normal);
        Vec2 velocity = fromB2(fa->GetBody()->GetLinearVelocity() - fb->GetBody()->GetLinearVelocity());
        Shape* sa = shapeOf(fa);
        Shape* sb = shapeOf(fb);
        if (sa->m_id > sb->m_id) {
            normal = -normal;
            velocity = -velocity;
        }
        collisions.push_back({EventKind::Collision, makePair(sa, sb), normal, velocity});
    }

    // Touching ended, or a touching contact went: Box2D wakes both.
    void EndContact(b2Contact* contact) override {
        stir(contact->GetFixtureA()->GetBody());
        stir(contact->GetFixtureB()->GetBody());
    }

    // Broadphase candidates of queryFixture for the trigger pass.
    bool ReportFixture(b2Fixture* other) override {
        b2Fixture* self = queryFixture;
        if (other->GetBody() == self->GetBody()) return true;
        if (!self->IsSensor() && !other->IsSensor()) return true;
        Shape* a = shapeOf(self);
        Shape* b = shapeOf(other);
        if (!a->m_body && !b->m_body) return true;
        if (!layersMeet(a->gameObject().layer(), b->gameObject().layer())) return true;
        if (!shapesOverlap(localShapeOf(*a), frameOf(*a), localShapeOf(*b), frameOf(*b))) return true;
        newPairs.push_back(makePair(a, b));
        return true;
    }

    void queue(Body& b) {
        if (b.m_queued) return;
        b.m_queued = true;
        dirtyBodies.push_back(&b);
    }
    void queue(Shape& s) {
        if (s.m_queued) return;
        s.m_queued = true;
        dirtyShapes.push_back(&s);
    }
    void markChanged(Shape& s) {
        if (s.m_changed) return;
        s.m_changed = true;
        changed.push_back(&s);
    }
    void queueMass(Body& b) {
        if (b.m_massDirty) return;
        b.m_massDirty = true;
        massDirty.push_back(&b);
    }

    // Shapes on this object and below look for their body again.
    void requeueSubtree(GameObject& o) {
        for (auto& c : o.components())
            if (auto* s = dynamic_cast<Shape*>(c.get())) queue(*s);
        for (auto* child : o.children()) requeueSubtree(*child);
    }

    // Everything set by code since the last sync reaches Box2D. Never inside a world callback.
    void sync() {
        if (world.IsLocked()) return;
        if (matrixChanged) {
            matrixChanged = false;
            fullPass = true;
            for (Shape* s : slots)
                if (s && s->m_fixture) s->m_fixture->Refilter();
        }
        // Bodies first: shapes need their body in place.
        for (std::size_t i = 0; i < dirtyBodies.size(); ++i) syncBody(*dirtyBodies[i]);
        dirtyBodies.clear();
        for (std::size_t i = 0; i < dirtyShapes.size(); ++i) syncShape(*dirtyShapes[i]);
        dirtyShapes.clear();
        for (Body* b : massDirty) applyMass(*b);
        massDirty.clear();
    }

    // After a load: the new shapes in Box2D, their contacts and trigger pairs found, so that
    // the first step looks only at what moves in it. Nothing is reported here: the begins are
    // the first step's, as if it had found them.
    void prepare() {
        sync();
        world.Step(0.0f, kVelocityIterations, kPositionIterations);
        if (!reported) reported = pairs;
        gatherWoken();
        findTriggerPairs();
        settleStirring();
        pairs.swap(newPairs);
    }

    void syncBody(Body& body) {
        body.m_queued = false;
        GameObject& o = body.gameObject();
        if (!o.activeInHierarchy()) {
            destroyBody(body);
            return;
        }
        if (!body.m_body) {
            createBody(body);
            return;
        }
        b2Vec2 p = toB2(o.position().xy());
        float angle = o.rotation() * kDegToRad;
        const b2Transform& xf = body.m_body->GetTransform();
        if (xf.p != p || body.m_body->GetAngle() != angle) {
            body.m_body->SetTransform(p, angle);
            body.m_moved = true;
            stir(body);
            // A teleported body must not sleep through where it landed.
            if (body.m_type == BodyType::Dynamic) body.m_body->SetAwake(true);
        }
    }

    void createBody(Body& body) {
        GameObject& o = body.gameObject();
        b2BodyDef def;
        def.type = toB2(body.m_type);
        def.position = toB2(o.position().xy());
        def.angle = o.rotation() * kDegToRad;
        def.linearVelocity = toB2(body.m_velocity);
        def.gravityScale = body.m_gravityScale;
        def.fixedRotation = body.m_fixedRotation;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&body);
        def.awake = !(body.m_sleepAtStart && body.m_type == BodyType::Kinematic && body.m_velocity == Vec2{});
        body.m_sleepAtStart = false;
        body.m_body = world.CreateBody(&def);
        body.m_moved = true;
        stir(body);
        queueMass(body);
    }

    void destroyBody(Body& body) {
        if (!body.m_body) return;
        // The shapes on it lose their fixtures now and find a home at the next sync.
        while (b2Fixture* f = body.m_body->GetFixtureList()) {
            Shape* s = shapeOf(f);
            removeFixture(*s);
            queue(*s);
        }
        body.m_velocity = fromB2(body.m_body->GetLinearVelocity());
        world.DestroyBody(body.m_body);
        body.m_body = nullptr;
    }

    void applyMass(Body& body) {
        body.m_massDirty = false;
        if (!body.m_body || body.m_type != BodyType::Dynamic) return;
        float mass = std::max(body.m_mass, 1e-6f);
        body.m_body->ResetMassData();  // centre and inertia from the fixtures at density 1
        b2MassData md;
        body.m_body->GetMassData(&md);
        if (md.mass > 0.0f) {
            md.I *= mass / md.mass;
        } else {
            md.center.SetZero();
            md.I = mass;
        }
        md.mass = mass;
        body.m_body->SetMassData(&md);
    }

    void syncShape(Shape& s) {
        s.m_queued = false;
        GameObject& o = s.gameObject();
        if (!s.m_enabled || !o.activeInHierarchy()) {
            removeFixture(s);
            return;
        }
        Body* body = o.getComponentInParent<Body>();
        b2Body* target = nullptr;
        Affine2 toBody;
        if (body) {
            if (!body->m_body) {
                // The object is active, so its body must be too.
                createBody(*body);
            }
            target = body->m_body;
            toBody = rigidOf(body->gameObject()).inverse() * o.localToWorld();
        } else {
            Affine2 rigid = rigidOf(o);
            Vec2 p{rigid.tx, rigid.ty};
            float angle = o.rotation() * kDegToRad;
            if (s.m_host >= 0 && (s.m_framePosition != p || s.m_frameAngle != angle)) {
                moveHosted(s, p, angle);
                markChanged(s);
            }
            s.m_framePosition = p;
            s.m_frameAngle = angle;
            toBody = rigid.inverse() * o.localToWorld();
        }

        ShapeGeometry geometry = s.geometry(toBody);
        if (s.m_fixture && (body ? s.m_fixture->GetBody() == target : s.m_host >= 0) && !s.m_dirty &&
            sameGeometry(geometry, s.m_built)) {
            if (s.m_layer != o.layer()) {
                s.m_layer = o.layer();
                s.m_fixture->Refilter();
                markChanged(s);
            }
            return;
        }
        removeFixture(s);
        createFixture(s, target, geometry, body);
    }

    // The placement a shape's geometry is local to, and that geometry: its body's for a shape
    // on a Body, its own for a hosted one.
    b2Transform frameOf(const Shape& s) const {
        if (s.m_host >= 0) return {toB2(s.m_framePosition), b2Rot(s.m_frameAngle)};
        return s.m_fixture->GetBody()->GetTransform();
    }
    const b2Shape& localShapeOf(const Shape& s) const {
        return s.m_host >= 0 ? *s.m_local : *s.m_fixture->GetShape();
    }

    bool touches(const Shape& s, const b2CircleShape& circle) const {
        b2Transform identity;
        identity.SetIdentity();
        return shapesOverlap(localShapeOf(s), frameOf(s), circle, identity);
    }

    // A static host with room for one more fixture; hosts stay small, since removing a
    // fixture walks its host's list.
    int hostWithRoom() {
        for (std::size_t i = hostFree.size(); i-- > 0;) {
            int h = hostFree[i];
            if (hostLoad[static_cast<std::size_t>(h)] < kHostCapacity) return h;
            hostFree.pop_back();
        }
        b2BodyDef def;
        def.type = b2_staticBody;
        hosts.push_back(world.CreateBody(&def));
        hostLoad.push_back(0);
        hostFree.push_back(static_cast<int>(hosts.size() - 1));
        return hostFree.back();
    }

    // The world-space copy of a local shape under a placement, computed the way Box2D places a
    // body's shape, so the broad phase sees the same boxes.
    static void placeShape(const b2CircleShape& local, b2CircleShape& placed, const b2Transform& frame) {
        placed.m_p = b2Mul(frame, local.m_p);
    }
    static void placeShape(const b2PolygonShape& local, b2PolygonShape& placed, const b2Transform& frame) {
        for (int i = 0; i < local.m_count; ++i) {
            placed.m_vertices[i] = b2Mul(frame, local.m_vertices[i]);
            if (frame.q.s != 0.0f || frame.q.c != 1.0f)
                placed.m_normals[i] = b2Mul(frame.q, local.m_normals[i]);
        }
        placed.m_centroid = b2Mul(frame, local.m_centroid);
    }
    static void placeShape(const b2Shape& local, b2Shape& placed, const b2Transform& frame) {
        if (local.GetType() == b2Shape::e_circle)
            placeShape(static_cast<const b2CircleShape&>(local), static_cast<b2CircleShape&>(placed), frame);
        else
            placeShape(static_cast<const b2PolygonShape&>(local), static_cast<b2PolygonShape&>(placed),
                       frame);
    }

    // A hosted shape placed anew: its fixture's geometry and broad-phase box follow, as a
    // static body of its own would carry them when moved.
    void moveHosted(Shape& s, Vec2 p, float angle) {
        if (!s.m_fixture) return;
        const b2Transform frame(toB2(p), b2Rot(angle));
        placeShape(*s.m_local, *s.m_fixture->GetShape(), frame);
        b2AABB box;
        s.m_fixture->GetShape()->ComputeAABB(&box, hosts[static_cast<std::size_t>(s.m_host)]->GetTransform(),
                                             0);
        s.m_proxy->aabb = box;
        broadPhase().MoveProxy(s.m_proxy->proxyId, box, b2Vec2_zero);
        // Moving a body tells the world to look for new contacts at the next step.
        if (!signal) {
            b2BodyDef def;
            def.type = b2_staticBody;
            signal = world.CreateBody(&def);
        }
        signal->SetTransform(b2Vec2_zero, 0.0f);
    }

    b2BroadPhase& broadPhase() {
        return const_cast<b2ContactManager&>(world.GetContactManager()).m_broadPhase;
    }

    // The broad-phase entry of a fixture just made.
    b2FixtureProxy* proxyOf(b2Fixture* f) {
        struct Find {
            b2BroadPhase* tree;
            b2Fixture* fixture;
            b2FixtureProxy* found = nullptr;
            bool QueryCallback(int32 id) {
                auto* p = static_cast<b2FixtureProxy*>(tree->GetUserData(id));
                if (p->fixture != fixture) return true;
                found = p;
                return false;
            }
        } find{&broadPhase(), f};
        broadPhase().Query(&find, f->GetAABB(0));
        return find.found;
    }

    void createFixture(Shape& s, b2Body* target, const ShapeGeometry& g, Body* body) {
        b2PolygonShape poly;
        b2CircleShape circle;
        b2FixtureDef def;
        if (g.count == 4) {
            Vec2 e1 = g.points[1] - g.points[0];
            Vec2 e2 = g.points[3] - g.points[0];
            float area = std::fabs(e1.x * e2.y - e1.y * e2.x);
            if (e1.length() < kMinExtent || e2.length() < kMinExtent || area < kMinExtent * kMinExtent) {
                Vec2 c = (g.points[0] + g.points[2]) * 0.5f;
                poly.SetAsBox(kMinExtent / 2, kMinExtent / 2, toB2(c), 0.0f);
            } else {
                b2Vec2 v[4];
                for (int i = 0; i < 4; ++i) v[i] = toB2(g.points[static_cast<std::size_t>(i)]);
                poly.Set(v, 4);
            }
            def.shape = &poly;
        } else {
            circle.m_p = toB2(g.points[0]);
            circle.m_radius = std::max(g.radius, kMinExtent / 2);
            def.shape = &circle;
        }
        // Bodies are driven by velocity; friction would make them cling to walls.
        def.friction = 0.0f;
        def.density = 1.0f;
        def.restitution = s.m_restitution;
        def.isSensor = s.m_isTrigger;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(&s);
        s.m_layer = s.gameObject().layer();
        if (!body) {
            // Hosted: the fixture gets the shape in world space.
            const b2Transform frame(toB2(s.m_framePosition), b2Rot(s.m_frameAngle));
            if (g.count == 4) {
                s.m_local = std::make_unique<b2PolygonShape>(poly);
                placeShape(poly, poly, frame);
            } else {
                s.m_local = std::make_unique<b2CircleShape>(circle);
                placeShape(circle, circle, frame);
            }
            s.m_host = hostWithRoom();
            ++hostLoad[static_cast<std::size_t>(s.m_host)];
            target = hosts[static_cast<std::size_t>(s.m_host)];
        }
        s.m_fixture = target->CreateFixture(&def);
        if (!body) s.m_proxy = proxyOf(s.m_fixture);
        s.m_built = g;
        s.m_body = body;
        s.m_dirty = false;
        markChanged(s);
        if (body) queueMass(*body);
    }

    void removeFixture(Shape& s) {
        if (!s.m_fixture) return;
        s.m_fixture->GetBody()->DestroyFixture(s.m_fixture);
        s.m_fixture = nullptr;
        if (s.m_body) queueMass(*s.m_body);
        s.m_body = nullptr;
        if (s.m_host >= 0) {
            if (hostLoad[static_cast<std::size_t>(s.m_host)]-- == kHostCapacity) hostFree.push_back(s.m_host);
            s.m_host = -1;
            s.m_proxy = nullptr;
            s.m_local.reset();
        }
    }

    // Dynamic bodies, and kinematic ones moving on their own, carry their objects.
    void writeBack() {
        for (Body* body : stirring) {
            b2Body* b = body->m_body;
            if (!isMoving(*body)) continue;
            if (body->m_type == BodyType::Kinematic && b->GetLinearVelocity() == b2Vec2_zero &&
                b->GetAngularVelocity() == 0.0f)
                continue;
            GameObject& o = body->gameObject();
            writingBack = body;
            Vec3 p = o.position();
            b2Vec2 bp = b->GetPosition();
            if (p.x != bp.x || p.y != bp.y) o.setPosition({bp.x, bp.y, p.z});
            if (!body->m_fixedRotation) {
                float degrees = b->GetAngle() / kDegToRad;
                float current = o.rotation();
                if (current != degrees) o.setLocalRotation(o.localRotation() + (degrees - current));
            }
            writingBack = nullptr;
        }
    }

    // Every body the walks must see is in the list (checked in debug builds).
    void assertStirringComplete() const {
#ifndef NDEBUG
        for (const Body* body : bodies) assert(body->m_stirring || !mustVisit(*body));
#endif
    }

    void query(b2Fixture* f) {
        shapeOf(f)->m_pass = pass;
        queryFixture = f;
        world.QueryAABB(this, f->GetAABB(0));
    }

    // Only shapes that moved or changed look for their pairs again; pairs between shapes that
    // did neither carry over (resting static bodies are most of a level's bodies).
    void findTriggerPairs() {
        ++pass;
        newPairs.clear();
        assertStirringComplete();
        for (Body* body : fullPass ? bodies : stirring) {
            b2Body* b = body->m_body;
            if (!b) continue;
            const b2Vec2 at = b->GetPosition();
            const float angle = b->GetAngle();
            bool moving = body->m_moved || fullPass ||
                          (isMoving(*body) &&
                           (at.x != body->m_queriedPosition.x || at.y != body->m_queriedPosition.y ||
                            angle != body->m_queriedAngle));
            body->m_moved = false;
            if (!moving) {
                if (isMoving(*body))
                    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) shapeOf(f)->m_keptPass = pass;
                continue;
            }
            body->m_queriedPosition = {at.x, at.y};
            body->m_queriedAngle = angle;
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) query(f);
        }
        // Changed shapes on resting bodies, and those without a body: a shape without a body
        // meets only shapes with one, which may be resting. The order of queries does not
        // matter: the pairs are sorted below.
        for (Shape* s : changed) {
            s->m_changed = false;
            if (s->m_fixture && s->m_pass != pass) query(s->m_fixture);
        }
        changed.clear();
        if (fullPass) {
            fullPass = false;
            for (Shape* s : slots)
                if (s && s->m_fixture && !s->m_body && s->m_pass != pass) query(s->m_fixture);
        }
        queryFixture = nullptr;
        // What the looks found, in order and once each (both shapes of a pair may look);
        // the kept pairs are already in order and none of them was looked for.
        std::sort(newPairs.begin(), newPairs.end());
        newPairs.erase(std::unique(newPairs.begin(), newPairs.end()), newPairs.end());
        const auto found = static_cast<std::ptrdiff_t>(newPairs.size());
        // A kept pair is found again as it stands now: a shape switched off and on since the
        // last pass has a new epoch, which a look would have found.
        for (const Pair& p : pairs)
            if (p.a.shape->m_pass != pass && p.b.shape->m_pass != pass && p.a.shape->m_fixture &&
                p.b.shape->m_fixture)
                newPairs.push_back(p.a.shape->m_keptPass == pass || p.b.shape->m_keptPass == pass
                                       ? makePair(p.a.shape, p.b.shape)
                                       : p);
        std::inplace_merge(newPairs.begin(), newPairs.begin() + found, newPairs.end());
    }

    void collectEvents() {
        events.clear();
        std::sort(collisions.begin(), collisions.end(),
                  [](const Event& x, const Event& y) { return x.pair < y.pair; });
        events.insert(events.end(), collisions.begin(), collisions.end());
        collisions.clear();
        // Both lists are sorted: pairs only in the old one ended, pairs only in the new one began.
        const std::vector<Pair>& before = reported ? *reported : pairs;
        diff.clear();
        std::set_difference(before.begin(), before.end(), newPairs.begin(), newPairs.end(),
                            std::back_inserter(diff));
        for (const Pair& p : diff) events.push_back({EventKind::TriggerExit, p, {}, {}});
        diff.clear();
        std::set_difference(newPairs.begin(), newPairs.end(), before.begin(), before.end(),
                            std::back_inserter(diff));
        for (const Pair& p : diff) events.push_back({EventKind::TriggerEnter, p, {}, {}});
        pairs.swap(newPairs);
        reported.reset();
    }

    static void deliverTo(GameObject& o, const Event& e, Shape& self, Shape& other, bool sideA) {
        // Index loop over the count at entry: a callback may add components.
        std::size_t count = o.components().size();
        for (std::size_t i = 0; i < count && i < o.components().size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(o.components()[i].get());
            if (!b || !b->isActiveAndEnabled()) continue;
            switch (e.kind) {
                case EventKind::TriggerEnter:
                    b->OnTriggerEnter2D(other);
                    break;
                case EventKind::TriggerExit:
                    b->OnTriggerExit2D(other);
                    break;
                case EventKind::Collision: {
                    Collision c{&self, &other, sideA ? e.normal : -e.normal,
                                sideA ? e.velocity : -e.velocity};
                    b->OnCollisionEnter2D(c);
                    break;
                }
            }
        }
    }

    void deliverSide(const Event& e, bool sideA) {
        // Either side may have gone during an earlier callback.
        Shape* self = resolve(sideA ? e.pair.a : e.pair.b);
        Shape* other = resolve(sideA ? e.pair.b : e.pair.a);
        if (!self || !other) return;
        GameObject& own = self->gameObject();
        deliverTo(own, e, *self, *other, sideA);
        if (!resolve(sideA ? e.pair.a : e.pair.b) || !resolve(sideA ? e.pair.b : e.pair.a)) return;
        if (Body* body = self->attachedBody(); body && &body->gameObject() != &own)
            deliverTo(body->gameObject(), e, *self, *other, sideA);
    }

    void dispatch() {
        // Callbacks only queue changes for the next sync, so the list stays as it is; a copy
        // of each event keeps it safe even so.
        for (std::size_t i = 0; i < events.size(); ++i) {
            Event e = events[i];
            deliverSide(e, true);
            deliverSide(e, false);
        }
        events.clear();
    }

    void forget(Shape& s) {
        auto involves = [&](const Pair& p) { return p.a.id == s.m_id || p.b.id == s.m_id; };
        std::erase_if(pairs, involves);
        if (reported) std::erase_if(*reported, involves);
        std::erase(dirtyShapes, &s);
        std::erase(changed, &s);
    }
};

}  // namespace leap
