#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/OrderedList.h"
#include "platform/Physics.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Scheduler.h"
#include "platform/Services.h"
#include "platform/SpriteIndex.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace leap {

class Camera;
class Animator;

struct SceneDefinition {
    std::string name;
    std::function<void(Scene&)> build;
};

struct EngineConfig {
    std::uint64_t seed = 0;
    // The stream of ids the services draw (notification ids); from `seed` when absent.
    std::optional<std::uint64_t> idSeed;
    std::optional<std::filesystem::path> prefsFile;  // in memory when absent
    // The folder of the player's other files (see Engine::dataStore); in memory when absent.
    std::optional<std::filesystem::path> dataDir;
    std::unique_ptr<AudioOutput> audio;              // silent when absent
    Services services;                               // local stand-ins when absent
    // Headless: each frame first waits for the services' outstanding work (bounded by their
    // own time limits), so asynchronous results arrive on a frame fixed by the input alone.
    bool settleServices = false;
};

// Runs the frame loop over one scene at a time. Every game behaviour reaches the engine's
// services through this object (found from its own game object), never through globals.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return m_time; }
    const Time& time() const { return m_time; }
    Input& input() { return m_input; }
    Physics& physics() { return *m_physics; }
    Scheduler& scheduler() { return m_scheduler; }
    AudioOutput& audio() { return *m_audio; }
    // A final gain, 0..1, on everything the group's players send, after their own volumes
    // and mutes; 1 unless set.
    float audioGain(AudioGroup group) const { return m_audioGains[static_cast<std::size_t>(group)]; }
    void setAudioGain(AudioGroup group, float gain);
    PreferenceStore& prefs() { return *m_prefs; }
    // A store of its own in the data folder, kept apart from the saved game: opened (and its
    // file read) the first time it is asked for, saved with the saved game. In memory for a
    // run without a data folder. The name is the game's own, never outside input.
    PreferenceStore& dataStore(const std::string& fileName);
    // Whether the store was opened in this run.
    bool dataStoreOpened(const std::string& fileName) const { return m_dataStores.count(fileName) > 0; }
    Log& log() { return m_log; }
    Random& random() { return m_random; }
    // Ids for the outside services, a stream apart from play's: drawing one changes no game.
    Random& idRandom() { return m_idRandom; }
    Services& services() { return m_services; }
    UISystem& ui() { return m_ui; }
    SpriteIndex& sprites() { return m_sprites; }
    Scene& scene() { return *m_scene; }
    // Unique among the engines of this process: state that lasts "for a run" keys on it.
    std::uint64_t runId() const { return m_runId; }

    // The main camera: the first active camera marked main.
    Camera* mainCamera() const;

    // Scenes in their fixed order; loading runs at the end of the current frame.
    void setSceneList(std::vector<SceneDefinition> scenes);
    const std::vector<SceneDefinition>& sceneList() const { return m_sceneList; }
    bool loadScene(std::string_view name);
    bool loadScene(int index);
    // Loads the current scene again at the end of the frame, also one built by the caller.
    void reloadScene();
    // Loads at once, outside a frame: the first scene of a run, tests.
    bool loadSceneNow(std::string_view name);
    // Replaces the scene with one built by the caller (a level file, a test fixture).
    void loadSceneNow(std::string name, const std::function<void(Scene&)>& build);
    const std::string& sceneName() const { return m_sceneName; }
    int sceneIndex() const { return m_sceneIndex; }
    bool sceneLoadPending() const { return m_pendingScene.has_value(); }
    // How many scenes have been loaded: changes with every load, a reload too.
    std::uint64_t sceneLoads() const { return m_sceneLoads; }

    void keepAcrossLoads(GameObject& object) { m_scene->keepAcrossLoads(object); }

    // One frame in the fixed order; input for it has been fed already. The render callback
    // runs at step 7 (windowed only).
    void step(const std::function<void()>& render = {});
    // Runs at the end of every frame, before a scene load it asked for: what the frame ran
    // in is still there to look at (a trace line of the frame describes the frame).
    void setFrameEndHook(std::function<void()> hook) { m_frameEndHook = std::move(hook); }
    // The application goes to the background (true) or comes back (false). Saves the store
    // on the way out, so a killed background process loses nothing.
    void applicationPause(bool paused);
    bool isApplicationPaused() const { return m_appPaused; }
    // Saves the store; the runner calls it at quit.
    void shutdown();

    void requestQuit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }

    // Animators advance at step 5, in the order they were added; they register themselves,
    // and only those on active objects are visited. Those that may sleep (Animator::maySleep)
    // and lie well outside the main camera's view stop being visited until the view nears
    // (checked after late update, before drawing) or something touches them.
    void addAnimator(Animator* a);
    void removeAnimator(Animator* a);
    void listAnimator(Animator* a);
    // Runs f(dt) for each animation pass after `after` that the animator would have run by
    // now, in order; returns the last of them.
    template <class F>
    std::uint64_t replayAnimationSteps(const Animator& a, std::uint64_t after, F&& f) const {
        const std::uint64_t last = passesDoneFor(a);
        auto run = std::upper_bound(m_animationSteps.begin(), m_animationSteps.end(), after,
                                    [](std::uint64_t pass, const StepRun& r) { return pass < r.first; });
        if (run != m_animationSteps.begin()) --run;
        for (std::uint64_t pass = after + 1; pass <= last; ++pass) {
            while (std::next(run) != m_animationSteps.end() && std::next(run)->first <= pass) ++run;
            f(run->dt);
        }
        return std::max(after, last);
    }
    void forgetSleeper(Animator* a);
    void addCamera(Camera* c);
    void removeCamera(Camera* c);

private:
    void performPendingLoad();
    // Where animators may sleep: beyond this stretch of x around the main camera's view.
    struct AnimationWindow {
        float left, right;
    };
    std::optional<AnimationWindow> animationWindow() const;
    std::uint64_t passesDoneFor(const Animator& a) const;
    void sleepIfFar(Animator& a, const std::optional<AnimationWindow>& window);
    void wakeNearSleepers();
    void buildScene(std::string name, int index, const std::function<void(Scene&)>& build);

    Time m_time;
    Input m_input;
    Log m_log;
    Random m_random;
    Random m_idRandom;
    Scheduler m_scheduler;
    std::unique_ptr<PreferenceStore> m_prefs;
    std::optional<std::filesystem::path> m_dataDir;
    std::map<std::string, std::unique_ptr<PreferenceStore>, std::less<>> m_dataStores;
    void flushStores();
    std::unique_ptr<AudioOutput> m_audio;
    std::array<float, 2> m_audioGains{1.0f, 1.0f};
    Services m_services;
    UISystem m_ui;
    SpriteIndex m_sprites;
    std::unique_ptr<Physics> m_physics;
    std::unique_ptr<Scene> m_scene;
    std::vector<SceneDefinition> m_sceneList;
    std::string m_sceneName;
    int m_sceneIndex = -1;
    std::uint64_t m_sceneLoads = 0;
    struct PendingLoad {
        std::string name;
        int index;
        std::function<void(Scene&)> build;
    };
    std::function<void(Scene&)> m_sceneBuild;  // what built the current scene
    std::optional<PendingLoad> m_pendingScene;
    std::function<void()> m_frameEndHook;
    OrderedList<Animator> m_animators;
    std::uint64_t m_nextAnimatorOrder = 1;
    // The step of every animation pass so far, as runs of equal steps from pass `first` on.
    struct StepRun {
        float dt;
        std::uint64_t first;
    };
    std::vector<StepRun> m_animationSteps;
    std::uint64_t m_animationPasses = 0;
    std::uint64_t m_visitingAnimator = 0;  // during a pass, the order of the one advancing
    std::unordered_map<int, std::vector<Animator*>> m_sleepers;  // by stretch of x
    std::vector<Camera*> m_cameras;
    bool m_appPaused = false;
    bool m_quitRequested = false;
    bool m_settleServices = false;
    std::uint64_t m_runId;
};

}  // namespace leap
