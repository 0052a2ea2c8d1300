#pragma once

#include <functional>
#include <memory>
#include <string>

#include "TestEngine.h"
#include "content/GameContent.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "level/LevelManager.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "player/CameraFollow.h"
#include "player/PlayerController.h"

// A level fixture built as the game builds it, stepped frame by frame, with the level put
// straight into play (the ready phase is the level controller's business, not the player's).
class PlayerWorld : public SilentEngine {
public:
    explicit PlayerWorld(const std::string& fixture, const std::function<void(leap::Engine&)>& before = {},
                         const std::function<void(LevelData&)>& tweak = {}) {
        if (before) before(*engine);
        LevelLoadResult loaded = loadFixture(fixture, catalog, problems);
        if (!loaded.level) return;
        level = *loaded.level;
        if (tweak) tweak(level);
        engine->loadSceneNow("1", [this](leap::Scene& s) { buildLevelScene(s, level, catalog); });
        engine->step();      // creation and the level's Initialization
        lm().GameResumes();  // as when the ready overlay has gone: in play, world and player unfrozen
    }

    bool ok() const { return problems.empty() && engine->scene().findObjectOfType<PlayerController>(); }
    LevelManager& lm() { return *engine->scene().findObjectOfType<LevelManager>(); }
    PlayerController& pc() { return *engine->scene().findObjectOfType<PlayerController>(); }
    leap::GameObject& body() { return pc().gameObject(); }
    float dt() const { return leap::Time::kFixedStep; }
    float feet() { return pc().boxCol->bounds().min().y; }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->step();
    }
    void key(leap::Key k, bool down) { engine->input().setKey(k, down); }
    // Puts the player's feet at (x, y), still, with the view on it as after a frame there.
    void place(float x, float feetY) {
        const float below = body().position().y - feet();
        body().setPosition({x, feetY + below, 0.0f});
        pc().playerVelocity = {};
        if (auto* follow = engine->scene().findObjectOfType<CameraFollow>()) follow->MoveCamera1();
        if (leap::Camera* cam = engine->mainCamera()) {
            pc().leftViewportVector3 = cam->viewportToWorldPoint(pc().leftVector3);
            pc().rightViewportVector3 = cam->viewportToWorldPoint(pc().rightVector3);
        }
    }

    PrefabCatalog catalog = makeGameCatalog();
    LevelData level;
    std::string problems;
};
