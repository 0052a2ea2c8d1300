/*
 * Loads a level fixture, registers it under the level scene names and gives tests helpers to step
 * the engine, wait for a condition and move the player. The constructor only loads the scene, so a
 * test calls reachInGame before relying on play.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "TestEngine.h"
#include "content/GameContent.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "content/prefabs/MonsterPrefab.h"
#include "enemies/Monster.h"
#include "level/LevelManager.h"
#include "platform/Engine.h"
#include "player/PlayerController.h"

// A level fixture built as the game builds it, under every level scene name ("1" to "60"), run
// through its real ready phase into play.
class WorldLevel : public SilentEngine {
public:
    explicit WorldLevel(const std::string& fixture, const std::function<void(LevelData&)>& tweak = {},
                        const std::string& sceneName = "1",
                        const std::function<void(leap::Engine&)>& before = {}) {
        // Runs ahead of the fixture and scene loading, so engine state set here is already in
        // place when the level is built.
        if (before) before(*engine);
        LevelLoadResult loaded = loadFixture(fixture, catalog, problems);
        // No scene is loaded on this path, and lm() and pc() would have nothing to dereference.
        if (!loaded.level) return;
        level = *loaded.level;
        if (tweak) tweak(level);
        std::vector<leap::SceneDefinition> scenes{{"0A", {}}, {"0B", {}}};
        // The builders capture this and read level and catalog when a scene loads, so later
        // changes to level show up on the next load, and the object must not move.
        for (int n = 1; n <= 60; ++n)
            scenes.push_back(
                {std::to_string(n), [this](leap::Scene& s) { buildLevelScene(s, level, catalog); }});
        engine->setSceneList(std::move(scenes));
        engine->loadSceneNow(sceneName);
    }

    LevelManager& lm() { return *engine->scene().findObjectOfType<LevelManager>(); }
    PlayerController& pc() { return *engine->scene().findObjectOfType<PlayerController>(); }
    Monster* monster() { return engine->scene().findObjectOfType<Monster>(); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->step();
    }
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 1500) {
        // The condition is tested before each step and once more after the last, so a maxFrames of
        // 0 still checks it once.
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine->step();
        }
        return done();
    }
    bool reachInGame() {
        // Problems are tested first, which keeps lm() from being called after a failed load that
        // reported one.
        return problems.empty() && stepUntil([&] { return lm().gameState == GameStates::InGame; });
    }
    // Carries the player along the ground a little every frame, the view following it, so the
    // camera's triggers sweep over everything on the way.
    void carryPlayerTo(float x, float perFrame = 0.3f) {
        leap::GameObject& p = pc().gameObject();
        // At the default pace the 2000-frame cap allows about 600 units of travel.
        for (int i = 0; i < 2000 && p.position().x != x; ++i) {
            const float cur = p.position().x;
            // The last move lands on x itself, so the exact float comparison ends the loop: from 0
            // to 1 the stops are 0.3, 0.6, 0.9 and 1.
            const float next = std::abs(x - cur) <= perFrame ? x : cur + (x > cur ? perFrame : -perFrame);
            p.setPosition({next, p.position().y, 0.0f});
            engine->step();
        }
    }

    static ObjectSpec spec(const std::string& type, float x, float y,
                           nlohmann::json props = nlohmann::json::object()) {
        ObjectSpec s;
        s.type = type;
        s.x = x;
        s.y = y;
        s.props = std::move(props);
        return s;
    }

    PrefabCatalog catalog = makeGameCatalog();
    LevelData level;
    std::string problems;
};
