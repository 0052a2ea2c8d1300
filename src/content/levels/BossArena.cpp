/*
 * Works out, from a level's data alone, the stretch of ground a boss will use, and reports what in
 * the level would spoil the fight. The activator's x gives the range of camera positions, the
 * camera gives the view's edges, and the edges give the walk, the arrival point and the span the
 * boss's box sweeps. The checks then hold that span against the solid cells and the solid objects.
 * All lengths are in world units of one cell, with y growing upwards from the bottom row.
 */
#include "content/levels/BossArena.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "content/prefabs/ActivationPrefab.h"
#include "content/prefabs/PropValue.h"
#include "enemies/boss/Boss.h"
#include "level/LevelManager.h"
#include "platform/Camera.h"

namespace {

// The camera follows the player late in the frame, so when the activator sees the player past
// it the view may stand a frame's run (7 cells/s at 1/50 s) either side of it.
constexpr float kCameraLag = 0.2f;
// A turn comes in the frame the holder passes its marker: a frame's walk beyond it at most.
constexpr float kTurnOvershoot = 0.1f;

// halfSize sets how far from the view's edges the boss turns and comes in; the offset and size
// describe its collision box relative to its position. The two are separate, so the box may reach
// past the turning points.
struct KindBox {
    float halfSize, offsetX, offsetY, sizeX, sizeY;
};

// A default-made Boss supplies each value the level file does not set, so a change of the defaults
// in Boss carries over to these checks. A BossNumber that is absent, or other than 2 or 3, takes
// the bug's values.
KindBox kindBox(const ObjectSpec& spec) {
    const Boss d{};
    const auto f = [&](const char* name, float Boss::*member) {
        return propValue<float>(spec, name, d.*member);
    };
    switch (propValue<int>(spec, "BossNumber", 1)) {
        case 2:
            return {f("bearBossHalfSize", &Boss::bearBossHalfSize),
                    f("bearColOffsetX", &Boss::bearColOffsetX), f("bearColOffsetY", &Boss::bearColOffsetY),
                    f("bearColSizeX", &Boss::bearColSizeX), f("bearColSizeY", &Boss::bearColSizeY)};
        case 3:
            return {f("stoneBossHalfSize", &Boss::stoneBossHalfSize),
                    f("stoneColOffsetX", &Boss::stoneColOffsetX),
                    f("stoneColOffsetY", &Boss::stoneColOffsetY), f("stoneColSizeX", &Boss::stoneColSizeX),
                    f("stoneColSizeY", &Boss::stoneColSizeY)};
        default:
            return {f("bugBossHalfSize", &Boss::bugBossHalfSize), f("bugColOffsetX", &Boss::bugColOffsetX),
                    f("bugColOffsetY", &Boss::bugColOffsetY), f("bugColSizeX", &Boss::bugColSizeX),
                    f("bugColSizeY", &Boss::bugColSizeY)};
    }
}

// The cell at world cell y `yCell` (0 the bottom row).
bool solidCell(const LevelData& level, int col, int yCell) {
    // Level rows count from the top, world cells from the bottom: in a level 15 high, yCell 0 is
    // row 14.
    return level.solidAt(level.height() - 1 - yCell, col);
}

// The pieces that stand solid in a boss's way, as boxes: x0, y0, x1, y1.
struct Rect {
    float x0, y0, x1, y1;
};
// Gives nullopt for a type that is in neither set and is no TubeTrap. A Boss is such a type, so a
// boss never blocks itself.
std::optional<Rect> solidPiece(const ObjectSpec& spec) {
    static const std::set<std::string> cells = {"BreakableBlock", "CoinBox",  "MultiCoinBox",
                                                "GrowthBox",      "StarBox",  "HiddenCoinBox",
                                                "SpringJumper",   "Obstacle", "Spider"};
    static const std::set<std::string> platforms = {"MovingPlatform", "ShuttlePlatform", "CyclicPlatform",
                                                    "Falling_Platform"};
    if (cells.count(spec.type)) return Rect{spec.x - 0.5f, spec.y - 0.5f, spec.x + 0.5f, spec.y + 0.5f};
    if (spec.type == "TubeTrap") {
        const float bottom = std::floor(spec.y);
        return Rect{spec.x - 1.0f, bottom, spec.x + 1.0f,
                    bottom + propValue<float>(spec, "tubeHeight", 2.0f)};
    }
    if (platforms.count(spec.type)) {
        const float half = propValue<float>(spec, "width", 2.0f) / 2.0f;
        Rect r{spec.x - half, spec.y - 0.25f, spec.x + half, spec.y + 0.25f};
        // A lift sweeps all between its ends.
        for (const auto& [name, at] : spec.markers) {
            // Markers are taken whatever their name. A platform 2 wide at x 10 with a marker at x
            // 16 covers x 9 to 17.
            r.x0 = std::min(r.x0, at.x - half);
            r.x1 = std::max(r.x1, at.x + half);
            r.y0 = std::min(r.y0, at.y - 0.25f);
            r.y1 = std::max(r.y1, at.y + 0.25f);
        }
        return r;
    }
    return std::nullopt;
}

// Four significant digits, so 123.456 is written as 123.5.
std::string num(float v) {
    std::ostringstream s;
    s.precision(4);
    s << v;
    return s.str();
}

}  // namespace

// Gives nullopt for an object that is not a Boss. floorTop stays at -1 when no ground is found,
// which callers must test before using it.
std::optional<BossArena> bossArenaOf(const LevelData& level, const ObjectSpec& boss) {
    if (boss.type != "Boss") return std::nullopt;
    const KindBox box = kindBox(boss);
    BossArena a;
    const auto marker = boss.markers.find("BossActivator");
    a.activatorX = marker != boss.markers.end() ? marker->second.x : boss.x;
    const float half = leap::Camera{}.viewWidth() / 2.0f;
    // Kept from falling below half, since std::clamp needs its lower bound no greater than its
    // upper one. In a level narrower than the view the camera range shrinks to the single point
    // half.
    const float most = std::max(half, static_cast<float>(level.width()) - half);
    a.cameraLeast = std::clamp(a.activatorX - kCameraLag, half, most);
    a.cameraMost = std::clamp(a.activatorX + kCameraLag, half, most);
    // With a half view of 8, an activator at x 50 and a halfSize of 1, far from the level's ends,
    // the camera lies in 49.8 to 50.2. The walk then runs from 42.7 to 57.3 and the arrival is at
    // 59.2.
    a.walkLeft = a.cameraLeast - half + box.halfSize - kTurnOvershoot;
    a.walkRight = a.cameraMost + half - box.halfSize + kTurnOvershoot;
    a.arrivalX = a.cameraMost + half + box.halfSize;
    a.bodyLeft = a.walkLeft + box.offsetX - box.sizeX / 2.0f;
    // The arrival usually lies further right than the last turn, so the ground beyond the view's
    // edge counts as part of the arena too.
    a.bodyRight = std::max(a.walkRight, a.arrivalX) + box.offsetX + box.sizeX / 2.0f;
    a.bodyHeight = box.sizeY;
    a.bodyAboveFloor = box.sizeY / 2.0f - box.offsetY;
    // It comes in at the entry's height and falls to the first ground under its box.
    const float bottom = boss.y + box.offsetY - box.sizeY / 2.0f;
    a.floorTop = -1.0f;
    const int from = static_cast<int>(std::floor(a.arrivalX + box.offsetX - box.sizeX / 2.0f));
    const int to = static_cast<int>(std::ceil(a.arrivalX + box.offsetX + box.sizeX / 2.0f));
    // Scans downwards and stops at the first row with a solid cell under the box. The 0.01 absorbs
    // rounding: a bottom at 2.995 still starts at row 2, whose top is y 3, where plain floor would
    // start at row 1 and miss it.
    for (int y = static_cast<int>(std::floor(bottom + 0.01f)) - 1; y >= 0 && a.floorTop < 0; --y)
        for (int c = from; c < to; ++c)
            if (solidCell(level, c, y)) a.floorTop = static_cast<float>(y + 1);
    return a;
}

// Problems add up over all bosses in the level, and one boss can give several. An empty result
// means none of these checks found anything.
std::vector<LevelProblem> bossArenaProblems(const LevelData& level, const std::string& file) {
    std::vector<LevelProblem> problems;
    for (std::size_t i = 0; i < level.objects.size(); ++i) {
        const ObjectSpec& spec = level.objects[i];
        const std::optional<BossArena> arena = bossArenaOf(level, spec);
        if (!arena) continue;
        const std::string where = "objects[" + std::to_string(i) + "] (a Boss)";
        const auto problem = [&](const std::string& what) { problems.push_back({file, where, what}); };
        const std::string range = "its walk, x " + num(arena->bodyLeft) + " to " + num(arena->bodyRight) +
                                  " (the view where the player passes x " + num(arena->activatorX) +
                                  ", and its arrival beyond the right edge)";
        // Its box must reach the activator's area just beyond the view to be woken.
        const KindBox box = kindBox(spec);
        // On arrival the left side of the box stands this far past the view's right edge. The test
        // does not depend on the ground, so it comes before the floor check.
        if (box.halfSize + box.offsetX - box.sizeX / 2.0f >=
            LevelManager::kActivatorOffset + kCameraTriggerWidth / 2.0f)
            problem("it comes in too far beyond the view's right edge for the activator to wake it");
        if (arena->floorTop < 0) {
            problem("no ground under its arrival at x " + num(arena->arrivalX) +
                    ": it falls out of the level");
            // The checks below count rows from floorTop, so they have no meaning without a floor.
            continue;
        }
        const int floorCell = static_cast<int>(arena->floorTop) - 1;
        // Last row the box reaches into: a floor at y 3 and a height of 2.5 give row 5, while a
        // height of exactly 2 gives row 4, as touching the row above does not count.
        const int top = static_cast<int>(std::ceil(arena->floorTop + arena->bodyHeight)) - 1;
        std::vector<int> pits, walls;
        for (int c = static_cast<int>(std::floor(arena->bodyLeft));
             c < static_cast<int>(std::ceil(arena->bodyRight)); ++c) {
            if (!solidCell(level, c, floorCell)) pits.push_back(c);
            for (int y = floorCell + 1; y <= top; ++y)
                if (solidCell(level, c, y)) {
                    // One solid cell is enough, and leaving the loop lists the column once.
                    walls.push_back(c);
                    break;
                }
        }
        // Needs a list that is not empty. It names the first and last column, so 12 and 20 alone
        // also read as "columns 12 to 20".
        const auto columns = [](const std::vector<int>& cs) {
            std::ostringstream s;
            s << "column" << (cs.size() > 1 ? "s " : " ") << cs.front();
            if (cs.size() > 1) s << " to " << cs.back();
            return s.str();
        };
        if (!pits.empty())
            problem("its floor (the ground at y " + num(arena->floorTop) + ") breaks at " + columns(pits) +
                    " in " + range + ": it has no wall ray, falls in and the level cannot be won");
        if (!walls.empty())
            problem("solid cells stand in the way of its box (y " + num(arena->floorTop) + " up to " +
                    num(arena->floorTop + arena->bodyHeight) + ") at " + columns(walls) + " in " + range +
                    ": it walks into them and stops");
        const float bandTop = arena->floorTop + arena->bodyHeight;
        for (std::size_t j = 0; j < level.objects.size(); ++j) {
            const std::optional<Rect> r = solidPiece(level.objects[j]);
            // Pieces that merely touch the swept area are passed over. One whose top is level with
            // the floor does not block the walk, nor does one whose underside is exactly at the
            // top of the box.
            if (!r || r->x1 <= arena->bodyLeft || r->x0 >= arena->bodyRight || r->y1 <= arena->floorTop ||
                r->y0 >= bandTop)
                continue;
            std::ostringstream what;
            what << "a " << level.objects[j].type << " at x " << level.objects[j].x << ", y "
                 << level.objects[j].y << " stands in the way of its box in " << range
                 << ": it walks into it and stops";
            problem(what.str());
        }
    }
    return problems;
}
