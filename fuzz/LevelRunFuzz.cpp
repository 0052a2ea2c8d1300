// A level the checker accepts is built and played for a few seconds: no accepted file may
// crash a run.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "content/GameContent.h"
#include "content/levels/LevelFile.h"
#include "content/levels/LevelScene.h"
#include "platform/Engine.h"

namespace {

constexpr int kFrames = 150;  // three seconds of play

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const GameContent content(LEAP_ASSET_DIR);
    const std::string text(reinterpret_cast<const char*>(data), size);
    LevelLoadResult loaded = parseLevel(text, "fuzz.json", content.catalog);
    if (!loaded.level) return 0;
    const auto level = std::make_shared<const LevelData>(std::move(*loaded.level));

    leap::Engine engine;
    engine.log().setSink([](leap::LogLevel, std::string_view) {});
    auto scenes = content.sceneList(engine.log());
    const std::string name = std::to_string(level->number);
    for (auto& scene : scenes)
        if (scene.name == name)
            scene.build = [level](leap::Scene& target) { buildLevelScene(target, *level, content.catalog); };
    engine.setSceneList(std::move(scenes));
    engine.loadSceneNow(name);
    // Run right and jump now and then, so the player meets what the level holds.
    engine.input().setKey(leap::Key::Right, true);
    for (int frame = 0; frame < kFrames; ++frame) {
        engine.input().setKey(leap::Key::Up, frame % 40 < 10);
        engine.step();
    }
    engine.shutdown();
    return 0;
}
