#include "platform/Engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/InputListener.h"
#include "platform/SpriteRenderer.h"

namespace leap {

namespace {
std::atomic<std::uint64_t> s_runs{0};
// Sleeping animators wait in stretches of x this wide; the window reaches this far past the
// view on each side (as far as a drawn sprite may reach in), so what may be drawn is awake.
constexpr float kSleepCell = 8.0f;
constexpr float kWindowMargin = 8.0f;

int cellOf(float x) {
    return static_cast<int>(std::floor(x / kSleepCell));
}
}  // namespace

Engine::Engine(EngineConfig config)
    : m_random(config.seed),
      // Kept from the play stream's sequence even when both come from one seed.
      m_idRandom(config.idSeed.value_or(config.seed ^ 0x9E3779B97F4A7C15ULL)),
      m_prefs(config.prefsFile ? std::make_unique<PreferenceStore>(*config.prefsFile, &m_log)
                               : std::make_unique<PreferenceStore>()),
      m_dataDir(std::move(config.dataDir)),
      m_audio(config.audio ? std::move(config.audio) : std::make_unique<NullAudioOutput>()),
      m_services(std::move(config.services)),
      m_physics(std::make_unique<Physics>()),
      m_scene(std::make_unique<Scene>(*this)),
      m_settleServices(config.settleServices),
      m_runId(++s_runs) {
    m_services.attach(*this);
}

Engine::~Engine() {
    // Objects go before the systems they are registered with.
    m_scene.reset();
}

Camera* Engine::mainCamera() const {
    for (auto* c : m_cameras)
        if (c->isMain && c->enabled && !c->gameObject().isDestroyed() && c->gameObject().activeInHierarchy())
            return c;
    return nullptr;
}

void Engine::setSceneList(std::vector<SceneDefinition> scenes) {
    m_sceneList = std::move(scenes);
}

bool Engine::loadScene(std::string_view name) {
    for (std::size_t i = 0; i < m_sceneList.size(); ++i) {
        if (m_sceneList[i].name == name) {
            m_pendingScene = PendingLoad{m_sceneList[i].name, static_cast<int>(i), m_sceneList[i].build};
            return true;
        }
    }
    m_log.error("no scene named \"" + std::string(name) + "\" in the scene list");
    return false;
}

bool Engine::loadScene(int index) {
    if (index < 0 || index >= static_cast<int>(m_sceneList.size())) {
        m_log.error("no scene at index " + std::to_string(index) + " in the scene list");
        return false;
    }
    const auto& scene = m_sceneList[static_cast<std::size_t>(index)];
    m_pendingScene = PendingLoad{scene.name, index, scene.build};
    return true;
}

void Engine::reloadScene() {
    m_pendingScene = PendingLoad{m_sceneName, m_sceneIndex, m_sceneBuild};
}

bool Engine::loadSceneNow(std::string_view name) {
    for (std::size_t i = 0; i < m_sceneList.size(); ++i) {
        if (m_sceneList[i].name == name) {
            auto build = m_sceneList[i].build;
            buildScene(m_sceneList[i].name, static_cast<int>(i), build);
            return true;
        }
    }
    m_log.error("no scene named \"" + std::string(name) + "\" in the scene list");
    return false;
}

void Engine::loadSceneNow(std::string name, const std::function<void(Scene&)>& build) {
    int index = -1;
    for (std::size_t i = 0; i < m_sceneList.size(); ++i)
        if (m_sceneList[i].name == name) index = static_cast<int>(i);
    buildScene(std::move(name), index, build);
}

void Engine::buildScene(std::string name, int index, const std::function<void(Scene&)>& build) {
    m_pendingScene.reset();
    ++m_sceneLoads;
    m_scene->clearExceptKept();
    m_sceneName = std::move(name);
    m_sceneIndex = index;
    m_sceneBuild = build;
    m_scene->beginBuild();
    if (build) build(*m_scene);
    m_scene->endBuild();
    m_scene->awakePending();
    m_physics->prepare();
}

void Engine::performPendingLoad() {
    if (!m_pendingScene) return;
    PendingLoad load = *m_pendingScene;
    // The scene's life begins with the next frame: what it schedules as it wakes counts from
    // that frame's start, as for a scene loaded before the run's first frame.
    const double time = m_time.time, realtime = m_time.realtime;
    m_time.time += m_time.deltaTime;
    m_time.realtime += m_time.unscaledDeltaTime;
    buildScene(load.name, load.index, load.build);
    m_time.time = time;
    m_time.realtime = realtime;
}

void Engine::step(const std::function<void()>& render) {
    // The clock reads the start of the frame being run: 0 on the first one.
    if (m_time.frameCount > 0) {
        m_time.time += m_time.deltaTime;
        m_time.realtime += m_time.unscaledDeltaTime;
    }
    m_time.deltaTime = m_time.fixedDeltaTime * m_time.timeScale;
    m_time.unscaledDeltaTime = m_time.fixedDeltaTime;

    // 1. Work the outside services finished comes back; input has been polled; pointers
    // reach the buttons.
    m_services.pump(m_settleServices);
    m_scene->awakePending();
    m_ui.process(*m_scene, m_input);

    // 2. Fixed update, one physics step, contacts dispatched inside it.
    m_scene->runFixedUpdate();
    if (m_time.deltaTime > 0.0f) m_physics->step(m_time.deltaTime);

    // 3. Start, then Update.
    m_scene->awakePending();
    m_scene->runStart();
    m_scene->runUpdate();

    // 4. Deferred calls, then routines.
    m_scheduler.runDue(m_time);

    // 5. Animation.
    // Animators added by an event wait for the next frame; those left inactive drop out.
    auto live = [](const Animator& a) {
        return a.m_registered && !a.gameObject().isDestroyed() && a.gameObject().activeInHierarchy();
    };
    ++m_animationPasses;
    if (m_animationSteps.empty() || m_animationSteps.back().dt != m_time.deltaTime)
        m_animationSteps.push_back({m_time.deltaTime, m_animationPasses});
    const std::optional<AnimationWindow> window = animationWindow();
    m_animators.visit(m_nextAnimatorOrder, [&](Animator& a) {
        if (!live(a)) return;
        m_visitingAnimator = a.m_order;
        a.advance(m_time.deltaTime);
        sleepIfFar(a, window);
    });
    m_visitingAnimator = 0;
    m_animators.compact([&](const Animator& a) { return live(a) && !a.m_asleep; }, &Animator::m_listed);

    // 6. Late update; then what the view came near wakes before it is drawn.
    m_scene->runLateUpdate();
    wakeNearSleepers();

    // 7. Render.
    if (render) render();

    m_audio->update(m_time.unscaledDeltaTime);

    // 8. End of frame.
    m_scene->flushDestroyed();
    if (m_frameEndHook) m_frameEndHook();
    performPendingLoad();
    m_input.beginFrame();
    ++m_time.frameCount;
}

void Engine::applicationPause(bool paused) {
    if (m_appPaused == paused) return;
    m_appPaused = paused;
    if (InputListener* listener = m_input.listener()) listener->applicationPaused(paused);
    m_scene->broadcastApplicationPause(paused);
    // A phone may kill a backgrounded game without warning.
    if (paused) flushStores();
}

void Engine::shutdown() {
    flushStores();
}

void Engine::setAudioGain(AudioGroup group, float gain) {
    float& g = m_audioGains[static_cast<std::size_t>(group)];
    gain = std::clamp(gain, 0.0f, 1.0f);
    if (g == gain) return;
    g = gain;
    m_scene->forEachOfType<AudioPlayer>([&](AudioPlayer& p) {
        if (p.group == group) p.applyVolume();
    });
}

void Engine::flushStores() {
    m_prefs->flush();
    for (auto& [name, store] : m_dataStores) store->flush();
}

PreferenceStore& Engine::dataStore(const std::string& fileName) {
    auto found = m_dataStores.find(fileName);
    if (found == m_dataStores.end()) {
        auto store = m_dataDir ? std::make_unique<PreferenceStore>(*m_dataDir / fileName, &m_log)
                               : std::make_unique<PreferenceStore>();
        found = m_dataStores.emplace(fileName, std::move(store)).first;
    }
    return *found->second;
}

void Engine::addAnimator(Animator* a) {
    a->m_order = m_nextAnimatorOrder++;
    listAnimator(a);
}
void Engine::removeAnimator(Animator* a) {
    if (a->m_listed) m_animators.forget(a, a->m_order);
    a->m_listed = false;
}
void Engine::listAnimator(Animator* a) {
    if (!a->gameObject().isDestroyed() && a->gameObject().activeInHierarchy())
        m_animators.add(a, a->m_order, a->m_listed);
}
std::optional<Engine::AnimationWindow> Engine::animationWindow() const {
    const Camera* camera = mainCamera();
    if (!camera) return std::nullopt;
    const float x = camera->gameObject().position().x;
    const float half = camera->viewWidth() / 2.0f + kWindowMargin;
    return AnimationWindow{x - half, x + half};
}

std::uint64_t Engine::passesDoneFor(const Animator& a) const {
    // Woken inside a pass, one that comes later in it runs this pass itself.
    return m_visitingAnimator != 0 && a.m_order > m_visitingAnimator ? m_animationPasses - 1
                                                                     : m_animationPasses;
}

void Engine::sleepIfFar(Animator& a, const std::optional<AnimationWindow>& window) {
    if (!window || a.m_asleep || !a.m_listed || !a.maySleep()) return;
    // A sprite drawn wider than the margin could reach into the view from out there.
    if (const SpriteRenderer* r = a.renderer();
        r && std::abs(r->size.x * a.gameObject().lossyScale().x) > kWindowMargin)
        return;
    const float x = a.gameObject().position().x;
    // A cell's width of slack: a sleeper's cell never overlaps the window.
    if (x >= window->left - kSleepCell && x <= window->right + kSleepCell) return;
    a.m_asleep = true;
    a.m_advancedUpTo = m_animationPasses;
    a.m_sleepCell = cellOf(x);
    m_sleepers[a.m_sleepCell].push_back(&a);
}

void Engine::wakeNearSleepers() {
    if (m_sleepers.empty()) return;
    std::vector<Animator*> waking;
    if (const std::optional<AnimationWindow> window = animationWindow()) {
        for (int cell = cellOf(window->left); cell <= cellOf(window->right); ++cell)
            if (auto it = m_sleepers.find(cell); it != m_sleepers.end())
                waking.insert(waking.end(), it->second.begin(), it->second.end());
    } else {
        for (auto& [cell, sleepers] : m_sleepers)
            waking.insert(waking.end(), sleepers.begin(), sleepers.end());
    }
    for (Animator* a : waking) a->wakeUp();
}

void Engine::forgetSleeper(Animator* a) {
    auto it = m_sleepers.find(a->m_sleepCell);
    if (it == m_sleepers.end()) return;
    std::erase(it->second, a);
    if (it->second.empty()) m_sleepers.erase(it);
}

void Engine::addCamera(Camera* c) {
    m_cameras.push_back(c);
}
void Engine::removeCamera(Camera* c) {
    std::erase(m_cameras, c);
}

}  // namespace leap
