#pragma once

#include <functional>
#include <string>
#include <vector>

#include "PlayerWorld.h"
#include "WorldTestSupport.h"

// A flat level (ground top at y = 2, the player standing at x = 2.5) with the given objects
// placed, in play with the world unfrozen.
class HazardWorld : public PlayerWorld {
public:
    explicit HazardWorld(std::vector<ObjectSpec> objects, const std::function<void(LevelData&)>& tweak = {})
        : PlayerWorld("hazards_flat.json", {}, [&](LevelData& level) {
              level.objects = objects;
              if (tweak) tweak(level);
          }) {}
    // A fixture of its own, as it is.
    explicit HazardWorld(const std::string& fixture) : PlayerWorld(fixture) {}

    static ObjectSpec spec(const std::string& type, float x, float y,
                           nlohmann::json props = nlohmann::json::object()) {
        return WorldLevel::spec(type, x, y, std::move(props));
    }

    template <class T>
    T& the() {
        return *engine->scene().findObjectOfType<T>();
    }
    template <class T>
    std::vector<T*> all() {
        return engine->scene().findObjectsOfType<T>();
    }
    leap::GameObject* named(const std::string& name) {
        leap::GameObject* found = nullptr;
        engine->scene().forEachObject([&](leap::GameObject& o) {
            if (!found && !o.isDestroyed() && o.name() == name) found = &o;
        });
        return found;
    }
    // Back from a pause: the HUD, had it faded in, would call the resume itself.
    bool resume() {
        lm().UnPauseGame();
        lm().GameResumes();
        return lm().gameState == GameStates::InGame;
    }
    bool stepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) step();
        return done();
    }
};
