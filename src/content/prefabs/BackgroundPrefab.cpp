/*
 * Builds the scenery behind a level and picks the colour behind it. buildBackground asks layersOf
 * for the theme's layers and makes for each a parent object with a row of tiles under it, plus a
 * ScrollingBackground that gets the tile width and the parallax. The tiles of a layer with more
 * than one frame share one looping controller. The sky functions stand apart: they read just the
 * world and theme, and skyColourOf is skyOf split into channels.
 */
#include "content/prefabs/BackgroundPrefab.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/levels/LevelFile.h"
#include "platform/Animator.h"
#include "platform/SpriteRenderer.h"
#include "player/CameraFollow.h"
#include "player/MovingBGObject.h"
#include "player/ScrollingBackground.h"

namespace {

// One layer's art and place: tiles of width x height units, standing on `bottom`.
struct LayerArt {
    const char* part;
    float height;
    float bottom;
    // Share of the camera's x that the layer moves by: at 0.9 a camera step of 10 units carries it
    // 9, so it slips back 1 on screen and looks far away.
    float parallax;
    int order;
    int frames;  // more than one: the tiles sway or flicker on their own
    float frameRate;
};

constexpr float kTileWidth = 8.0f;
constexpr int kTilesPerLayer = 8;

std::vector<LayerArt> layersOf(const std::string& theme) {
    if (theme == "underground")
        return {{"far", 14.0f, 0.0f, 0.8f, -30, 1, 0.0f}, {"near", 4.0f, 10.0f, 0.5f, -20, 1, 0.0f}};
    if (theme == "castle")
        return {{"far", 14.0f, 0.0f, 0.8f, -30, 1, 0.0f}, {"near", 6.0f, 2.0f, 0.5f, -20, 2, 5.0f}};
    if (theme == "water")
        return {{"far", 14.0f, 0.0f, 0.85f, -30, 1, 0.0f}, {"near", 5.0f, 0.0f, 0.5f, -20, 3, 3.0f}};
    // Serves every theme without a branch above, so an unknown name still gets a background.
    return {{"clouds", 3.0f, 10.0f, 0.9f, -35, 1, 0.0f},
            {"far", 8.0f, 0.0f, 0.75f, -30, 1, 0.0f},
            {"near", 5.0f, 0.0f, 0.5f, -20, 1, 0.0f}};
}

// With 3 frames the clip runs 0, 1, 2, 1 and loops, so neither end frame shows twice in a row;
// with 2 the second loop adds nothing and it runs 0, 1.
std::shared_ptr<const leap::AnimatorController> loopController(const std::string& sprite, int frames,
                                                               float rate) {
    auto c = std::make_shared<leap::AnimatorController>();
    leap::AnimationClip clip;
    for (int f = 0; f < frames; ++f) clip.frames.push_back(sprite + ":" + std::to_string(f));
    // Back and forth, so a sway swings both ways.
    for (int f = frames - 2; f > 0; --f) clip.frames.push_back(sprite + ":" + std::to_string(f));
    clip.frameRate = rate;
    c->addState("bg_loop", std::move(clip));
    return c;
}

}  // namespace

std::uint32_t skyOf(const std::string& world, const std::string& theme) {
    if (theme == "underground") return 0x1b1726;  // ink
    if (theme == "castle") {
        if (world == "ice") return 0x3e445c;     // rime_d
        if (world == "desert") return 0x50443e;  // adobe_d
        return 0x363f40;                         // moss_d
    }
    if (theme == "water") return 0x1e4a8a;  // sea_d
    if (world == "ice") return 0xbfd0e2;    // frost
    if (world == "desert") return 0xe9bb98; // dusk
    return 0x94bce4;                        // sky
}

leap::Color skyColourOf(const std::string& world, const std::string& theme) {
    const std::uint32_t sky = skyOf(world, theme);
    // Shifts one byte down and scales it to 0..1: for 0x94bce4 the red byte is 0x94, 148 / 255,
    // about 0.58.
    const auto channel = [sky](int shift) { return static_cast<float>((sky >> shift) & 0xffu) / 255.0f; };
    return {channel(16), channel(8), channel(0), 1.0f};
}

void buildBackground(leap::Scene& scene, const LevelData& level, const leap::Camera* camera) {
    float cameraX = 0.0f;
    float halfWidth = 0.0f;
    if (camera) {
        cameraX = camera->gameObject().position().x;
        halfWidth = camera->viewWidth() / 2.0f;
        // Takes the x as held within the follow limits. The inner max keeps the upper bound from
        // falling below the lower one, which std::clamp does not allow.
        if (auto* follow = camera->gameObject().getComponent<CameraFollow>())
            cameraX = std::clamp(cameraX, follow->minX, std::max(follow->minX, follow->maxX));
    }

    for (const LayerArt& art : layersOf(level.theme)) {
        const std::string sprite = "bg_" + level.world + "_" + level.theme + "_" + art.part;
        leap::GameObject& layer = scene.createObject(std::string("Background_") + art.part);
        // The layer's first late frame moves it by the camera's x times its parallax; the
        // first tile then sits on the view's left edge.
        layer.setPosition({(1.0f - art.parallax) * cameraX - halfWidth, 0.0f, 0.0f});
        // Stays null for a still layer, whose tiles then get neither Animator nor MovingBGObject.
        auto controller = art.frames > 1 ? loopController(sprite, art.frames, art.frameRate) : nullptr;
        for (int i = 0; i < kTilesPerLayer; ++i) {
            leap::GameObject& tile = scene.createObject(sprite, &layer);
            tile.setLocalPosition({static_cast<float>(i) * kTileWidth, art.bottom + art.height / 2.0f});
            auto& renderer = tile.addComponent<leap::SpriteRenderer>(sprite, art.order);
            renderer.size = {kTileWidth, art.height};
            if (controller) {
                tile.addComponent<leap::Animator>(controller);
                tile.addComponent<MovingBGObject>();
            }
        }
        auto& scrolling = layer.addComponent<ScrollingBackground>();
        scrolling.backgroundLength = kTileWidth;
        scrolling.ParallaxSpeed = art.parallax;
    }
}
