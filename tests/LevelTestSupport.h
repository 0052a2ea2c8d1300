/*
 * Builds a small level in memory and runs it in a test engine, so that a test can step frames,
 * press keys and look objects up by name. The constructor loads scene "1" at once; step, stepUntil
 * and press then move the engine on, and the lookups read whatever scene is current when they are
 * called.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "content/prefabs/PrefabCatalog.h"
#include "level/LevelManager.h"
#include "platform/Engine.h"

// A level scene built as the game builds it, in an engine with a silent recording audio
// output and the game's scene names.
class LevelWorld : public SilentEngine {
public:
    explicit LevelWorld(int timeLimit = 300, std::function<void(leap::Scene&)> extra = {}) {
        level.number = 1;
        level.world = "green";
        level.theme = "overworld";
        level.timeLimit = timeLimit;
        level.music = 1;
        level.tiles = {"....", "...."};
        // Runs at each load of scene "1" or "2" and reads the members through this, so a change to
        // level shows after the next load.
        auto build = [this, extra](leap::Scene& s) {
            buildLevelScene(s, level, catalog);
            if (extra) extra(s);
        };
        engine->setSceneList({{"0A", {}}, {"0B", {}}, {"1", build}, {"2", build}});
        engine->loadSceneNow("1");
    }

    LevelManager& lm() { return *engine->scene().findObjectOfType<LevelManager>(); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->step();
    }
    // Steps until the condition holds; false when it never did.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine->step();
        }
        return done();
    }
    bool reachInGame() {
        return stepUntil([&] { return lm().gameState == GameStates::InGame; });
    }
    void press(leap::Key key) {
        engine->input().setKey(key, true);
        engine->step();
        engine->input().setKey(key, false);
    }
    leap::GameObject* object(const std::string& name) {
        leap::GameObject* found = nullptr;
        engine->scene().forEachObject([&](leap::GameObject& o) {
            // The walk has no early exit, so the check on found keeps the first match.
            if (!found && !o.isDestroyed() && o.name() == name) found = &o;
        });
        return found;
    }

    LevelData level;
    PrefabCatalog catalog;
};
