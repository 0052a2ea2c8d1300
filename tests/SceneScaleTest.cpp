#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "TestEngine.h"
#include "content/GameContent.h"
#include "content/levels/LevelScene.h"
#include "level/LevelManager.h"
#include "platform/Camera.h"
#include "platform/DrawList.h"
#include "platform/SpriteRenderer.h"

namespace {

// Switches another object on or off in its Update.
class Switcher : public leap::Behaviour {
public:
    leap::GameObject* target = nullptr;
    bool on = true;
    void Update() override {
        if (target) target->setActive(on);
        target = nullptr;
    }
};

// Calls the base hook first, as a careful subclass might: it still gets every frame.
class Counter : public leap::Behaviour {
public:
    int updates = 0;
    void Update() override {
        Behaviour::Update();
        ++updates;
    }
};

// Instantiates one object in its Awake, as coins make their sparkle: a long row of them must
// not wake each other from inside those calls.
class Spawner : public leap::Behaviour {
public:
    static inline int depth = 0;
    static inline int deepest = 0;
    static inline std::vector<std::string>* journal = nullptr;
    void Awake() override {
        ++depth;
        deepest = std::max(deepest, depth);
        journal->push_back(gameObject().name() + ":Awake");
        scene().instantiate(
            [](leap::Scene& s) -> leap::GameObject& {
                auto& o = s.createObject("spark");
                o.addComponent<Recorder>(journal);
                return o;
            },
            gameObject().position());
        --depth;
    }
};

// Puts another behaviour's Update back in its own Update.
class Waker : public leap::Behaviour {
public:
    leap::Behaviour* target = nullptr;
    void Update() override {
        if (target) target->setUpdating(true);
        target = nullptr;
    }
};

}  // namespace

// The per-frame passes list only live behaviours; one switched on ahead of the pass still
// runs in it, one switched on behind it waits for the next frame, one switched off ahead does
// not run, whatever lists it was in.
TEST(ScenePasses, SwitchingDuringAPassActsAsInCreationOrder) {
    std::vector<std::string> journal;
    leap::Engine engine;
    leap::GameObject *early = nullptr, *late = nullptr, *doomed = nullptr;
    Switcher* first = nullptr;
    Switcher* second = nullptr;
    engine.loadSceneNow("t", [&](leap::Scene& s) {
        early = &s.createObject("early");
        early->addComponent<Recorder>(&journal);
        first = &s.createObject("first").addComponent<Switcher>();
        second = &s.createObject("second").addComponent<Switcher>();
        late = &s.createObject("late");
        late->addComponent<Recorder>(&journal);
        doomed = &s.createObject("doomed");
        doomed->addComponent<Recorder>(&journal);
    });
    engine.step();
    early->setActive(false);
    late->setActive(false);
    engine.step();  // both drop out of the lists
    journal.clear();

    first->target = late;    // ahead of the pass: runs this frame
    second->target = early;  // behind it: next frame
    engine.step();
    EXPECT_EQ(only(journal, "Update"), (std::vector<std::string>{"late:Update", "doomed:Update"}));
    journal.clear();

    second->target = doomed;
    second->on = false;
    engine.step();
    EXPECT_EQ(only(journal, "Update"), (std::vector<std::string>{"early:Update", "late:Update"}));
}

TEST(ScenePasses, InstantiateInAwakeWakesOnlyWhatItBuilt) {
    std::vector<std::string> journal;
    Spawner::journal = &journal;
    Spawner::depth = Spawner::deepest = 0;
    leap::Engine engine;
    engine.loadSceneNow("t", [&](leap::Scene& s) {
        for (int i = 0; i < 2000; ++i) s.createObject("coin" + std::to_string(i)).addComponent<Spawner>();
    });
    EXPECT_EQ(Spawner::deepest, 1);
    ASSERT_GE(journal.size(), 4u);
    EXPECT_EQ(journal[0], "coin0:Awake");
    EXPECT_EQ(journal[1], "spark:Awake");
    EXPECT_EQ(journal[3], "coin1:Awake");
    EXPECT_EQ(engine.scene().objectCount(), 4000u);
}

// Finds by type come from lists kept per type: they follow creation, activation and
// destruction like a search of every object.
TEST(ScenePasses, FindsByTypeFollowTheScene) {
    std::vector<std::string> journal;
    leap::Engine engine;
    leap::Scene& s = engine.scene();
    EXPECT_EQ(s.findObjectOfType<Recorder>(), nullptr);
    auto& a = s.createObject("a");
    auto& ra = a.addComponent<Recorder>(&journal);
    auto& b = s.createObject("b");
    auto& rb = b.addComponent<Recorder>(&journal);
    // A component added later to an older object keeps the older object's place.
    auto& ra2 = a.addComponent<Recorder>(&journal);
    EXPECT_EQ(s.findObjectsOfType<Recorder>(), (std::vector<Recorder*>{&ra, &ra2, &rb}));
    a.setActive(false);
    EXPECT_EQ(s.findObjectOfType<Recorder>(), &rb);
    EXPECT_EQ(s.findObjectOfType<leap::Behaviour>(), &rb);
    a.setActive(true);
    s.destroy(a);
    EXPECT_EQ(s.findObjectOfType<Recorder>(), &rb);
    s.flushDestroyed();
    EXPECT_EQ(s.findObjectsOfType<Recorder>(), (std::vector<Recorder*>{&rb}));
}

TEST(DrawListCollect, LeavesOutWhatTheViewCannotShow) {
    leap::Engine engine;
    leap::Scene& s = engine.scene();
    s.createObject("cam").addComponent<leap::Camera>();
    auto sprite = [&](const char* name, float x, leap::Vec2 size = {}) {
        auto& o = s.createObject(name);
        o.setPosition({x, 0.0f});
        o.addComponent<leap::SpriteRenderer>(name).size = size;
    };
    sprite("near", 0.0f);
    sprite("edge", 18.0f);  // just past the view's edge: part of it shows
    sprite("far", 100.0f);
    sprite("wide", 30.0f, {20.0f, 1.0f});  // drawn 20 wide: reaches into the view
    sprite("moved", 200.0f);
    s.find("moved")->setPosition({-5.0f, 0.0f});
    leap::DrawList list = leap::DrawList::collect(engine);
    std::vector<std::string> drawn;
    for (const auto& d : list.sprites) drawn.push_back(d.sprite);
    EXPECT_EQ(drawn, (std::vector<std::string>{"near", "edge", "wide", "moved"}));
    // What moves out of the view leaves the list; what is switched off too.
    s.find("near")->setPosition({300.0f, 0.0f});
    s.find("edge")->setActive(false);
    s.find("far")->setPosition({3.0f, 0.0f});
    drawn.clear();
    for (const auto& d : leap::DrawList::collect(engine).sprites) drawn.push_back(d.sprite);
    EXPECT_EQ(drawn, (std::vector<std::string>{"far", "wide", "moved"}));
}

// A row of 10,000 coins, and as many coin boxes: each one's Awake instantiates (a sparkle,
// a pool of flying coins), which once woke the next one from inside it until the stack ran
// out. Every coin and box counts into the level's total.
TEST(ScenePasses, ALongRowOfCoinsOrCoinBoxesLoadsAndCounts) {
    for (char cell : {'o', '?'}) {
        SCOPED_TRACE(std::string(1, cell));
        const int count = 10000;
        const std::string row = "." + std::string(static_cast<std::size_t>(count), cell) + ".";
        nlohmann::json file = {{"format", 1},      {"number", 1}, {"world", "green"}, {"theme", "overworld"},
                               {"timeLimit", 300}, {"music", 1},  {"isWater", false}};
        file["tiles"] = {std::string(row.size(), '.'), row, std::string(row.size(), '.'),
                         std::string(row.size(), '#')};
        file["player"] = {{"x", 0.5}, {"y", 1.5}};
        PrefabCatalog catalog = makeGameCatalog();
        LevelLoadResult loaded = parseLevel(file.dump(), "row.json", catalog);
        ASSERT_TRUE(loaded.level);
        SilentEngine w;
        w.engine->loadSceneNow("1", [&](leap::Scene& s) { buildLevelScene(s, *loaded.level, catalog); });
        for (int i = 0; i < 15; ++i) w.engine->step();
        EXPECT_EQ(w.engine->scene().findObjectOfType<LevelManager>()->coinsThisLevel, count);
    }
}

TEST(ScenePasses, ABehaviourThatCallsTheBaseHookKeepsItsPass) {
    leap::Engine engine;
    Counter* counter = nullptr;
    engine.loadSceneNow("t", [&](leap::Scene& s) { counter = &s.createObject("c").addComponent<Counter>(); });
    for (int i = 0; i < 5; ++i) engine.step();
    EXPECT_EQ(counter->updates, 5);
}

// Out of the Update pass, a behaviour keeps every other hook; put back, it runs in the pass
// under way when its turn there is still to come, and from the next frame when it has gone.
TEST(ScenePasses, UpdateTakenOutAndPutBackKeepsTheOtherHooksAndCreationOrder) {
    std::vector<std::string> journal;
    leap::Engine engine;
    Recorder *early = nullptr, *late = nullptr;
    Waker* waker = nullptr;
    engine.loadSceneNow("t", [&](leap::Scene& s) {
        early = &s.createObject("early").addComponent<Recorder>(&journal);
        waker = &s.createObject("waker").addComponent<Waker>();
        late = &s.createObject("late").addComponent<Recorder>(&journal);
    });
    engine.step();
    early->setUpdating(false);
    late->setUpdating(false);
    journal.clear();
    engine.step();
    EXPECT_EQ(only(journal, "Update"), std::vector<std::string>{});
    EXPECT_EQ(only(journal, "LateUpdate"), (std::vector<std::string>{"early:LateUpdate", "late:LateUpdate"}));
    EXPECT_EQ(only(journal, "FixedUpdate").size(), 2u);

    journal.clear();
    waker->target = late;  // its turn is still to come: this frame
    engine.step();
    EXPECT_EQ(only(journal, "Update"), std::vector<std::string>{"late:Update"});

    journal.clear();
    waker->target = early;  // its turn has gone: the next frame
    engine.step();
    EXPECT_EQ(only(journal, "Update"), std::vector<std::string>{"late:Update"});
    journal.clear();
    engine.step();
    EXPECT_EQ(only(journal, "Update"), (std::vector<std::string>{"early:Update", "late:Update"}));

    // Switched off and on again while out, it stays out until put back.
    late->setUpdating(false);
    late->gameObject().setActive(false);
    late->gameObject().setActive(true);
    journal.clear();
    engine.step();
    EXPECT_EQ(only(journal, "Update"), std::vector<std::string>{"early:Update"});
}

// A type first asked for once the scene is full holds every kind of component that is one,
// in creation order; a kind whose last component went is found again when one comes back.
TEST(ScenePasses, FindsByTypeAskedLateHoldEveryKindInCreationOrder) {
    std::vector<std::string> journal;
    leap::Engine engine;
    leap::Scene& s = engine.scene();
    auto& a = s.createObject("a");
    auto& counter = a.addComponent<Counter>();
    auto& b = s.createObject("b");
    auto& recorder = b.addComponent<Recorder>(&journal);
    auto& waker = a.addComponent<Waker>();
    EXPECT_EQ(s.findObjectsOfType<leap::Behaviour>(),
              (std::vector<leap::Behaviour*>{&counter, &waker, &recorder}));
    s.destroy(b);
    s.flushDestroyed();
    EXPECT_EQ(s.findObjectsOfType<Recorder>(), std::vector<Recorder*>{});
    auto& again = s.createObject("c").addComponent<Recorder>(&journal);
    EXPECT_EQ(s.findObjectsOfType<Recorder>(), std::vector<Recorder*>{&again});
    EXPECT_EQ(s.findObjectsOfType<leap::Behaviour>(),
              (std::vector<leap::Behaviour*>{&counter, &waker, &again}));
}
