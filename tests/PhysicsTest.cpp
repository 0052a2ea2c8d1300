/*
 * Checks the 2D physics from the outside: a test builds a small scene, lets the engine advance a
 * number of fixed steps, and compares what the objects heard and where they ended up. A recording
 * component turns callbacks into short strings, so the order of events and any repeat are checked
 * by comparing one list. The fixture gives each of its tests a new engine and wakes new components
 * before stepping; the load test builds its own engine and steps it directly. Expected positions
 * follow from a default box of 1 x 1 and a fixed step of 0.02 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Physics.h"

namespace leap {
namespace {

// Logs each callback as a word and the other object's name, so objects in one test need different
// names to be told apart. The end of a solid contact has no override here and leaves no entry.
class Recorder : public Behaviour {
public:
    std::vector<std::string> events;
    std::vector<Collision> collisions;
    void OnTriggerEnter2D(Shape& other) override { events.push_back("enter:" + other.gameObject().name()); }
    void OnTriggerExit2D(Shape& other) override { events.push_back("exit:" + other.gameObject().name()); }
    // Keeps the Collision as well as the string, so a test can read normals and velocities after
    // the step has finished.
    void OnCollisionEnter2D(const Collision& c) override {
        events.push_back("hit:" + c.other->gameObject().name());
        collisions.push_back(c);
    }
};

// Moves its object by code every fixed update, as the player and the camera are moved.
class Mover : public Behaviour {
public:
    Vec2 velocity;
    // Changes the transform and never touches a body's velocity, so physics has to notice the move
    // by itself. At speed 5 and a step of 0.02 s this is 0.1 units a step.
    void FixedUpdate() override {
        Vec2 d = velocity * engine().time().fixedDeltaTime;
        gameObject().translate({d.x, d.y, 0.0f});
    }
};

// Deactivates its own object on the first trigger, as a collected coin does.
class VanishOnEnter : public Recorder {
public:
    // The base call comes first so that the enter is logged before the object goes inactive. The
    // deactivation then happens while the physics is still delivering its events.
    void OnTriggerEnter2D(Shape& other) override {
        Recorder::OnTriggerEnter2D(other);
        gameObject().setActive(false);
    }
};

// GoogleTest constructs the fixture anew for each test, so objects and layer settings made by one
// test do not reach the next.
class PhysicsTest : public ::testing::Test {
protected:
    Engine engine;
    // Both references are bound from engine, and members are initialised in the order of
    // declaration, so engine has to stay above them.
    Scene& scene = engine.scene();
    Physics& physics = engine.physics();

    GameObject& object(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
        GameObject& o = scene.createObject(name, parent);
        o.setPosition({at.x, at.y, 0.0f});
        return o;
    }
    // Wakes the components added since the last call before it advances, so a test can add objects
    // between two calls and have them take part from the next step.
    void steps(int n) {
        scene.awakePending();
        for (int i = 0; i < n; ++i) engine.step();
    }
};

// The ByCode kinds differ from their plain counterparts only when the object moves: a Mover then
// shifts the transform instead of a body velocity. NoBody is a shape with no Body component at
// all.
enum class Kind { Dynamic, KinematicVelocity, KinematicByCode, KinematicAsleep, StaticByCode, StaticBody, NoBody };

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Dynamic:
            return "dynamic";
        case Kind::KinematicVelocity:
            return "kinematic-velocity";
        case Kind::KinematicByCode:
            return "kinematic-by-code";
        case Kind::KinematicAsleep:
            return "kinematic-asleep";
        case Kind::StaticByCode:
            return "static-by-code";
        case Kind::StaticBody:
            return "static";
        case Kind::NoBody:
            return "no-body";
    }
    // Reached only by a value outside the enum. With no default label in the switch, a compiler
    // can warn when a new kind is left out.
    return "?";
}

// Every pair of body kinds the game uses: a mover crosses a resting target, a trigger on
// one side. Both sides see one begin and one end exactly when one of them has a body.
TEST_F(PhysicsTest, TriggersBeginAndEndForEveryPairOfBodyKinds) {
    // Five movers, five targets and two trigger sides make 50 cases. The sleeping and the plain
    // static kind are missing here because they stand still, and the ByCode kinds are missing
    // below because without a Mover they add nothing new.
    const Kind movers[] = {Kind::Dynamic, Kind::KinematicVelocity, Kind::KinematicByCode, Kind::StaticByCode,
                           Kind::NoBody};
    const Kind targets[] = {Kind::Dynamic, Kind::KinematicVelocity, Kind::KinematicAsleep, Kind::StaticBody,
                            Kind::NoBody};
    const Vec2 speed{5.0f, 0.0f};
    int row = 0;
    for (Kind moverKind : movers) {
        for (Kind targetKind : targets) {
            for (bool triggerOnMover : {true, false}) {
                SCOPED_TRACE(std::string(kindName(moverKind)) + " meets " + kindName(targetKind) +
                             (triggerOnMover ? ", mover is the trigger" : ", target is the trigger"));
                // Each case in its own lane, far from the others.
                float y = 10.0f * static_cast<float>(row++);
                GameObject& mover = object("mover", {0.0f, y});
                GameObject& target = object("target", {3.0f, y});
                auto setUp = [&](GameObject& o, Kind k, bool moving) {
                    if (k == Kind::Dynamic || k == Kind::KinematicVelocity) {
                        auto& body = o.addComponent<Body>(k == Kind::Dynamic ? BodyType::Dynamic
                                                                             : BodyType::Kinematic);
                        // Without this a dynamic body would fall out of its lane before it reached
                        // the target.
                        body.setGravityScale(0.0f);
                        if (moving) body.setVelocity(speed);
                    } else if (k == Kind::KinematicAsleep) {
                        o.addComponent<Body>(BodyType::Kinematic).sleep();  // as a waiting enemy's
                    } else if (k == Kind::KinematicByCode || k == Kind::StaticByCode ||
                               k == Kind::StaticBody) {
                        o.addComponent<Body>(k == Kind::KinematicByCode ? BodyType::Kinematic
                                                                        : BodyType::Static);
                    }
                    // Static bodies and shapes without a body cannot be driven by a velocity, so
                    // these movers, and one of the kinematic ones, get their speed through the
                    // transform.
                    if (moving &&
                        (k == Kind::KinematicByCode || k == Kind::StaticByCode || k == Kind::NoBody))
                        o.addComponent<Mover>().velocity = speed;
                };
                setUp(mover, moverKind, true);
                setUp(target, targetKind, false);
                // Exactly one of the two shapes is a trigger, so the pair must give enter and exit
                // events; two solids would log a hit instead.
                mover.addComponent<BoxShape>().setTrigger(triggerOnMover);
                target.addComponent<BoxShape>().setTrigger(!triggerOnMover);
                auto& moverLog = mover.addComponent<Recorder>();
                auto& targetLog = target.addComponent<Recorder>();

                steps(60);  // 6 units: in at x = 2, out at x = 4

                // False only for NoBody against NoBody, where both logs must stay empty although
                // the shapes do cross.
                bool meet = moverKind != Kind::NoBody || targetKind != Kind::NoBody;
                using Log = std::vector<std::string>;
                EXPECT_EQ(moverLog.events, meet ? Log({"enter:target", "exit:target"}) : Log());
                EXPECT_EQ(targetLog.events, meet ? Log({"enter:mover", "exit:mover"}) : Log());
                // 60 steps of 0.1 make 6.0. A Mover that starts one step late ends at 5.9, which
                // the tolerance of 0.15 lets through.
                EXPECT_NEAR(mover.position().x, 6.0f, 0.15f);  // code starts moving it a frame later
                // The objects stay in the scene for the later cases, so they are switched off to
                // keep them from moving on and taking part.
                mover.setActive(false);
                target.setActive(false);
            }
        }
    }
}

// Follows one overlapping pair through each way a contact can end and start without either object
// moving.
TEST_F(PhysicsTest, DeactivatingOrDisablingEndsContactsAndReenablingBeginsAfresh) {
    GameObject& player = object("player", {0.0f, 0.0f});
    player.addComponent<Body>(BodyType::Kinematic);
    player.addComponent<BoxShape>();
    auto& playerLog = player.addComponent<Recorder>();
    // The player's box covers x -0.5 to 0.5 and the zone's 0 to 1, so they overlap by half a unit
    // from the start.
    GameObject& zone = object("zone", {0.5f, 0.0f});
    auto& zoneShape = zone.addComponent<BoxShape>();
    zoneShape.setTrigger(true);
    auto& zoneLog = zone.addComponent<Recorder>();

    steps(40);  // long enough for the resting body to fall asleep: the pair holds
    EXPECT_EQ(playerLog.events, std::vector<std::string>{"enter:zone"});
    EXPECT_EQ(zoneLog.events, std::vector<std::string>{"enter:player"});

    // The inactive side hears nothing; the other sees the end.
    player.setActive(false);
    steps(1);
    EXPECT_EQ(playerLog.events, std::vector<std::string>{"enter:zone"});
    EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"enter:player", "exit:player"}));

    player.setActive(true);
    steps(1);
    // The log was not cleared, so two enters stand side by side: the exit in between went to the
    // zone alone.
    EXPECT_EQ(playerLog.events, (std::vector<std::string>{"enter:zone", "enter:zone"}));

    playerLog.events.clear();
    zoneLog.events.clear();
    zoneShape.setEnabled(false);
    // A second step is taken to show that the exit is reported once and not again.
    steps(2);
    EXPECT_EQ(playerLog.events, std::vector<std::string>{"exit:zone"});
    EXPECT_EQ(zoneLog.events, std::vector<std::string>{"exit:player"});
    zoneShape.setEnabled(true);
    steps(1);
    EXPECT_EQ(playerLog.events, (std::vector<std::string>{"exit:zone", "enter:zone"}));

    // Off and on again within one frame still counts as leaving and coming back (a star's end
    // re-arms the body box that way).
    playerLog.events.clear();
    zoneShape.setEnabled(false);
    zoneShape.setEnabled(true);
    steps(1);
    EXPECT_EQ(playerLog.events, (std::vector<std::string>{"exit:zone", "enter:zone"}));
    player.setActive(false);
    player.setActive(true);
    // Cleared after both setActive calls, so the exit and the enter expected below must come from
    // the step itself and not from the calls.
    zoneLog.events.clear();
    steps(1);
    EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"exit:player", "enter:player"}));

    // A destroyed shape leaves without events.
    playerLog.events.clear();
    scene.destroy(zone);
    steps(2);
    EXPECT_TRUE(playerLog.events.empty());
}

// The player's edge reaches coin0 at x 1.25 and coin1 at x 2.25, but would leave coin0 only at x
// 2.75. Finding exit:coin0 before enter:coin1 therefore shows that the deactivation ended the
// contact, not the distance.
TEST_F(PhysicsTest, ACallbackMayDeactivateItsOwnObject) {
    GameObject& player = object("player", {0.0f, 0.0f});
    player.addComponent<Body>(BodyType::Kinematic).setVelocity({5.0f, 0.0f});
    player.addComponent<BoxShape>();
    auto& playerLog = player.addComponent<Recorder>();
    std::vector<VanishOnEnter*> coins;
    for (int i = 0; i < 3; ++i) {
        GameObject& coin = object("coin" + std::to_string(i), {2.0f + static_cast<float>(i), 0.0f});
        coin.addComponent<CircleShape>(0.25f).setTrigger(true);
        coins.push_back(&coin.addComponent<VanishOnEnter>());
    }

    // 50 steps carry the player 5 units, past x 3.25 where it touches the last coin.
    steps(50);
    EXPECT_EQ(playerLog.events, (std::vector<std::string>{"enter:coin0", "exit:coin0", "enter:coin1",
                                                          "exit:coin1", "enter:coin2", "exit:coin2"}));
    for (auto* coin : coins) {
        EXPECT_FALSE(coin->gameObject().activeSelf());
        // A coin that has gone inactive hears no exit, so its own log holds the enter alone.
        EXPECT_EQ(coin->events, std::vector<std::string>{"enter:player"});
    }
}

// The shape sits on a child and the body on its parent. Both objects get the event, while the
// other side is told the name of the shape's object, child, and not holder.
TEST_F(PhysicsTest, ContactsReachTheShapesObjectAndTheBodysObject) {
    GameObject& holder = object("holder", {0.0f, 0.0f});
    holder.addComponent<Body>(BodyType::Kinematic).setVelocity({5.0f, 0.0f});
    auto& holderLog = holder.addComponent<Recorder>();
    GameObject& child = object("child", {0.0f, 0.0f}, &holder);
    child.addComponent<BoxShape>();
    auto& childLog = child.addComponent<Recorder>();
    GameObject& zone = object("zone", {3.0f, 0.0f});
    zone.addComponent<BoxShape>().setTrigger(true);
    auto& zoneLog = zone.addComponent<Recorder>();

    // 2.5 units of travel: the boxes meet at x 2 and part at x 4, so the pair is still overlapping
    // and no exit may appear.
    steps(25);
    EXPECT_EQ(holderLog.events, std::vector<std::string>{"enter:zone"});
    EXPECT_EQ(childLog.events, std::vector<std::string>{"enter:zone"});
    EXPECT_EQ(zoneLog.events, std::vector<std::string>{"enter:child"});
}

TEST_F(PhysicsTest, LayersThatDoNotCollideNeverMeetAndALayerChangeCountsAtTheNextStep) {
    physics.setLayersCollide(8, 9, false);
    // Set as (8, 9) and read as (9, 8): the setting holds in both directions.
    EXPECT_FALSE(physics.layersCollide(9, 8));
    GameObject& player = object("player", {0.0f, 0.0f});
    player.setLayer(8);
    player.addComponent<Body>(BodyType::Kinematic);
    player.addComponent<BoxShape>();
    auto& playerLog = player.addComponent<Recorder>();
    GameObject& zone = object("zone", {0.5f, 0.0f});
    zone.setLayer(9);
    zone.addComponent<BoxShape>().setTrigger(true);

    steps(3);
    EXPECT_TRUE(playerLog.events.empty());
    // The pair already overlaps and nothing moves, so the change of layer alone has to make
    // physics look at it again.
    player.setLayer(16);
    steps(1);
    EXPECT_EQ(playerLog.events, std::vector<std::string>{"enter:zone"});
    player.setLayer(8);
    steps(1);
    EXPECT_EQ(playerLog.events, (std::vector<std::string>{"enter:zone", "exit:zone"}));
}

// The ground has no body and its top lies at y 0.5, so a unit box comes to rest with its centre at
// y 1.0 after falling 3 units.
TEST_F(PhysicsTest, ABodyFallsRestsOnTheGroundAndDropsThroughItOnALayerThatDoesNotCollide) {
    physics.setLayersCollide(10, 9, false);
    GameObject& ground = object("ground", {0.0f, 0.0f});
    ground.setLayer(9);
    ground.addComponent<BoxShape>(Vec2{10.0f, 1.0f});
    auto& groundLog = ground.addComponent<Recorder>();
    GameObject& box = object("box", {0.0f, 4.0f});
    box.setLayer(8);
    auto& body = box.addComponent<Body>();
    box.addComponent<BoxShape>();
    auto& boxLog = box.addComponent<Recorder>();

    steps(150);
    EXPECT_NEAR(box.position().y, 1.0f, 0.02f);
    EXPECT_NEAR(body.velocity().y, 0.0f, 0.01f);
    // An assertion that stops the test is needed here and on the next line, since collisions[0] is
    // read below and does not exist if no hit was logged.
    ASSERT_EQ(boxLog.events, std::vector<std::string>{"hit:ground"});
    ASSERT_EQ(groundLog.events, std::vector<std::string>{"hit:box"});
    const Collision& hit = boxLog.collisions[0];
    EXPECT_EQ(&hit.shape->gameObject(), &box);
    // The normal points from the listener towards the other object: down for the box, up for the
    // ground.
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-4f);
    // Must be the speed at the moment of impact; by now the body's own velocity is back to about
    // zero.
    EXPECT_LT(hit.relativeVelocity.y, -5.0f);
    EXPECT_NEAR(groundLog.collisions[0].normal.y, 1.0f, 1e-4f);

    // Turning round by a negative scale keeps the contact it rests on.
    box.setLocalScale({-1.0f, 1.0f, 1.0f});
    steps(5);
    EXPECT_EQ(boxLog.events, std::vector<std::string>{"hit:ground"});
    EXPECT_NEAR(box.position().y, 1.0f, 0.02f);

    // The contact it rests on ends with the layer change.
    box.setLayer(10);
    // The box was at rest, so it also has to start moving again without a push once its support is
    // gone.
    steps(30);
    EXPECT_LT(box.position().y, 0.0f);
}

// Layers can collide and yet not be solid to each other. The pair check then stays on, but the
// solids do not hold each other, and a trigger in the same place is still reported.
TEST_F(PhysicsTest, SolidsThatDoNotStopEachOtherPassThroughAndStillMeetTriggers) {
    physics.setLayersSolid(8, 9, false);
    EXPECT_FALSE(physics.layersSolid(9, 8));
    EXPECT_TRUE(physics.layersCollide(8, 9));
    EXPECT_TRUE(physics.layersSolid(8, 10));
    GameObject& ground = object("ground", {0.0f, 0.0f});
    ground.setLayer(9);
    ground.addComponent<BoxShape>(Vec2{10.0f, 1.0f});
    GameObject& zone = object("zone", {0.0f, 0.0f}, &ground);
    zone.addComponent<BoxShape>(Vec2{10.0f, 1.0f}).setTrigger(true);
    GameObject& box = object("box", {0.0f, 4.0f});
    box.setLayer(8);
    box.addComponent<Body>();
    box.addComponent<BoxShape>();
    auto& boxLog = box.addComponent<Recorder>();

    steps(60);
    // At y -1 the top of the box is level with the underside of ground and zone at y -0.5, so
    // below that the exit has to be in the log. No hit:ground may appear there.
    EXPECT_LT(box.position().y, -1.0f);  // through the ground
    EXPECT_EQ(boxLog.events, (std::vector<std::string>{"enter:zone", "exit:zone"}));
}

TEST_F(PhysicsTest, MassScalesImpulses) {
    GameObject& o = object("o", {0.0f, 0.0f});
    auto& body = o.addComponent<Body>();
    body.setGravityScale(0.0f);
    o.addComponent<CircleShape>(0.5f);
    body.setMass(4.0f);
    steps(1);
    body.addImpulse({8.0f, 0.0f});
    // 8 / 4 = 2. The velocity is read before the next step, so the impulse must act at once.
    EXPECT_NEAR(body.velocity().x, 2.0f, 1e-5f);
    steps(5);
    // 2 units a second over 5 steps of 0.02 s gives 0.2.
    EXPECT_NEAR(o.position().x, 2.0f * 5 * Time::kFixedStep, 1e-4f);
}

TEST_F(PhysicsTest, RaysReportExactDistancesThroughScaledMirroredAndRotatedParents) {
    GameObject& box = object("box", {3.5f, 0.5f});
    box.addComponent<BoxShape>();
    // Mirrored and stretched: the child box spans x 6 .. 8 at y 10.
    GameObject& parent = object("parent", {10.0f, 10.0f});
    // The child's origin lands at 10 - 2 * 1 = 8 and its box centre, at 1.5 in the parent's space,
    // at 10 - 2 * 1.5 = 7. The width doubles to 2, hence x 6 to 8.
    parent.setLocalScale({-2.0f, 1.0f, 1.0f});
    GameObject& child = object("child", {0.0f, 0.0f}, &parent);
    child.setLocalPosition({1.0f, 0.0f, 0.0f});
    child.addComponent<BoxShape>(Vec2{1.0f, 1.0f}, Vec2{0.5f, 0.0f});
    // A 2 x 0.5 box turned upright: it spans y 19 .. 21 at x 0.
    GameObject& turned = object("turned", {0.0f, 20.0f});
    turned.setLocalRotation(90.0f);
    turned.addComponent<BoxShape>(Vec2{2.0f, 0.5f});
    GameObject& ball = object("ball", {0.0f, -10.0f});
    // The two scales differ, yet the shape stays a circle and takes the larger one: 0.5 * 3 = 1.5.
    // A ray from x -5 along its centre line then meets it at x -1.5, after 3.5.
    ball.setLocalScale({1.0f, 3.0f, 1.0f});
    ball.addComponent<CircleShape>(0.5f);  // radius 1.5 after scaling

    // A null hit marks a ray that must find nothing, and expected is not read then. Distances are
    // in world units whatever the length of direction.
    struct Case {
        Vec2 origin, direction;
        float distance;
        const char* hit;
        float expected;
    };
    // Two rows miss narrowly: one ray stops at 2.5 with the box 3 away, and one passes the upright
    // box at x 0.3 while its side is at x 0.25.
    const Case cases[] = {
        {{0.0f, 0.5f}, {1.0f, 0.0f}, 10.0f, "box", 3.0f},
        {{0.0f, 0.5f}, {2.0f, 0.0f}, 10.0f, "box", 3.0f},  // any direction length
        {{0.0f, 0.5f}, {1.0f, 0.0f}, 2.5f, nullptr, 0.0f},
        {{3.5f, 0.5f}, {1.0f, 0.0f}, 10.0f, nullptr, 0.0f},  // from inside: not reported
        {{0.0f, 10.0f}, {1.0f, 0.0f}, 20.0f, "child", 6.0f},
        {{20.0f, 10.0f}, {-1.0f, 0.0f}, 20.0f, "child", 12.0f},
        {{0.0f, 30.0f}, {0.0f, -1.0f}, 20.0f, "turned", 9.0f},
        {{0.3f, 17.0f}, {0.0f, 1.0f}, 20.0f, nullptr, 0.0f},  // beside the upright box
        {{-5.0f, -10.0f}, {1.0f, 0.0f}, 20.0f, "ball", 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ray from " << c.origin.x << "," << c.origin.y);
        RayHit hit = physics.raycast(c.origin, c.direction, c.distance);
        if (!c.hit) {
            EXPECT_FALSE(hit);
            continue;
        }
        // Stops the test on a miss, because the next line follows hit.shape.
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.shape->gameObject().name(), c.hit);
        EXPECT_NEAR(hit.distance, c.expected, 1e-4f);
    }
}

// Gives a miss a printable name, so a failed comparison shows it instead of following the shape of
// an empty hit.
std::string hitName(const RayHit& hit) {
    return hit ? hit.shape->gameObject().name() : "(none)";
}

// Along the x axis sensor covers 0.8 to 1.2, near 1.5 to 2.5 and far 3.5 to 4.5. The sensor is the
// only trigger and shares layer 4 with far.
TEST_F(PhysicsTest, QueriesHonourMasksTriggersAndExactGeometry) {
    GameObject& nearBox = object("near", {2.0f, 0.0f});
    nearBox.setLayer(3);
    nearBox.addComponent<BoxShape>();
    GameObject& farBox = object("far", {4.0f, 0.0f});
    farBox.setLayer(4);
    farBox.addComponent<BoxShape>();
    GameObject& sensor = object("sensor", {1.0f, 0.0f});
    sensor.setLayer(4);
    sensor.addComponent<CircleShape>(0.2f).setTrigger(true);

    EXPECT_EQ(hitName(physics.raycast({0, 0}, {1, 0}, 10.0f)), "sensor");
    EXPECT_EQ(hitName(physics.raycast({0, 0}, {1, 0}, 10.0f, layerBit(3))), "near");
    EXPECT_EQ(hitName(physics.raycast({0, 0}, {1, 0}, 10.0f, layerBit(4) | layerBit(5))), "sensor");
    // A setting of the whole Physics object, not of one call, so it is put back below before the
    // overlap queries that expect the sensor.
    physics.queriesHitTriggers = false;
    RayHit farHit = physics.raycast({0, 0}, {1, 0}, 10.0f, layerBit(4));
    EXPECT_EQ(hitName(farHit), "far");
    EXPECT_NEAR(farHit.distance, 3.5f, 1e-4f);
    physics.queriesHitTriggers = true;

    // Keeps the order of the result, so the comparisons below check the order of the shapes as
    // well as which ones were found.
    auto names = [](const std::vector<Shape*>& shapes) {
        std::vector<std::string> out;
        for (auto* s : shapes) out.push_back(s->gameObject().name());
        return out;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(physics.overlapCircleAll({3.0f, 0.0f}, 0.6f)), (Names{"near", "far"}));
    EXPECT_EQ(names(physics.overlapCircleAll({3.0f, 0.0f}, 0.6f, layerBit(4))), Names{"far"});
    // The circle covers x 1.15 to 1.85 and so reaches just inside the sensor's edge at 1.2.
    EXPECT_EQ(names(physics.overlapCircleAll({1.5f, 0.0f}, 0.35f)), (Names{"near", "sensor"}));
    // Inside the bounds of the box's corner but outside the box itself.
    EXPECT_EQ(physics.overlapCircle({2.75f, 0.75f}, 0.3f), nullptr);
    // The box's corner at (2.5, 0.5) is about 0.354 away from this centre, so a radius of 0.3
    // falls short and 0.4 reaches it.
    EXPECT_EQ(physics.overlapCircle({2.75f, 0.75f}, 0.4f), nearBox.getComponent<Shape>());

    // Queries see placements set by code this frame.
    nearBox.setPosition({2.0f, 5.0f, 0.0f});
    EXPECT_EQ(physics.overlapCircle({2.0f, 5.0f}, 0.1f), nearBox.getComponent<Shape>());
    nearBox.setActive(false);
    EXPECT_EQ(physics.overlapCircle({2.0f, 5.0f}, 0.1f), nullptr);
}

// Shapes without a body (ground, coins, blocks) share a few static host bodies, so a step does
// not visit one body per shape; queries, contacts and moves by code behave as before.
TEST_F(PhysicsTest, ShapesWithoutABodyShareAFewHostsAndKeepTheirGeometry) {
    constexpr int kCount = 300;
    std::vector<GameObject*> boxes;
    for (int i = 0; i < kCount; ++i) {
        GameObject& o = object("box" + std::to_string(i), {2.0f * static_cast<float>(i), 0.0f});
        // Every third box is a trigger, 100 of the 300, so the hosts have to hold both sorts.
        o.addComponent<BoxShape>().setTrigger(i % 3 == 0);
        boxes.push_back(&o);
    }
    steps(1);
    // A loose limit: one body per shape would give 300, and the exact number of hosts is left
    // open.
    EXPECT_LE(physics.bodyCount(), 10u);

    // Half of them leave and come back: their places in the hosts are used again.
    for (int i = 0; i < kCount / 2; ++i) boxes[static_cast<std::size_t>(i)]->setActive(false);
    steps(1);
    // Boxes 0 to 149 are off, so the first one left stands at x 300. The ray must pass through all
    // the freed places.
    EXPECT_EQ(hitName(physics.raycast({-1.0f, 0.0f}, {1.0f, 0.0f}, 1000.0f)), "box150");
    for (int i = 0; i < kCount / 2; ++i) boxes[static_cast<std::size_t>(i)]->setActive(true);
    steps(1);
    EXPECT_LE(physics.bodyCount(), 10u);
    RayHit first = physics.raycast({-1.0f, 0.0f}, {1.0f, 0.0f}, 1000.0f);
    EXPECT_EQ(hitName(first), "box0");
    EXPECT_NEAR(first.distance, 0.5f, 1e-6f);

    // Moved, turned and mirrored by code: found where it went, nowhere else.
    GameObject& moved = *boxes[7];
    moved.setPosition({5.0f, 20.0f, 0.0f});
    moved.setLocalRotation(90.0f);
    moved.setLocalScale({-1.0f, 3.0f, 1.0f});  // upright: 3 wide after the turn
    // Box 7 stood at x 14. No step has run since the move, so the query has to use the new
    // placement by itself.
    EXPECT_EQ(physics.overlapCircle({14.0f, 0.0f}, 0.2f), nullptr);
    RayHit hit = physics.raycast({0.0f, 20.0f}, {1.0f, 0.0f}, 10.0f);
    EXPECT_EQ(hitName(hit), "box7");
    // Centred on x 5 and 3 wide, the box begins at x 3.5.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);

    // A falling body meets a ground that code lifted under it, and the trigger it passes.
    GameObject& ground = object("ground", {0.0f, -20.0f});
    ground.addComponent<BoxShape>(Vec2{10.0f, 1.0f});
    GameObject& gate = object("gate", {0.0f, -16.0f});
    gate.addComponent<BoxShape>(Vec2{4.0f, 0.5f}).setTrigger(true);
    GameObject& ballObject = object("ball", {0.0f, -14.0f});
    ballObject.addComponent<Body>(BodyType::Dynamic);
    ballObject.addComponent<CircleShape>(0.5f);
    auto& seen = ballObject.addComponent<Recorder>();
    // This step runs with the ground still at y -20, so the lift that follows moves a shape
    // physics already holds.
    steps(1);
    ground.setPosition({0.0f, -18.0f, 0.0f});
    steps(150);
    // The lifted ground has its top at -17.5, plus the radius 0.5. The ball's top then rests at
    // -16.5, clear of the gate's underside at -16.25, which is why the gate's exit is expected
    // too.
    EXPECT_NEAR(ballObject.position().y, -17.0f, 0.05f);
    EXPECT_EQ(seen.events, (std::vector<std::string>{"enter:gate", "exit:gate", "hit:ground"}));
}

// A load finds its pairs and contacts before the first step; that step still reports each
// begin once, and pairs of objects kept across the load are not reported again.
TEST(PhysicsLoad, TheFirstStepAfterALoadReportsWhatTheLoadFound) {
    Engine engine;
    Recorder* keptLog = nullptr;
    Recorder* zoneLog = nullptr;
    // The lambda fills the scene and has run by the time the call returns, so keptLog can be used
    // right after it. The two objects are not placed apart and overlap from the start.
    engine.loadSceneNow("first", [&](Scene& s) {
        GameObject& kept = s.createObject("kept");
        kept.addComponent<Body>(BodyType::Kinematic);
        kept.addComponent<BoxShape>();
        keptLog = &kept.addComponent<Recorder>();
        s.keepAcrossLoads(kept);
        GameObject& keptZone = s.createObject("keptZone");
        keptZone.addComponent<BoxShape>().setTrigger(true);
        s.keepAcrossLoads(keptZone);
    });
    EXPECT_TRUE(keptLog->events.empty());
    engine.step();
    EXPECT_EQ(keptLog->events, std::vector<std::string>{"enter:keptZone"});

    keptLog->events.clear();
    engine.loadSceneNow("second", [&](Scene& s) {
        GameObject& zone = s.createObject("zone");
        zone.setPosition({0.5f, 0.0f, 0.0f});
        zone.addComponent<BoxShape>().setTrigger(true);
        zoneLog = &zone.addComponent<Recorder>();
        GameObject& ball = s.createObject("ball");
        // The ball's lowest point is at y -0.05 and the ground's top at y 0, so they already touch
        // before the first step.
        ball.setPosition({3.0f, 0.45f, 0.0f});
        ball.addComponent<Body>(BodyType::Dynamic);
        ball.addComponent<CircleShape>(0.5f);
        ball.addComponent<Recorder>();
        GameObject& ground = s.createObject("ground");
        ground.setPosition({3.0f, -0.5f, 0.0f});
        ground.addComponent<BoxShape>(Vec2{4.0f, 1.0f});
    });
    EXPECT_TRUE(keptLog->events.empty());
    EXPECT_TRUE(zoneLog->events.empty());
    engine.step();
    // Only the new zone appears: the kept pair still overlaps, but its begin was reported before
    // the load.
    EXPECT_EQ(keptLog->events, std::vector<std::string>{"enter:zone"});
    EXPECT_EQ(zoneLog->events, std::vector<std::string>{"enter:kept"});
    auto* ballLog = engine.scene().find("ball")->getComponent<Recorder>();
    EXPECT_EQ(ballLog->events, std::vector<std::string>{"hit:ground"});
    // One more step, to show that none of these begins is delivered twice.
    engine.step();
    EXPECT_EQ(keptLog->events, std::vector<std::string>{"enter:zone"});
    EXPECT_EQ(ballLog->events, std::vector<std::string>{"hit:ground"});
}

// A resting kinematic body put to sleep stays where it is and costs no step, and a velocity
// wakes it as it wakes any body; a moving one does not sleep.
TEST_F(PhysicsTest, AKinematicBodyAtRestSleepsAtOnceAndAVelocityWakesIt) {
    GameObject& waiting = object("waiting", {0.0f, 0.0f});
    auto& body = waiting.addComponent<Body>(BodyType::Kinematic);
    waiting.addComponent<BoxShape>();
    body.sleep();
    GameObject& moving = object("moving", {0.0f, 5.0f});
    auto& other = moving.addComponent<Body>(BodyType::Kinematic);
    other.setVelocity({1.0f, 0.0f});
    // The body has a velocity, so this request must have no effect; the later checks expect it
    // awake and moved.
    other.sleep();
    steps(2);
    EXPECT_TRUE(body.isSleeping());
    EXPECT_EQ(waiting.position().x, 0.0f);
    EXPECT_FALSE(other.isSleeping());
    EXPECT_GT(moving.position().x, 0.0f);
    body.setVelocity({3.0f, 0.0f});
    // Checked before any step: setting the velocity wakes the body at once.
    EXPECT_FALSE(body.isSleeping());
    steps(30);
    // 30 steps at 3 units a second make 1.8, so no step may be lost to waking up.
    EXPECT_NEAR(waiting.position().x, 30 * 3.0f * engine.time().fixedDeltaTime, 1e-4f);
}

}  // namespace
}  // namespace leap
