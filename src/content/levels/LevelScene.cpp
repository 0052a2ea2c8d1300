/*
 * Turns a checked level into scene objects: a sprite per solid cell, dark shafts in the floor's
 * gaps, merged collision blocks, the placed objects, the camera and the run's own pieces. Drawing
 * and collision are separate trees over the same cells, both resting on the legend through
 * tileKind and isSolidTileKind. The level's rows run from the top while world y runs up from the
 * bottom, so row numbers are flipped on the way. The last calls depend on each other: the spine
 * comes before the player and the run clock.
 */
#include "content/levels/LevelScene.h"

#include <algorithm>
#include <vector>

#include "content/levels/LevelFile.h"
#include "content/levels/LevelLegend.h"
#include "content/levels/PlacedObject.h"
#include "content/levels/TileMerge.h"
#include "content/prefabs/ActivationPrefab.h"
#include "content/prefabs/BackgroundPrefab.h"
#include "content/prefabs/PlayerPrefab.h"
#include "content/prefabs/PrefabCatalog.h"
#include "content/screens/LevelSpine.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "platform/SpriteRenderer.h"

namespace {

// Behind the tiles (-10), in front of every background layer.
constexpr int kPitOrder = -11;

// A character the legend lacks gives an empty name, which is not a solid kind, so such a cell
// draws nothing and gets no block.
std::string tileKind(const LevelData& level, char c) {
    auto it = level.legend.find(c);
    return it == level.legend.end() ? std::string() : it->second;
}

// Builds one placed object, and first the object it keeps hidden, if any.
leap::GameObject* buildObject(leap::Scene& scene, ObjectSpec spec, const LevelData& level,
                              const PrefabCatalog& catalog) {
    const ObjectType* type = catalog.find(spec.type);
    // Returning here also drops the hidden target, which has not been built yet.
    if (!type || !type->build) return nullptr;
    leap::GameObject* target = spec.target ? buildObject(scene, *spec.target, level, catalog) : nullptr;
    // The spec is taken by value, so the look can be written into it without touching the level's
    // own list.
    spec.world = level.world;
    spec.theme = level.theme;
    leap::GameObject& object = type->build(scene, spec);
    // A builder that leaves its object at the origin gets it moved to the spec's spot; one that
    // has already placed it elsewhere keeps its own position.
    if (object.position() == leap::Vec3{}) object.setPosition({spec.x, spec.y});
    // The builder may have added its own marker, with a layer or trace state set; a second one
    // would hide that.
    if (!object.getComponent<PlacedObject>()) object.addComponent<PlacedObject>(spec.type);
    if (target && type->attachTarget) type->attachTarget(object, *target);
    return &object;
}

// Solid cells stacked on the level's bottom row in a column.
int solidFromBottom(const LevelData& level, int col) {
    // Counting stops at the first open cell: two solid cells, a gap and a third solid cell above
    // count as 2.
    int n = 0;
    for (int r = level.height() - 1; r >= 0; --r, ++n)
        if (!level.solidAt(r, col)) break;
    return n;
}

// A gap in the floor is drawn as a dark shaft up to the lower of its two rims, so the
// backgrounds behind never look like ground there.
void buildPits(leap::Scene& scene, const LevelData& level, leap::GameObject& parent) {
    const int width = level.width();
    std::vector<int> floor(static_cast<std::size_t>(width));
    for (int c = 0; c < width; ++c) floor[static_cast<std::size_t>(c)] = solidFromBottom(level, c);
    int c = 0;
    while (c < width) {
        if (floor[static_cast<std::size_t>(c)] > 0) {
            ++c;
            continue;
        }
        int end = c;
        while (end < width && floor[static_cast<std::size_t>(end)] == 0) ++end;
        const int left = c > 0 ? floor[static_cast<std::size_t>(c - 1)] : 0;
        const int right = end < width ? floor[static_cast<std::size_t>(end)] : 0;
        // Between rims 3 and 5 high the shaft is 3 deep. A gap at the level's edge has 0 on that
        // side, so the larger value, its one real rim, is used. With no floor at all both are 0
        // and nothing is drawn.
        const int depth = left > 0 && right > 0 ? std::min(left, right) : std::max(left, right);
        for (int x = c; x < end; ++x)
            for (int y = 0; y < depth; ++y) {
                auto& cell = scene.createObject("Pit", &parent);
                cell.setLocalPosition({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                cell.addComponent<leap::SpriteRenderer>(y == depth - 1 ? "tiles_pit:rim" : "tiles_pit:deep",
                                                        kPitOrder);
            }
        c = end;
    }
}

}  // namespace

int groundTileMask(const LevelData& level, int row, int col) {
    auto same = [&](int r, int c) {
        // Below the grid counts as ground, so the bottom row shows no lower edge; the other three
        // sides count as open. A bottom cell with ground only to its right gives 2 + 4 = 6.
        if (r < 0 || r >= level.height() || c < 0 || c >= level.width()) return r >= level.height();
        return tileKind(level, level.tiles[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) ==
               "ground";
    };
    int mask = 0;
    if (same(row - 1, col)) mask |= 1;
    if (same(row, col + 1)) mask |= 2;
    if (same(row + 1, col)) mask |= 4;
    if (same(row, col - 1)) mask |= 8;
    return mask;
}

void buildLevelScene(leap::Scene& scene, const LevelData& level, const PrefabCatalog& catalog) {
    const int width = level.width();
    const int height = level.height();
    const std::string art = "tiles_" + level.world + "_" + level.theme + "_";

    leap::GameObject& tiles = scene.createObject("Tiles");
    tiles.setLayer(kGroundLayer);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            std::string kind =
                tileKind(level, level.tiles[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
            if (!isSolidTileKind(kind)) continue;
            auto& cell = scene.createObject("Tile", &tiles);
            // Row 0 is the top: in a level 10 high, row 9 is centred at y 0.5 and row 0 at 9.5.
            cell.setLocalPosition({static_cast<float>(c) + 0.5f, static_cast<float>(height - 1 - r) + 0.5f});
            std::string sprite = art + kind;
            if (kind == "ground") sprite += ":" + std::to_string(groundTileMask(level, r, c));
            cell.addComponent<leap::SpriteRenderer>(sprite, -10);
        }
    }

    buildPits(scene, level, tiles);

    // One static shape per merged block, so bodies slide over the seams between cells.
    leap::GameObject& solid = scene.createObject("Ground");
    solid.setLayer(kGroundLayer);
    auto rects = mergeSolidTiles(level.tiles, [&](char ch) { return isSolidTileKind(tileKind(level, ch)); });
    for (const TileRect& rect : rects) {
        auto& block = scene.createObject("GroundBlock", &solid);
        block.setLayer(kGroundLayer);
        // The rectangle's row already counts from the bottom, so nothing is flipped here. A block
        // at column 2, 3 wide, is centred at x 3.5.
        block.setLocalPosition(
            {static_cast<float>(rect.col) + rect.w / 2.0f, static_cast<float>(rect.row) + rect.h / 2.0f});
        block.addComponent<leap::BoxShape>(
            leap::Vec2{static_cast<float>(rect.w), static_cast<float>(rect.h)});
    }

    for (const ObjectSpec& spec : level.objects) buildObject(scene, spec, level, catalog);

    auto& cameraObject = scene.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    auto& camera = cameraObject.addComponent<leap::Camera>();
    camera.background = skyColourOf(level.world, level.theme);
    // Start on the player, the view's left edge and bottom kept on the level's.
    float halfWidth = camera.viewWidth() / 2.0f;
    float x = std::max(level.hasPlayer ? level.player.x : halfWidth, halfWidth);
    cameraObject.setPosition({x, camera.orthographicSize, -10.0f});

    buildActivationAreas(scene, level);
    const RunTimeViews views = buildLevelSpine(scene, level);
    // After the spine: the player reads the saved game and the level controller on creation.
    buildPlayerView(scene, level);
    buildLevelRunClock(scene, level, views);
}
