/*
 * Pins down when the engine calls each hook, and how finding, destroying, instantiating and
 * placing objects behave. Most tests build a small scene whose components append "name:Hook" lines
 * to a journal, act on it, and compare the whole journal, so a missing, extra or misplaced call
 * fails. Changes made between frames are checked before the next step where they must take effect
 * at once, and after it where they must wait.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "platform/Animator.h"

using leap::Engine;
using leap::GameObject;
using Journal = std::vector<std::string>;

namespace {

// Runs every phase of the frame order and records where each ran.
class PhaseProbe : public leap::Behaviour {
public:
    explicit PhaseProbe(Journal* j) : m_j(j) {}
    void Awake() override {
        auto c = std::make_shared<leap::AnimatorController>();
        leap::AnimationClip clip;
        clip.duration = 1.0f;
        // An event at time 0 fires in the first animation pass. The clip lasts a full second, so
        // the event does not come round again in the second frame.
        clip.events.push_back({0.0f, "Animated"});
        c->addState("Idle", clip);
        gameObject().addComponent<leap::Animator>(c);
        // The clip's event finds its handler by this name, so both strings must match.
        expose("Animated", [this] { m_j->push_back("Animation"); });
    }
    void FixedUpdate() override { m_j->push_back("FixedUpdate"); }
    void Start() override {
        m_j->push_back("Start");
        // Even with no delay the call does not run inside Start: it comes after this frame's
        // Update.
        invoke([this] { m_j->push_back("Deferred"); }, 0.0f);
        startRoutine(routine());
    }
    void Update() override { m_j->push_back("Update"); }
    void LateUpdate() override { m_j->push_back("LateUpdate"); }
    void OnTriggerEnter2D(leap::Shape&) override {}

    // It waits before it writes, so its first line belongs to the frame after Start. The loop has
    // no end of its own.
    leap::Routine routine() {
        for (;;) {
            co_await leap::WaitNextFrame{};
            m_j->push_back("Routine");
        }
    }

private:
    Journal* m_j;
};

}  // namespace

TEST(FrameOrder, PhasesRunInTheDesignedOrder) {
    Engine engine;
    Journal j;
    engine.loadSceneNow("test", [&](leap::Scene& s) { s.createObject("probe").addComponent<PhaseProbe>(&j); });
    // The callback given to step runs last in the frame, where drawing would happen.
    engine.step([&] { j.push_back("Render"); });
    // First frame: no fixed update before Start; the routine waits a frame.
    EXPECT_EQ(j, (Journal{"Start", "Update", "Deferred", "Animation", "LateUpdate", "Render"}));
    j.clear();
    engine.step([&] { j.push_back("Render"); });
    // Start, the deferred call and the clip's event happen once, so they are gone from the second
    // frame.
    EXPECT_EQ(j, (Journal{"FixedUpdate", "Update", "Routine", "LateUpdate", "Render"}));
}

TEST(Lifecycle, AwakeAfterTheWholeSceneIsBuiltAndInCreationOrder) {
    Engine engine;
    Journal j;
    engine.loadSceneNow("test", [&](leap::Scene& s) {
        s.createObject("a").addComponent<Recorder>(&j);
        EXPECT_TRUE(j.empty());  // nothing wakes while the scene is being built
        s.createObject("b").addComponent<Recorder>(&j);
    });
    // Each object gets Awake and OnEnable as a pair before the next one wakes, so b is not yet
    // awake during a's OnEnable.
    EXPECT_EQ(j, (Journal{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
    engine.step();
    // Start is not part of loading: it waits for the first frame.
    EXPECT_EQ(only(j, "Start"), (Journal{"a:Start", "b:Start"}));
    EXPECT_EQ(only(j, "Update"), (Journal{"a:Update", "b:Update"}));
}

TEST(Lifecycle, ActivationDrivesEnableAndDisableAndChildrenFollowParents) {
    Engine engine;
    Journal j;
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    GameObject* offChild = nullptr;
    engine.loadSceneNow("test", [&](leap::Scene& s) {
        parent = &s.createObject("parent");
        child = &s.createObject("child", parent);
        offChild = &s.createObject("off", parent);
        parent->addComponent<Recorder>(&j);
        child->addComponent<Recorder>(&j);
        offChild->addComponent<Recorder>(&j);
        // Switched off before the scene wakes, so it does not even get Awake until it first
        // becomes active.
        offChild->setActive(false);
    });
    EXPECT_EQ(j, (Journal{"parent:Awake", "parent:OnEnable", "child:Awake", "child:OnEnable"}));
    j.clear();

    // The hooks run inside this call, with no step needed.
    parent->setActive(false);
    EXPECT_EQ(j, (Journal{"parent:OnDisable", "child:OnDisable"}));
    // activeSelf is the object's own switch, while activeInHierarchy also needs every parent to be
    // on.
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    j.clear();

    engine.step();
    EXPECT_TRUE(j.empty()) << "inactive objects get no hooks";

    offChild->setActive(true);  // still under an inactive parent
    EXPECT_TRUE(j.empty());
    parent->setActive(true);
    // The child that was switched on while hidden wakes with its parent.
    EXPECT_EQ(j, (Journal{"parent:OnEnable", "child:OnEnable", "off:Awake", "off:OnEnable"}));
}

TEST(Lifecycle, DisabledBehaviourIsAwakenedButGetsNoOtherHooks) {
    Engine engine;
    Journal j;
    Recorder* r = nullptr;
    engine.loadSceneNow("test", [&](leap::Scene& s) {
        r = &s.createObject("r").addComponent<Recorder>(&j);
        // Disabling the component differs from deactivating its object: Awake still comes, but
        // OnEnable and Start are held back until it is enabled.
        r->setEnabled(false);
    });
    engine.step();
    EXPECT_EQ(j, (Journal{"r:Awake"}));
    r->setEnabled(true);
    engine.step();
    // There is no FixedUpdate line, because that phase comes before Start in the frame and skips a
    // behaviour that has not started yet.
    EXPECT_EQ(j, (Journal{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate"}));
}

TEST(Find, ByNameTagAndTypeSeeActiveObjectsOnly) {
    Engine engine;
    Journal j;
    GameObject* hidden = nullptr;
    engine.loadSceneNow("test", [&](leap::Scene& s) {
        hidden = &s.createObject("Thing");
        hidden->setTag("Enemy");
        hidden->addComponent<Recorder>(&j);
        hidden->setActive(false);
        auto& shown = s.createObject("Thing");
        shown.setTag("Enemy");
        // The layer tells apart two objects that share a name and a tag.
        shown.setLayer(3);
        shown.addComponent<Recorder>(&j);
    });
    leap::Scene& s = engine.scene();
    ASSERT_NE(s.find("Thing"), nullptr);
    EXPECT_EQ(s.find("Thing")->layer(), 3);
    EXPECT_EQ(s.findAllWithTag("Enemy").size(), 1u);
    EXPECT_EQ(s.findObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(s.find("Nothing"), nullptr);
    hidden->setActive(true);
    // Being switched on later does not cost the object its earlier place.
    EXPECT_EQ(s.find("Thing"), hidden) << "first in creation order";
    EXPECT_EQ(s.findAllWithTag("Enemy").size(), 2u);
}

TEST(Destroy, HappensAtTheEndOfTheFrameWithHooks) {
    Engine engine;
    Journal j;
    GameObject* victim = nullptr;
    engine.loadSceneNow("test", [&](leap::Scene& s) {
        victim = &s.createObject("victim");
        victim->addComponent<Recorder>(&j);
        s.createObject("kid", victim).addComponent<Recorder>(&j);
    });
    engine.step();
    j.clear();
    engine.scene().destroy(*victim);
    EXPECT_EQ(engine.scene().find("victim"), nullptr) << "gone for finds at once";
    // The count of 2 includes the child, which goes with its parent.
    EXPECT_EQ(engine.scene().objectCount(), 2u) << "freed only at the end of the frame";
    engine.step();
    // The doomed objects get no Update in their last frame. The parent receives both of its
    // closing hooks before the child receives any.
    EXPECT_EQ(j, (Journal{"victim:OnDisable", "victim:OnDestroy", "kid:OnDisable", "kid:OnDestroy"}));
    EXPECT_EQ(engine.scene().objectCount(), 0u);
}

TEST(Instantiate, BuildsTheTemplateAndWakesItAtOnce) {
    Engine engine;
    Journal j;
    engine.loadSceneNow("test", [](leap::Scene&) {});
    leap::Prefab prefab = [&](leap::Scene& s) -> GameObject& {
        auto& root = s.createObject("coin");
        // The child's component is added before the root's. The wake order expected below follows
        // that, not the order in which the objects were made.
        s.createObject("glitter", &root).addComponent<Recorder>(&j);
        root.addComponent<Recorder>(&j);
        return root;
    };
    GameObject& a = engine.scene().instantiate(prefab, {3.0f, 4.0f});
    EXPECT_EQ(a.position(), (leap::Vec3{3.0f, 4.0f}));
    // The child has no offset of its own, so it must land exactly where the root was placed.
    EXPECT_EQ(a.findChild("glitter")->position(), (leap::Vec3{3.0f, 4.0f}));
    // No step has run: the hooks were called before instantiate returned.
    EXPECT_EQ(j, (Journal{"glitter:Awake", "glitter:OnEnable", "coin:Awake", "coin:OnEnable"}));
    // A prefab is a function that builds anew on each call, so two calls of two objects give 4.
    engine.scene().instantiate(prefab, {5.0f, 4.0f});
    EXPECT_EQ(engine.scene().objectCount(), 4u);
}

TEST(Transform, WorldPlacementThroughScaledAndMirroredParents) {
    Engine engine;
    leap::Scene& s = engine.scene();
    auto& holder = s.createObject("holder");
    holder.setPosition({10.0f, 2.0f});
    holder.setLocalScale({-2.0f, 1.0f, 1.0f});
    auto& child = s.createObject("child", &holder);
    child.setLocalPosition({1.0f, 0.5f});
    // The parent's scale applies to the offset before its position is added: 10 + 1 * -2 = 8, and
    // for y 2 + 0.5 * 1 = 2.5.
    EXPECT_FLOAT_EQ(child.position().x, 8.0f);  // mirrored: the offset points left
    EXPECT_FLOAT_EQ(child.position().y, 2.5f);
    EXPECT_FLOAT_EQ(child.lossyScale().x, -2.0f);
    child.setPosition({6.0f, 3.0f});
    // Setting a world position works the same sum backwards: (6 - 10) / -2 = 2, and (3 - 2) / 1 =
    // 1.
    EXPECT_FLOAT_EQ(child.localPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(child.localPosition().y, 1.0f);
    // Reparenting keeps the world placement.
    child.setParent(nullptr);
    EXPECT_FLOAT_EQ(child.position().x, 6.0f);
    // Without a parent, local and world positions are the same.
    EXPECT_FLOAT_EQ(child.localPosition().x, 6.0f);
}
