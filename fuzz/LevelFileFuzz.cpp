// The level reader and checker on arbitrary bytes: never a crash, and an accepted level holds
// only finite positions inside the map's bounds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/GameContent.h"
#include "content/levels/LevelFile.h"

namespace {

// Checks the spec's own position, its markers and then its target, which may have a target in
// turn; the recursion ends at a spec without one.
bool inside(const ObjectSpec& spec, const LevelData& level) {
    const float m = LevelLimits::kMargin;
    const auto ok = [&](float x, float y) {
        // The margin widens the map on all four sides, so with a width of 10 an x from -m to 10 +
        // m passes.
        return std::isfinite(x) && std::isfinite(y) && x >= -m && x <= level.width() + m && y >= -m &&
               y <= level.height() + m;
    };
    if (!ok(spec.x, spec.y)) return false;
    for (const auto& [name, at] : spec.markers)
        if (!ok(at.x, at.y)) return false;
    return !spec.target || inside(*spec.target, level);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so the catalog is built once for the process and not for each input.
    static const PrefabCatalog catalog = makeGameCatalog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const LevelLoadResult result = parseLevel(text, "fuzz.json", catalog);
    // Traps when there is both a level and a problem, or neither: a result must be exactly one of
    // the two.
    if (result.level.has_value() == !result.problems.empty()) __builtin_trap();
    if (!result.level) return 0;
    const LevelData& level = *result.level;
    if (level.objects.size() > static_cast<std::size_t>(LevelLimits::kMaxObjects)) __builtin_trap();
    // The player belongs in level.player, so finding one among the objects is a failure too.
    for (const ObjectSpec& spec : level.objects)
        if (spec.type == "PlayerController" || !inside(spec, level)) __builtin_trap();
    if (!inside(level.player, level)) __builtin_trap();
    return 0;
}
