#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

class b2Body;
class b2Fixture;
class b2Shape;
class b2World;
struct b2FixtureProxy;

namespace leap {

class Physics;
class Shape;

using LayerMask = std::uint32_t;
constexpr LayerMask layerBit(int layer) {
    return LayerMask{1} << layer;
}
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

enum class BodyType { Static, Kinematic, Dynamic };

// A physics body. Shapes on this object and on descendants without a body of their own
// belong to it. Dynamic bodies, and kinematic ones given a velocity, move their object after
// each step; otherwise the body follows its object.
class Body : public Component {
public:
    explicit Body(BodyType type = BodyType::Dynamic);
    ~Body() override;

    BodyType type() const { return m_type; }
    void setType(BodyType type);
    bool isKinematic() const { return m_type == BodyType::Kinematic; }

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float gravityScale() const { return m_gravityScale; }
    void setGravityScale(float scale);
    float mass() const;
    void setMass(float mass);
    bool fixedRotation() const { return m_fixedRotation; }
    void setFixedRotation(bool fixed);
    void addImpulse(Vec2 impulse);
    // A kinematic body at rest sleeps at once rather than after half a second at rest, and
    // wakes as any sleeping body does: for bodies that wait, frozen, which would each cost the
    // physics step until then. No effect on a body that moves.
    void sleep();
    bool isSleeping() const;

private:
    friend class Physics;
    friend class Shape;
    void onAttach() override;
    void onDetach() override;
    void onHierarchyActiveChanged() override;
    void onTransformChanged() override;

    Physics* m_physics = nullptr;
    b2Body* m_body = nullptr;
    BodyType m_type;
    Vec2 m_velocity;  // kept while the Box2D body does not exist
    float m_gravityScale = 1.0f;
    float m_mass = 1.0f;
    bool m_fixedRotation = true;
    bool m_queued = false;  // waiting in the physics sync list
    bool m_massDirty = false;
    bool m_moved = false;  // placed by code since the last trigger pass
    bool m_stirring = false;  // in the physics list of bodies that may be awake or have moved
    bool m_sleepAtStart = false;  // sleep() before the Box2D body was made
    // Where the trigger pass last looked for this body's pairs: an awake body that has not
    // moved since keeps them.
    Vec2 m_queriedPosition;
    float m_queriedAngle = 0.0f;
    int m_index = -1;      // place in the physics body list
};

// Corners of a box, or the centre and radius of a circle, in some space.
struct ShapeGeometry {
    std::array<Vec2, 4> points{};
    int count = 0;  // 4 for a box, 1 for a circle
    float radius = 0.0f;
};

// A contact shape. Its collisions and triggers go to the behaviours of its own object and
// of the object that holds its body.
class Shape : public Component {
public:
    ~Shape() override;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isTrigger() const { return m_isTrigger; }
    void setTrigger(bool trigger);
    Vec2 offset() const { return m_offset; }
    void setOffset(Vec2 offset);
    // The material's bounce: 0 stops on impact, 1 bounces back at the speed it came in.
    float restitution() const { return m_restitution; }
    void setRestitution(float restitution);
    // The body this shape belongs to (nearest Body up the hierarchy), or null.
    Body* attachedBody() const;
    // World-space axis-aligned bounds, kept until the shape or an object above it changes.
    Bounds bounds() const;

protected:
    Shape() = default;
    void geometryChanged();

private:
    friend class Physics;
    void onAttach() override;
    void onDetach() override;
    void onHierarchyActiveChanged() override;
    void onTransformChanged() override;
    // The geometry under a map from this object's local space.
    virtual ShapeGeometry geometry(const Affine2& toSpace) const = 0;

    Physics* m_physics = nullptr;
    b2Fixture* m_fixture = nullptr;
    Body* m_body = nullptr;  // the Body whose Box2D body holds the fixture, if any
    ShapeGeometry m_built;   // the body-local geometry of the fixture
    // Without a Body up the hierarchy the fixture sits, in world space, on one of a few
    // static host bodies shared by such shapes; m_frame* is the placement its geometry is
    // local to, and m_local that geometry, so that every query computes as on a body placed
    // there.
    int m_host = -1;
    Vec2 m_framePosition;
    float m_frameAngle = 0.0f;  // radians
    std::unique_ptr<b2Shape> m_local;
    b2FixtureProxy* m_proxy = nullptr;
    std::uint64_t m_id = 0;  // creation order: sorting, and telling a live shape apart
    std::uint32_t m_slot = 0;
    std::uint32_t m_epoch = 0;  // bumped whenever the shape leaves play
    std::uint64_t m_pass = 0;   // the last trigger pass that looked for this shape's pairs
    // The last trigger pass that kept this shape's pairs without looking: its body is awake
    // but had not moved.
    std::uint64_t m_keptPass = 0;
    int m_layer = 0;            // the layer the fixture was last filtered with
    bool m_changed = false;     // rebuilt, moved or re-filtered since the last trigger pass
    bool m_enabled = true;
    bool m_isTrigger = false;
    bool m_dirty = true;  // the fixture must be rebuilt
    bool m_queued = false;
    Vec2 m_offset;
    float m_restitution = 0.0f;
    mutable Bounds m_bounds;
    mutable bool m_boundsKnown = false;
};

class BoxShape : public Shape {
public:
    explicit BoxShape(Vec2 size = {1.0f, 1.0f}, Vec2 offset = {});
    Vec2 size() const { return m_size; }
    void setSize(Vec2 size);

private:
    ShapeGeometry geometry(const Affine2& toSpace) const override;
    Vec2 m_size;
};

class CircleShape : public Shape {
public:
    explicit CircleShape(float radius = 0.5f, Vec2 offset = {});
    float radius() const { return m_radius; }
    void setRadius(float radius);

private:
    ShapeGeometry geometry(const Affine2& toSpace) const override;
    float m_radius;
};

struct RayHit {
    Shape* shape = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0.0f;
    float fraction = 0.0f;
    explicit operator bool() const { return shape != nullptr; }
};

struct Collision {
    Shape* shape = nullptr;  // the shape of the receiving side
    Shape* other = nullptr;  // the shape met
    Vec2 normal;             // from the receiving side towards the other
    Vec2 relativeVelocity;   // the receiving body's velocity minus the other's, at first touch
};

// The physics world: Box2D underneath, with the game's contact rules on top.
//
// A trigger contact exists while two enabled shapes on active objects overlap, at least one
// of them is a trigger, at least one has a body (of any type), and their layers meet in the
// collision matrix; touching counts, the solver's polygon skin does not. Solid contacts
// follow Box2D, except that a bounce gives back the speed the bodies met with. Begin and end events are collected during the step and dispatched after it;
// deactivating an object or disabling a shape ends its contacts at the next step.
class Physics {
public:
    Physics();
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    Vec2 gravity() const;
    void setGravity(Vec2 g);

    // Layers 0-31; every pair meets unless told otherwise.
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    // Whether the solid shapes of two layers that meet stop each other: yes unless told
    // otherwise. Told no, they pass through each other and still meet the other layer's
    // triggers, which setLayersCollide alone decides.
    void setLayersSolid(int a, int b, bool solid);
    bool layersSolid(int a, int b) const;
    // Whether queries report trigger shapes; on by default.
    bool queriesHitTriggers = true;

    // Closest shape on a layer in the mask along the ray (direction need not be normalised);
    // shapes containing the origin are not reported.
    RayHit raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask = kAllLayers);
    Shape* overlapCircle(Vec2 center, float radius, LayerMask mask = kAllLayers);
    // Shapes touching the circle, in creation order (overlapCircle: the first of them).
    std::vector<Shape*> overlapCircleAll(Vec2 center, float radius, LayerMask mask = kAllLayers);

    // One step: sync moved objects into Box2D, step, write dynamic bodies back, work out the
    // trigger pairs, then dispatch every begin and end to behaviours.
    void step(float dt);
    // Brings into Box2D what code has set since the last step and finds the contacts and
    // trigger pairs that the next step starts from, reporting nothing: a scene load does it,
    // so that the first frame does not pay for a whole level's bodies and shapes.
    void prepare();

    // Box2D bodies in the world: active Body components and the few static hosts of the
    // shapes that have none.
    std::size_t bodyCount() const;

private:
    friend class Body;
    friend class Shape;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace leap
