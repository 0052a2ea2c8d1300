// The saved game on arbitrary bytes: read by the store and the game data as a start of the
// game reads it. A damaged file is moved aside unchanged; a good one loads into range and
// saves back to the same values.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool inRange(const GameManager& gm) {
    if (gm.levelsUnlocked < 1 || gm.levelsUnlocked > GameManager::levelCount + 1) return false;
    if (gm.gemsOwned < 0 || gm.gemsOwned > GameManager::kMaxGems) return false;
    if (gm.skinSelected < 0 || gm.skinSelected >= GameManager::kSkinCount) return false;
    for (int level = 1; level <= GameManager::levelCount; ++level)
        if (gm.GetStarsLevel(level) < 0 || gm.GetStarsLevel(level) > GameManager::kMaxStars) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path dir =
        fs::temp_directory_path() / ("leapling-fuzz-save-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "prefs.json";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary) << bytes;

    leap::EngineConfig config;
    config.prefsFile = file;
    auto engine = std::make_unique<leap::Engine>(std::move(config));
    engine->log().setSink([](leap::LogLevel, std::string_view) {});
    GameManager* gm = nullptr;
    engine->loadSceneNow(
        "1", [&](leap::Scene& s) { gm = &s.createObject("GameManager").addComponent<GameManager>(); });
    if (!gm || !inRange(*gm)) __builtin_trap();

    leap::PreferenceStore& store = engine->prefs();
    if (store.movedAside()) {
        if (fs::exists(file) || readBytes(*store.movedAside()) != bytes) __builtin_trap();
    } else {
        // What was read saves and reads back the same.
        store.setInt("fuzzMarker", 1);
        if (!store.flush()) __builtin_trap();
        leap::PreferenceStore again(file, nullptr);
        if (again.movedAside() || again.getInt("gemsOwned", -7) != store.getInt("gemsOwned", -7))
            __builtin_trap();
    }
    engine.reset();
    fs::remove_all(dir);
    return 0;
}
