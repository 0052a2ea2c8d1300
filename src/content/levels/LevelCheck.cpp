#include "content/levels/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <sstream>

#include "content/levels/BossArena.h"
#include "content/levels/LevelFile.h"
#include "content/prefabs/ActivationPrefab.h"
#include "content/prefabs/PrefabCatalog.h"
#include "content/screens/HudLayout.h"
#include "level/LevelManager.h"
#include "platform/Camera.h"
#include "platform/UI.h"

namespace {

// Follows nested targets, so an object whose target is a boss counts even if its own type ends
// nothing. A type the catalog lacks does not count.
bool endsLevel(const ObjectSpec& spec, const PrefabCatalog& catalog) {
    const ObjectType* type = catalog.find(spec.type);
    return (type && type->endsLevel) || (spec.target && endsLevel(*spec.target, catalog));
}

std::string whereOf(const ObjectSpec& spec, std::size_t index) {
    return spec.row >= 0 ? "tiles row " + std::to_string(spec.row + 1) + " col " + std::to_string(spec.col + 1)
                         : "objects[" + std::to_string(index) + "]";
}

// What the player never meets in play: areas, the finish, scenery, the level's edges, and
// the boss, whose markers are heights rather than places.
bool meetsThePlayer(const std::string& type) {
    static const std::set<std::string, std::less<>> kNot = {
        "ObjectActivationTrigger", "WinningFlag", "Player_Killer", "bottomShredder", "KillMonsterBox",
        "Bubble",                  "Radiation",   "RotatorByMe",   "Boss"};
    return !kNot.contains(type);
}

// The highest world y a piece touches: its type's own reach, else the top of its cell and of
// the cells its markers stand in (the ends of its shuttle, the height of its leap).
float topOfPiece(const ObjectSpec& spec, const PrefabCatalog& catalog) {
    const ObjectType* type = catalog.find(spec.type);
    if (type && type->topOf) return type->topOf(spec);
    float top = std::floor(spec.y) + 1.0f;
    for (const auto& marker : spec.markers) top = std::max(top, std::floor(marker.second.y) + 1.0f);
    return top;
}

// The HUD's strip: its lowest panel and the world y where that panel's bottom edge stands.
struct HudStrip {
    const HudTopPanel& panel;
    float bottom;
};

void addHudProblem(const ObjectSpec& spec, const std::string& where, const HudStrip& strip,
                   const PrefabCatalog& catalog, const std::string& file, std::vector<LevelProblem>& problems) {
    if (spec.target) addHudProblem(*spec.target, where + ".target", strip, catalog, file, problems);
    if (!meetsThePlayer(spec.type)) return;
    const float top = topOfPiece(spec, catalog);
    if (top <= strip.bottom) return;
    std::ostringstream what;
    what.precision(4);
    what << "a " << spec.type << " at x " << spec.x << ", y " << spec.y << " reaches y " << top
         << ", under the HUD's " << strip.panel.name << " (y " << strip.bottom
         << " and up): keep what the player meets below it";
    problems.push_back({file, where, what.str()});
}

}  // namespace

std::vector<LevelProblem> hudProblems(const LevelData& level, const PrefabCatalog& catalog,
                                      const std::string& file) {
    // The camera follows x only, so every panel sweeps the whole length of the level: the one
    // reaching lowest is the one a piece meets first.
    const float viewHeight = leap::Camera{}.viewHeight();
    const float canvasHeight = leap::Canvas{}.referenceSize.y;
    const HudTopPanel& lowest = lowestHudPanel(viewHeight, canvasHeight);
    const HudStrip strip{lowest, viewHeight - hudPanelDepth(lowest, viewHeight, canvasHeight)};
    std::vector<LevelProblem> problems;
    for (std::size_t i = 0; i < level.objects.size(); ++i)
        addHudProblem(level.objects[i], whereOf(level.objects[i], i), strip, catalog, file, problems);
    return problems;
}

std::optional<LevelProblem> coinCountProblem(const LevelData& level, const PrefabCatalog& catalog,
                                             const std::string& file) {
    int coins = 0;
    std::vector<const ObjectSpec*> pending;
    for (const ObjectSpec& spec : level.objects) pending.push_back(&spec);
    while (!pending.empty()) {
        const ObjectSpec* spec = pending.back();
        pending.pop_back();
        if (spec->target) pending.push_back(spec->target.get());
        const ObjectType* type = catalog.find(spec->type);
        if (type && type->coinsHeld) coins += type->coinsHeld(*spec);
    }
    if (coins <= kMaxLevelCoins) return std::nullopt;
    return LevelProblem{file, "objects",
                        std::to_string(coins) + " coins (coins, and what the coin boxes hold): at most " +
                            std::to_string(kMaxLevelCoins) + ", so the count stays below 350"};
}

std::optional<LevelProblem> levelEndProblem(const LevelData& level, const PrefabCatalog& catalog,
                                            const std::string& file) {
    // A catalog without flags or bosses (a test's) has nothing to end a level with.
    const auto names = catalog.typeNames();
    const bool known = std::any_of(names.begin(), names.end(),
                                   [&](const std::string& name) { return catalog.find(name)->endsLevel; });
    if (!known || level.testRoom) return std::nullopt;
    for (const ObjectSpec& spec : level.objects)
        if (endsLevel(spec, catalog)) return std::nullopt;
    return LevelProblem{file, "objects",
                        "no finish flag (F, WinningFlag) and no Boss: nothing ends the level as won"};
}

std::vector<LevelProblem> firstViewTriggerProblems(const LevelData& level, const std::string& file) {
    // The view opens on the player, held within the level's ends; the activator goes live just
    // beyond its right edge once the ready phase is over, and only moves on from there.
    const float viewWidth = leap::Camera{}.viewWidth();
    const float half = viewWidth / 2.0f;
    const float start = level.hasPlayer ? std::max(level.player.x, half) : half;
    const float centre = std::clamp(start, half, std::max(half, static_cast<float>(level.width()) - half));
    const float reach = centre + half + LevelManager::kActivatorOffset - kCameraTriggerWidth / 2.0f;
    // Box2D's shapes meet a little before they touch.
    constexpr float kContactSlop = 0.02f;
    std::vector<LevelProblem> problems;
    for (std::size_t i = 0; i < level.objects.size(); ++i) {
        const ObjectSpec& spec = level.objects[i];
        if (spec.type != "ObjectActivationTrigger") continue;
        const auto flag = spec.props.find("isActiveAtStart");
        if (flag != spec.props.end() && flag->is_boolean() && flag->get<bool>()) continue;
        const auto width = spec.props.find("width");
        const float right =
            spec.x - 0.5f + (width != spec.props.end() && width->is_number() ? width->get<float>() : 1.0f);
        if (right >= reach - kContactSlop) continue;
        std::ostringstream what;
        what.precision(3);
        what << "an ObjectActivationTrigger at x " << spec.x << " inside the first view (" << viewWidth
             << " cells wide, x " << centre - half << " to " << centre + half
             << "): the activator starts beyond it, so it never fires and its target never appears";
        problems.push_back({file, whereOf(spec, i), what.str()});
    }
    return problems;
}

int checkLevelFiles(const std::vector<std::string>& paths, const PrefabCatalog& catalog, std::ostream& out) {
    int status = 0;
    for (const auto& path : paths) {
        LevelLoadResult result = loadLevelFile(path, catalog);
        if (result.level) {
            if (auto problem = levelEndProblem(*result.level, catalog, path))
                result.problems.push_back(*problem);
            for (LevelProblem& problem : firstViewTriggerProblems(*result.level, path))
                result.problems.push_back(std::move(problem));
            if (auto problem = coinCountProblem(*result.level, catalog, path))
                result.problems.push_back(*problem);
            for (LevelProblem& problem : hudProblems(*result.level, catalog, path))
                result.problems.push_back(std::move(problem));
            for (LevelProblem& problem : bossArenaProblems(*result.level, path))
                result.problems.push_back(std::move(problem));
        }
        if (result.problems.empty()) {
            out << path << ": ok\n";
            continue;
        }
        // A file that cannot be read is a different cause from a bad level, as for a run.
        status = std::max(status, result.unreadable ? 2 : 1);
        for (const auto& problem : result.problems) out << formatProblem(problem) << '\n';
    }
    return status;
}
