/*
 * Times one engine step over a synthetic level, so that changes in the cost of a full frame show
 * up as one number. buildLevel fills a scene with a fixed mix of static shapes, bodies and
 * scripted objects, and the small behaviours above it keep part of that scene moving and querying
 * the physics. The benchmark builds the engine and scene once, steps past the start-up phase
 * untimed, and then times further steps of that same run, so the iterations continue one
 * simulation instead of restarting it.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Physics.h"

namespace {

using namespace leap;

// An enemy walking back and forth on the ground, turning every couple of seconds.
class Walker : public Behaviour {
public:
    float speed = 1.5f;
    int frames = 0;
    void FixedUpdate() override {
        // The first turn comes on step 100, after 99 steps to the right; later legs last 100
        // steps. Flipping before setVelocity applies the new direction in the same step.
        if (++frames % 100 == 0) speed = -speed;
        // Used without a null check, so a Walker needs a Body on its own object; buildLevel adds
        // one first.
        Body* body = gameObject().getComponent<Body>();
        // The vertical speed is passed through unchanged; writing zero here would cancel the fall
        // at each step.
        body->setVelocity({speed, body->velocity().y});
    }
};

// Something moved by code, as the player and the camera triggers are.
class Swinger : public Behaviour {
public:
    float phase = 0.0f;
    Vec3 origin;
    void Start() override { origin = gameObject().position(); }
    void FixedUpdate() override {
        phase += engine().time().fixedDeltaTime;
        // Computed from the stored origin, not from the last position, so rounding does not add up
        // to a drift.
        gameObject().setPosition(origin + Vec3{2.0f * std::sin(phase), 0.0f, 0.0f});
    }
};

// Ground checks and look-aheads, as the player and the enemies make them.
class Prober : public Behaviour {
public:
    // Both counts start at zero, so a Prober runs just the kind of query buildLevel asks of it.
    int rays = 0;
    int overlaps = 0;
    float found = 0.0f;
    void Update() override {
        Physics& physics = engine().physics();
        Vec2 p = gameObject().position().xy();
        for (int i = 0; i < rays; ++i) {
            RayHit hit = physics.raycast(p + Vec2{0.1f * static_cast<float>(i), 0.0f}, {0.0f, -1.0f}, 3.0f,
                                         layerBit(0));
            found += hit.distance;
        }
        for (int i = 0; i < overlaps; ++i)
            if (physics.overlapCircle(p + Vec2{static_cast<float>(i), 0.0f}, 0.4f)) found += 1.0f;
    }
};

// 2,000 objects: ground and blocks without bodies, coins, decoration, and 300 bodies of which
// 100 move (dynamic walkers, kinematic platforms, code-moved triggers).
void buildLevel(Scene& scene) {
    // Counts what is made so that the last loop can fill up to 2,000. The loops before it make
    // 1,414, which leaves 586 decorations.
    int made = 0;
    auto object = [&](const std::string& name, float x, float y) -> GameObject& {
        ++made;
        GameObject& o = scene.createObject(name);
        o.setPosition({x, y, 0.0f});
        return o;
    };
    // Ground merged into 10-tile strips along a 600-unit level, and floating blocks.
    for (int i = 0; i < 60; ++i)
        object("ground", 10.0f * static_cast<float>(i) + 5.0f, 0.5f)
            .addComponent<BoxShape>(Vec2{10.0f, 1.0f});
    for (int i = 0; i < 600; ++i)
        object("block", static_cast<float>(i) + 0.5f, 4.5f + static_cast<float>(i % 3))
            .addComponent<BoxShape>();
    for (int i = 0; i < 400; ++i) {
        GameObject& coin = object("coin", 1.5f * static_cast<float>(i) + 0.5f, 2.5f);
        coin.setLayer(5);
        coin.addComponent<CircleShape>(0.3f).setTrigger(true);
    }
    // Blocks that are bodies of their own: breakable bricks, boxes.
    for (int i = 0; i < 200; ++i) {
        GameObject& brick = object("brick", 3.0f * static_cast<float>(i) + 0.5f, 8.5f);
        brick.addComponent<Body>(BodyType::Static);
        brick.addComponent<BoxShape>();
    }
    for (int i = 0; i < 40; ++i) {
        GameObject& enemy = object("enemy", 15.0f * static_cast<float>(i) + 3.0f, 1.5f);
        enemy.setLayer(10);
        enemy.addComponent<Body>(BodyType::Dynamic);
        enemy.addComponent<BoxShape>(Vec2{0.8f, 0.8f});
        // The sensor is a child, so it bypasses the object helper and has to be counted by hand.
        // Without that the scene would end up with 40 objects too many.
        GameObject& sensor = scene.createObject("enemySensor", &enemy);
        sensor.addComponent<BoxShape>(Vec2{1.0f, 0.2f}, Vec2{0.0f, -0.4f}).setTrigger(true);
        ++made;
        enemy.addComponent<Walker>();
    }
    for (int i = 0; i < 30; ++i) {
        GameObject& platform = object("platform", 20.0f * static_cast<float>(i) + 8.0f, 3.0f);
        auto& body = platform.addComponent<Body>(BodyType::Kinematic);
        // Odd platforms go right and even ones left. Nothing here turns them round.
        body.setVelocity({i % 2 ? 1.0f : -1.0f, 0.0f});
        platform.addComponent<BoxShape>(Vec2{3.0f, 0.5f});
    }
    for (int i = 0; i < 30; ++i) {
        GameObject& trigger = object("mover", 20.0f * static_cast<float>(i) + 2.0f, 1.5f);
        trigger.addComponent<Body>(BodyType::Kinematic);
        trigger.addComponent<BoxShape>(Vec2{1.0f, 2.0f}).setTrigger(true);
        trigger.addComponent<Swinger>();
    }
    // Ten probers with five rays make 50 raycasts a frame; the four lookers below add 20 overlap
    // tests.
    for (int i = 0; i < 10; ++i)
        object("prober", 60.0f * static_cast<float>(i) + 4.0f, 2.0f).addComponent<Prober>().rays = 5;
    for (int i = 0; i < 4; ++i)
        object("looker", 150.0f * static_cast<float>(i) + 7.0f, 2.5f).addComponent<Prober>().overlaps = 5;
    while (made < 2000) object("decor", static_cast<float>(made % 600), 12.0f);
}

void BM_EngineFrame(benchmark::State& state) {
    Engine engine;
    engine.loadSceneNow("bench", buildLevel);
    for (int i = 0; i < 50; ++i) engine.step();  // settle: everything awake, started, landed
    for (auto _ : state) engine.step();
    state.counters["objects"] = static_cast<double>(engine.scene().objectCount());
    state.counters["b2Bodies"] = static_cast<double>(engine.physics().bodyCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
