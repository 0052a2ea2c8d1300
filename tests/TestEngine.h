#pragma once

#include <memory>
#include <string>

#include "content/levels/LevelFile.h"
#include "content/prefabs/PrefabCatalog.h"
#include "platform/Engine.h"

// An engine for tests: a silent audio output that remembers what it was asked to play, and
// the log captured.
struct SilentEngine {
    SilentEngine() {
        auto out = std::make_unique<leap::NullAudioOutput>();
        audio = out.get();
        leap::EngineConfig config;
        config.audio = std::move(out);
        engine = std::make_unique<leap::Engine>(std::move(config));
        engine->log().setSink(log.sink());
    }

    int plays(const std::string& clip) const {
        int n = 0;
        for (const auto& e : audio->events())
            if (e.what == "play" && e.clip == clip) ++n;
        return n;
    }

    leap::NullAudioOutput* audio = nullptr;
    leap::LogCapture log;
    std::unique_ptr<leap::Engine> engine;
};

// A level file from tests/fixtures; its problems, if any, appended to `problems` line by line.
inline LevelLoadResult loadFixture(const std::string& name, const PrefabCatalog& catalog,
                                   std::string& problems) {
    LevelLoadResult loaded = loadLevelFile(std::string(LEAP_TEST_DIR) + "/fixtures/" + name, catalog);
    for (const auto& p : loaded.problems) problems += formatProblem(p) + "\n";
    return loaded;
}
