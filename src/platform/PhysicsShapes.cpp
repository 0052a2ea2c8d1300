/*
 * Game code's changes to bodies and shapes are kept in plain members first, then carried into
 * Box2D. Placement, geometry, activity and mass go through queues that the world drains in sync,
 * bodies before shapes; velocity, type, gravity scale and rotation lock go straight to the Box2D
 * body when there is one. Without one, the members hold the values until createBody reads them.
 * Attaching registers a component with the world, and detaching, also run by the destructors,
 * removes the pointers the world holds to it.
 */
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/PhysicsWorld.h"

namespace leap {

Body::Body(BodyType type) : m_type(type) {}

Body::~Body() {
    if (m_physics) onDetach();
}

void Body::onAttach() {
    m_physics = &gameObject().engine().physics();
    Physics::Impl& im = *m_physics->m_impl;
    m_index = static_cast<int>(im.bodies.size());
    im.bodies.push_back(this);
    im.queue(*this);
    // Shapes here and below may sit on a body higher up or on a static host; the next sync looks
    // up their nearest Body again and moves their fixtures.
    im.requeueSubtree(gameObject());
}

void Body::onDetach() {
    if (!m_physics) return;
    Physics::Impl& im = *m_physics->m_impl;
    // Must precede the erasures below: removing the fixtures queues this body for a mass update,
    // which would leave a dangling pointer in massDirty.
    im.destroyBody(*this);
    im.unstir(*this);
    // Swap-remove from the body list.
    auto i = static_cast<std::size_t>(m_index);
    // Removing index 1 of 4 moves the body at 3 into place 1 and renumbers it; the last body
    // simply replaces itself.
    im.bodies[i] = im.bodies.back();
    im.bodies[i]->m_index = m_index;
    im.bodies.pop_back();
    std::erase(im.dirtyBodies, this);
    std::erase(im.massDirty, this);
    m_physics = nullptr;
    m_index = -1;
}

void Body::onHierarchyActiveChanged() {
    if (m_physics) m_physics->m_impl->queue(*this);
}

void Body::onTransformChanged() {
    // The write-back sets the object from Box2D, so queueing that same body would only send its
    // placement back.
    if (m_physics && m_physics->m_impl->writingBack != this) m_physics->m_impl->queue(*this);
}

void Body::setType(BodyType type) {
    if (type == m_type) return;
    m_type = type;
    if (m_body) {
        m_body->SetType(toB2(type));
        m_physics->m_impl->stir(*this);
        m_physics->m_impl->queueMass(*this);
    }
}

Vec2 Body::velocity() const {
    // The Box2D body holds the true velocity while it exists; destroyBody copies it back to
    // m_velocity.
    return m_body ? fromB2(m_body->GetLinearVelocity()) : m_velocity;
}

void Body::setVelocity(Vec2 v) {
    m_velocity = v;
    if (m_body) {
        m_body->SetLinearVelocity(toB2(v));
        m_physics->m_impl->stir(*this);
    }
}

void Body::sleep() {
    if (m_type != BodyType::Kinematic || velocity() != Vec2{}) return;
    if (m_body)
        m_body->SetAwake(false);
    else
        m_sleepAtStart = true;
}

bool Body::isSleeping() const {
    return m_body && !m_body->IsAwake();
}

void Body::setGravityScale(float scale) {
    m_gravityScale = scale;
    if (m_body) m_body->SetGravityScale(scale);
}

float Body::mass() const {
    return m_mass;
}

void Body::setMass(float mass) {
    m_mass = mass;
    if (m_physics) m_physics->m_impl->queueMass(*this);
}

void Body::setFixedRotation(bool fixed) {
    m_fixedRotation = fixed;
    if (m_body) {
        m_body->SetFixedRotation(fixed);
        m_physics->m_impl->queueMass(*this);
    }
}

void Body::addImpulse(Vec2 impulse) {
    if (m_type != BodyType::Dynamic) return;
    if (m_body) {
        // Mass settings made this frame count.
        if (m_massDirty) m_physics->m_impl->applyMass(*this);
        m_body->ApplyLinearImpulseToCenter(toB2(impulse), true);
        m_physics->m_impl->stir(*this);
    } else {
        // An impulse of 6 on mass 2 adds 3 to the velocity the Box2D body will start with.
        m_velocity += impulse / std::max(m_mass, 1e-6f);
    }
}

Shape::~Shape() {
    if (m_physics) onDetach();
}

void Shape::onAttach() {
    m_physics = &gameObject().engine().physics();
    Physics::Impl& im = *m_physics->m_impl;
    // Slots are reused but ids are not, so resolve can tell a new shape from an old one in the
    // same slot.
    m_id = im.nextShapeId++;
    if (!im.freeSlots.empty()) {
        m_slot = im.freeSlots.back();
        im.freeSlots.pop_back();
        im.slots[m_slot] = this;
    } else {
        m_slot = static_cast<std::uint32_t>(im.slots.size());
        im.slots.push_back(this);
    }
    im.queue(*this);
}

void Shape::onDetach() {
    if (!m_physics) return;
    Physics::Impl& im = *m_physics->m_impl;
    im.removeFixture(*this);
    // Stored pairs hold raw pointers that the trigger pass follows, so they go now, and no trigger
    // exit is reported for them.
    im.forget(*this);
    im.slots[m_slot] = nullptr;
    im.freeSlots.push_back(m_slot);
    m_physics = nullptr;
}

void Shape::onHierarchyActiveChanged() {
    // Pairs compare epochs, so a pair made after the shape returns counts as a new contact.
    if (!gameObject().activeInHierarchy()) ++m_epoch;
    if (m_physics) m_physics->m_impl->queue(*this);
}

void Shape::onTransformChanged() {
    // Cleared even during write-back: the fixture stays put relative to its body, but the world
    // bounds move.
    m_boundsKnown = false;
    if (!m_physics) return;
    Physics::Impl& im = *m_physics->m_impl;
    // A body carrying its own shapes does not move them relative to itself.
    if (im.writingBack && m_fixture && im.writingBack == m_body) return;
    im.queue(*this);
}

void Shape::setEnabled(bool enabled) {
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    if (!enabled) ++m_epoch;
    if (m_physics) m_physics->m_impl->queue(*this);
}

void Shape::setTrigger(bool trigger) {
    if (trigger == m_isTrigger) return;
    m_isTrigger = trigger;
    // Being a sensor is set when the fixture is made, so the dirty flag forces a rebuild though
    // the outline is unchanged.
    geometryChanged();
}

void Shape::setRestitution(float restitution) {
    if (restitution == m_restitution) return;
    m_restitution = restitution;
    geometryChanged();
}

void Shape::setOffset(Vec2 offset) {
    if (offset == m_offset) return;
    m_offset = offset;
    geometryChanged();
}

Body* Shape::attachedBody() const {
    // Read from the live hierarchy, so it can differ from m_body until the next sync.
    return gameObject().getComponentInParent<Body>();
}

void Shape::geometryChanged() {
    m_dirty = true;
    m_boundsKnown = false;
    if (m_physics) m_physics->m_impl->queue(*this);
}

namespace {
Bounds boundsOf(const ShapeGeometry& g) {
    // Bounds take a centre and a full size: radius 2 gives 4 by 4.
    if (g.count == 1) return {g.points[0], {g.radius * 2, g.radius * 2}};
    Vec2 lo = g.points[0], hi = g.points[0];
    for (const Vec2& p : g.points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {(lo + hi) * 0.5f, hi - lo};
}
}  // namespace

BoxShape::BoxShape(Vec2 size, Vec2 offset) : m_size(size) {
    setOffset(offset);
}

void BoxShape::setSize(Vec2 size) {
    if (size == m_size) return;
    m_size = size;
    geometryChanged();
}

ShapeGeometry BoxShape::geometry(const Affine2& toSpace) const {
    Vec2 h{std::fabs(m_size.x) / 2, std::fabs(m_size.y) / 2};
    Vec2 o = offset();
    ShapeGeometry g;
    g.count = 4;
    // Corners run around the box; createFixture relies on 1 and 3 being neighbours of 0, and 2 its
    // opposite.
    g.points = {toSpace.apply({o.x - h.x, o.y - h.y}), toSpace.apply({o.x + h.x, o.y - h.y}),
                toSpace.apply({o.x + h.x, o.y + h.y}), toSpace.apply({o.x - h.x, o.y + h.y})};
    return g;
}

CircleShape::CircleShape(float radius, Vec2 offset) : m_radius(radius) {
    setOffset(offset);
}

void CircleShape::setRadius(float radius) {
    if (radius == m_radius) return;
    m_radius = radius;
    geometryChanged();
}

ShapeGeometry CircleShape::geometry(const Affine2& toSpace) const {
    ShapeGeometry g;
    g.count = 1;
    g.points[0] = toSpace.apply(offset());
    float sx = std::sqrt(toSpace.a * toSpace.a + toSpace.b * toSpace.b);
    float sy = std::sqrt(toSpace.c * toSpace.c + toSpace.d * toSpace.d);
    // A circle stays a circle under uneven scale, and the larger axis wins: radius 0.5 scaled by 2
    // and 3 becomes 1.5.
    g.radius = std::fabs(m_radius) * std::max(sx, sy);
    return g;
}

Bounds Shape::bounds() const {
    if (!m_boundsKnown) {
        // Computed from the object, not the fixture, so it needs no sync and works for inactive
        // shapes.
        m_bounds = boundsOf(geometry(gameObject().localToWorld()));
        m_boundsKnown = true;
    }
    return m_bounds;
}

}  // namespace leap
