/*
 * Checks that a requested scene load waits for the end of the frame, and that an object kept
 * across loads survives while the copy built by the next scene removes itself. Each of the three
 * scenes builds a manager and one recorded content object.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using Journal = std::vector<std::string>;

namespace {

// Keeps itself across loads; a later copy removes itself, as the game's managers do.
class Singleton : public leap::Behaviour {
public:
    static inline Singleton* instance = nullptr;
    int loads = 0;

    void Awake() override {
        if (instance && instance != this) {
            // Removal is deferred, so the copy lives on until the frame ends. Returning here keeps
            // it from taking over instance.
            scene().destroy(gameObject());
            return;
        }
        instance = this;
        engine().keepAcrossLoads(gameObject());
    }
    void OnDestroy() override {
        // A copy being destroyed must not clear the pointer to the manager that stays.
        if (instance == this) instance = nullptr;
    }
};

}  // namespace

class SceneLoad : public ::testing::Test {
protected:
    void SetUp() override {
        // The pointer is static and outlasts a test. Left stale, it would make the next test's
        // first manager remove itself.
        Singleton::instance = nullptr;
        auto build = [this](const std::string& name) {
            // The name is captured by copy because the builder runs long after build has returned.
            return [this, name](leap::Scene& s) {
                s.createObject("Manager").addComponent<Singleton>();
                s.createObject("content-" + name).addComponent<Recorder>(&journal);
            };
        };
        engine.setSceneList({{"0A", build("0A")}, {"0B", build("0B")}, {"1", build("1")}});
    }
    void TearDown() override { Singleton::instance = nullptr; }

    leap::Engine engine;
    Journal journal;
};

TEST_F(SceneLoad, HappensAtTheEndOfTheFrameAndKeepsTheFirstManager) {
    ASSERT_TRUE(engine.loadSceneNow("0A"));
    Singleton* first = Singleton::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(engine.sceneName(), "0A");
    EXPECT_EQ(engine.sceneIndex(), 0);

    ASSERT_TRUE(engine.loadScene(2));
    EXPECT_EQ(engine.sceneName(), "0A") << "a load waits for the end of the frame";
    engine.step();
    EXPECT_EQ(engine.sceneName(), "1");
    EXPECT_EQ(engine.sceneIndex(), 2);
    EXPECT_EQ(engine.scene().find("content-0A"), nullptr);
    EXPECT_NE(engine.scene().find("content-1"), nullptr);
    engine.step();  // the duplicate's removal lands at this frame's end

    EXPECT_EQ(Singleton::instance, first);
    EXPECT_EQ(engine.scene().findObjectsOfType<Singleton>().size(), 1u);
    EXPECT_EQ(engine.scene().find("Manager"), &first->gameObject());
    EXPECT_EQ(only(journal, "OnDestroy"), (Journal{"content-0A:OnDestroy"}));
}

TEST_F(SceneLoad, ByNameAndUnknownNames) {
    ASSERT_TRUE(engine.loadSceneNow("0A"));
    leap::LogCapture log;
    engine.log().setSink(log.sink());
    EXPECT_FALSE(engine.loadScene("61"));
    // The list holds indices 0 to 2, so 3 is the first one past its end.
    EXPECT_FALSE(engine.loadScene(3));
    EXPECT_TRUE(log.contains("61"));
    EXPECT_TRUE(engine.loadScene("0B"));
    engine.step();
    EXPECT_EQ(engine.sceneName(), "0B");
    EXPECT_EQ(engine.sceneIndex(), 1);
}
