/*
 * Wraps a Box2D world held in Impl and gives callers stepping, layer rules, ray casts and circle
 * queries in engine types. Code changes to bodies and shapes wait in Impl's lists until sync()
 * hands them to Box2D, so step and the queries each sync before they touch the world. A step then
 * moves bodies, writes them back to their objects, works out trigger pairs and only at the end
 * calls behaviours. Queries filter broad-phase candidates by layer mask and queriesHitTriggers,
 * test the exact geometry, and settle ties or order by shape id.
 */
#include "platform/Physics.h"

#include <algorithm>

#include "platform/PhysicsWorld.h"

namespace leap {

Physics::Physics() : m_impl(std::make_unique<Impl>()) {}

Physics::~Physics() {
    // Components still attached forget this world rather than reach into a freed one.
    for (Body* b : m_impl->bodies) {
        b->m_physics = nullptr;
        b->m_body = nullptr;
        b->m_index = -1;
    }
    for (Shape* s : m_impl->slots) {
        // Freed slots stay in the list as null.
        if (!s) continue;
        s->m_physics = nullptr;
        s->m_fixture = nullptr;
        s->m_host = -1;
        s->m_proxy = nullptr;
        s->m_body = nullptr;
    }
}

Vec2 Physics::gravity() const {
    return fromB2(m_impl->world.GetGravity());
}
void Physics::setGravity(Vec2 g) {
    m_impl->world.SetGravity(toB2(g));
}

void Physics::setLayersCollide(int a, int b, bool collide) {
    // Clears or sets both directions: (3, 5, false) drops bit 5 of row 3 and bit 3 of row 5.
    // Layers outside 0-31 are ignored. Existing contacts are filtered again at the next sync, not
    // here.
    m_impl->setPair(m_impl->matrix, a, b, collide);
}

bool Physics::layersCollide(int a, int b) const {
    return m_impl->layersMeet(a, b);
}

void Physics::setLayersSolid(int a, int b, bool solid) {
    m_impl->setPair(m_impl->solidMatrix, a, b, solid);
}

bool Physics::layersSolid(int a, int b) const {
    // True only if both matrices allow the pair, so layers that do not meet are never solid,
    // whatever setLayersSolid was told. Layers out of range count as allowed.
    return m_impl->layersStop(a, b);
}

void Physics::step(float dt) {
    Impl& im = *m_impl;
    im.sync();
    // PreSolve reads this during Step to work out the gravity Box2D has added; it is zero again
    // afterwards, which suits the zero-length step in prepare().
    im.stepDt = dt;
    im.world.Step(dt, kVelocityIterations, kPositionIterations);
    im.stepDt = 0.0f;
    // Must precede writeBack, which walks only the stirring list and would miss bodies Box2D has
    // just woken.
    im.gatherWoken();
    im.writeBack();
    im.findTriggerPairs();
    // Follows the trigger pass because that clears m_moved, which would otherwise hold resting
    // bodies in the list.
    im.settleStirring();
    im.collectEvents();
    im.dispatch();
}

void Physics::prepare() {
    m_impl->prepare();
}

std::size_t Physics::bodyCount() const {
    // Does not sync, so bodies still queued are not counted yet.
    return static_cast<std::size_t>(m_impl->world.GetBodyCount());
}

RayHit Physics::raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
    Vec2 dir = direction.normalized();
    if (distance <= 0.0f || dir == Vec2{}) return {};
    m_impl->sync();
    struct Callback : b2RayCastCallback {
        LayerMask mask;
        bool triggers;
        Shape* best = nullptr;
        b2Vec2 point{0, 0}, normal{0, 0};
        // Above any real fraction (at most 1), so the first hit is taken before the tie test can
        // read a null best.
        float fraction = 2.0f;
        Callback(LayerMask m, bool t) : mask(m), triggers(t) {}
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
            Shape* s = shapeOf(f);
            // A negative result makes the walk skip this shape and keep the ray's length.
            if (!hitsQuery(*s, mask, triggers)) return -1.0f;
            // Equal distances go to the older shape, whatever order the tree reports them in.
            if (fr < fraction || (fr == fraction && s->m_id < best->m_id)) {
                best = s;
                point = p;
                normal = n;
                fraction = fr;
            }
            // Shortens the ray to this hit, so farther shapes drop out.
            return fr;
        }
    } cb(mask, queriesHitTriggers);
    // The broad phase's own ray walk, each candidate cast in the frame its shape is local to.
    struct Walk {
        Physics::Impl* im;
        const b2BroadPhase* tree;
        Callback* cb;
        float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
            auto* proxy = static_cast<b2FixtureProxy*>(tree->GetUserData(proxyId));
            const Shape& s = *shapeOf(proxy->fixture);
            b2RayCastOutput output;
            if (!im->localShapeOf(s).RayCast(&output, input, im->frameOf(s), proxy->childIndex))
                return input.maxFraction;
            float fraction = output.fraction;
            b2Vec2 point = (1.0f - fraction) * input.p1 + fraction * input.p2;
            return cb->ReportFixture(proxy->fixture, point, output.normal, fraction);
        }
    };
    b2RayCastInput input;
    input.maxFraction = 1.0f;
    input.p1 = toB2(origin);
    input.p2 = toB2(origin + dir * distance);
    const b2BroadPhase& tree = m_impl->world.GetContactManager().m_broadPhase;
    Walk walk{m_impl.get(), &tree, &cb};
    tree.RayCast(&walk, input);
    if (!cb.best) return {};
    RayHit hit;
    hit.shape = cb.best;
    hit.point = fromB2(cb.point);
    hit.normal = fromB2(cb.normal);
    hit.fraction = cb.fraction;
    // dir has unit length, so a fraction of 0.25 over a distance of 10 gives 2.5.
    hit.distance = cb.fraction * distance;
    return hit;
}

namespace {

// Shapes touching a circle, reported to a visitor.
template <class Visit>
struct CircleQuery : b2QueryCallback {
    LayerMask mask;
    bool triggers;
    b2CircleShape circle;
    Visit visit;  // takes a shape and whether it touches the circle
    CircleQuery(Vec2 c, float r, LayerMask m, bool t, Visit v) : mask(m), triggers(t), visit(v) {
        circle.m_p = toB2(c);
        circle.m_radius = std::max(r, 0.0f);
    }
    bool ReportFixture(b2Fixture* f) override {
        Shape* s = shapeOf(f);
        // The box query also yields shapes that merely lie near the circle, so the visitor must
        // make the exact touch test itself.
        if (hitsQuery(*s, mask, triggers)) visit(s, circle);
        return true;
    }
    void run(b2World& world) {
        b2AABB box;
        box.lowerBound = circle.m_p - b2Vec2(circle.m_radius, circle.m_radius);
        box.upperBound = circle.m_p + b2Vec2(circle.m_radius, circle.m_radius);
        world.QueryAABB(this, box);
    }
};

template <class Visit>
CircleQuery<Visit> circleQuery(Vec2 c, float r, LayerMask m, bool t, Visit v) {
    return CircleQuery<Visit>(c, r, m, t, v);
}

}  // namespace

Shape* Physics::overlapCircle(Vec2 center, float radius, LayerMask mask) {
    m_impl->sync();
    auto touches = [im = m_impl.get()](Shape* s, const b2CircleShape& circle) {
        return im->touches(*s, circle);
    };
    Shape* first = nullptr;
    auto q =
        circleQuery(center, radius, mask, queriesHitTriggers, [&](Shape* s, const b2CircleShape& circle) {
            // Candidates come in tree order, so all are visited to find the lowest id.
            if (touches(s, circle) && (!first || s->m_id < first->m_id)) first = s;
        });
    q.run(m_impl->world);
    return first;
}

std::vector<Shape*> Physics::overlapCircleAll(Vec2 center, float radius, LayerMask mask) {
    m_impl->sync();
    auto touches = [im = m_impl.get()](Shape* s, const b2CircleShape& circle) {
        return im->touches(*s, circle);
    };
    std::vector<Shape*> out;
    auto q =
        circleQuery(center, radius, mask, queriesHitTriggers, [&](Shape* s, const b2CircleShape& circle) {
            if (touches(s, circle)) out.push_back(s);
        });
    q.run(m_impl->world);
    std::sort(out.begin(), out.end(), [](Shape* x, Shape* y) { return x->m_id < y->m_id; });
    return out;
}

}  // namespace leap
