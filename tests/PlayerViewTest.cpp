/*
 * Checks what the player sees and what is recorded about it: the camera that follows the player,
 * the background layers that follow the camera, the background pieces that freeze with the world,
 * the sprites they name and the trace fields. Layer movement is tested in a bare scene with round
 * numbers, so tile positions can be worked out by hand; the other scenes are built by the game's
 * own level builder. The sprite test walks through player animations and level backgrounds and
 * gathers the problems it finds, so one run lists them together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "PlayerWorld.h"
#include "content/prefabs/PlayerAnimation.h"
#include "content/report/PlayerTrace.h"
#include "platform/SpriteRenderer.h"
#include "platform/sdl/SpriteText.h"
#include "player/MovingBGObject.h"
#include "player/ScrollingBackground.h"

namespace {

// A bare scene: a camera at x 0 and one layer of tiles at the given local x.
struct LayerScene {
    // The tiles are made before the ScrollingBackground is added, and its length and parallax are
    // set before any frame runs. The length of 8 matches the spacing the tests use, so a tile
    // moved to the end lands flush with its neighbour. The pointers refer to objects the engine's
    // scene owns and are good only as long as that scene is.
    LayerScene(std::vector<float> tiles, float parallax) {
        engine.loadSceneNow("t", [&](leap::Scene& s) {
            camera = &s.createObject("Main Camera");
            camera->addComponent<leap::Camera>();
            layer = &s.createObject("Layer");
            for (float x : tiles) s.createObject("Tile", layer).setLocalPosition({x, 3.0f});
            scrolling = &layer->addComponent<ScrollingBackground>();
            scrolling->backgroundLength = 8.0f;
            scrolling->ParallaxSpeed = parallax;
        });
    }
    // World position, so it includes the layer's own shift. The index is the order of creation and
    // stays with a tile after it has been moved to the right end.
    float tileX(int i) { return layer->children()[static_cast<std::size_t>(i)]->position().x; }
    // Moves the camera and then runs one frame, in which the layer reacts. One call therefore
    // gives the layer one chance to move a tile.
    void cameraTo(float x) {
        camera->setPosition({x, 7.0f, -10.0f});
        engine.step();
    }
    leap::Engine engine;
    leap::GameObject* camera = nullptr;
    leap::GameObject* layer = nullptr;
    ScrollingBackground* scrolling = nullptr;
};

// Every sprite reference resolves to a frame of a sheet in assets/sprites.
class SpriteCheck {
public:
    // Returns an empty string when the reference is good and otherwise a message naming it. A
    // sheet is loaded on first use and kept by name, failures included, so a sheet that will not
    // load is read once and still reported for every frame that asks for it.
    std::string missing(const std::string& reference) {
        if (reference.empty()) return {};  // a blank frame: nothing drawn
        auto ref = leap::sdl::SpriteText::splitReference(reference);
        std::string sheet(ref.sheet);
        auto it = m_sheets.find(sheet);
        if (it == m_sheets.end()) {
            auto loaded = leap::sdl::SpriteText::load(std::filesystem::path(LEAP_ASSET_DIR) / "sprites" /
                                                      (sheet + ".txt"));
            it = m_sheets.emplace(sheet, std::move(loaded)).first;
        }
        if (!it->second.sheet) return reference + ": " + it->second.error;
        return it->second.sheet->findFrame(ref.frame) < 0 ? reference + ": no such frame" : std::string();
    }

private:
    std::map<std::string, leap::sdl::SpriteTextResult> m_sheets;
};

}  // namespace

// The camera takes the player's x, but is held so that its view stays between 0 and the level's
// width of 40. Its y does not change, even when the player's does.
TEST(PlayerView, TheCameraFollowsTheXWithinTheLevel) {
    PlayerWorld w("player_rooms.json");
    ASSERT_TRUE(w.ok()) << w.problems;
    leap::GameObject& cam = w.engine->mainCamera()->gameObject();
    const float y = cam.position().y;
    const float half = w.engine->mainCamera()->viewWidth() / 2.0f;
    w.place(20.0f, 2.0f);
    // Moves the body without telling the camera. One frame must be enough to catch up, which holds
    // only if the camera moves after the player in that frame.
    w.body().setPosition({20.5f, 2.0f + 1.0f, 0.0f});
    w.step();
    EXPECT_FLOAT_EQ(cam.position().x, 20.5f) << "late in the frame the camera is level with the player";
    EXPECT_EQ(cam.position().y, y);

    auto& follow = *cam.getComponent<CameraFollow>();
    struct Case {
        float playerX, cameraX;
    };
    // At 17 the view fits and the camera is level with the player; at 2 and 39 it stops half a
    // view from the nearer end. MoveCamera1() is called without a frame, so gravity and walls
    // cannot shift the body between placing it and the check.
    for (const Case& c : {Case{17.0f, 17.0f}, Case{2.0f, half}, Case{39.0f, 40.0f - half}}) {
        w.body().setPosition({c.playerX, 3.0f, 0.0f});
        follow.MoveCamera1();
        EXPECT_FLOAT_EQ(cam.position().x, c.cameraX) << "player at " << c.playerX;
        EXPECT_EQ(cam.position().y, y);
    }
}

TEST(PlayerView, LayersFollowAShareOfTheCameraAndLoopToTheRight) {
    {
        // With a parallax of 0.5 a camera move of 4 shifts the layer by 2, and its tiles go with
        // it.
        LayerScene s({0, 8, 16}, 0.5f);
        s.cameraTo(4.0f);
        EXPECT_FLOAT_EQ(s.layer->position().x, 2.0f);
        EXPECT_FLOAT_EQ(s.tileX(0), 2.0f);
    }
    {
        // Two moves, 3 and then 2 more, have to add up to 5. The second must count from where the
        // camera last was and not from 0.
        LayerScene s({0, 8, 16}, 1.0f);
        s.cameraTo(3.0f);
        s.cameraTo(5.0f);
        EXPECT_FLOAT_EQ(s.layer->position().x, 5.0f) << "a parallax of 1 moves with the view";
    }
    {
        // A parallax of 0 keeps the layer still, which leaves the looping alone to be seen. The
        // last tile is at 16 and the view zone is 10, so the loop starts beyond 16 - 10 = 6:
        // nothing happens at 5.9, and at 6.1 the leftmost tile goes to 16 + 8 = 24. The left index
        // then moves on to tile 1 and the right index names the tile just moved.
        LayerScene s({0, 8, 16}, 0.0f);
        s.cameraTo(5.9f);
        EXPECT_EQ(s.tileX(0), 0.0f);
        s.cameraTo(6.1f);  // past the last tile's x minus the view zone of 10
        EXPECT_EQ(s.tileX(0), 24.0f);
        EXPECT_EQ(s.scrolling->rightIndex, 0);
        EXPECT_EQ(s.scrolling->leftIndex, 1);
        s.cameraTo(100.0f);  // a far jump moves one tile per frame
        EXPECT_EQ(s.tileX(1), 32.0f);
        EXPECT_EQ(s.tileX(2), 16.0f);
        s.cameraTo(100.0f);
        EXPECT_EQ(s.tileX(2), 40.0f);
        s.cameraTo(0.0f);
        EXPECT_EQ(s.tileX(0), 24.0f) << "walking back never brings a tile back";
    }
    {
        // A single tile is both leftmost and rightmost. It moves at once, since 0 is already
        // beyond 0 - 10, and the indices must wrap back to 0 and not run past the end.
        LayerScene s({0}, 0.0f);
        s.cameraTo(0.0f);
        EXPECT_EQ(s.tileX(0), 8.0f);
        EXPECT_EQ(s.scrolling->leftIndex, 0);
        EXPECT_EQ(s.scrolling->rightIndex, 0);
    }
}

// The animation speed is the piece's whole frozen state: 0 while held and 1 while running.
// Switching the object off and on sets it to 1 even while the world is still frozen.
TEST(PlayerView, MovingBackgroundPiecesHoldStillWithTheWorld) {
    PlayerWorld w("player_water.json");
    ASSERT_TRUE(w.ok()) << w.problems;
    auto pieces = w.engine->scene().findObjectsOfType<MovingBGObject>();
    ASSERT_FALSE(pieces.empty());
    MovingBGObject& piece = *pieces.front();
    w.pc().UpgradeToSuper();
    EXPECT_EQ(piece.anim->speed, 0.0f);
    piece.gameObject().setActive(false);
    piece.gameObject().setActive(true);
    EXPECT_EQ(piece.anim->speed, 1.0f) << "enabling sets the speed back";
    // Frozen again by hand, because enabling has just set the speed to 1 and the check after the
    // growth would otherwise pass without any unfreeze.
    piece.Freeze();
    w.step(30);
    EXPECT_EQ(piece.anim->speed, 1.0f) << "the end of the growth unfreezes the world";
}

TEST(PlayerView, EverySpriteThePlayerAndTheBackgroundsShowExists) {
    SpriteCheck check;
    // A set, so a frame that is missing in many scenes or on many frames is listed once.
    std::set<std::string> problems;
    const auto controller = makePlayerAnimatorController();
    for (const auto& state : controller->states)
        for (const auto& frame : state.clip.frames)
            if (auto p = check.missing(frame); !p.empty()) problems.insert(state.name + " " + p);

    const PrefabCatalog catalog = makeGameCatalog();
    for (const char* world : {"green", "ice", "desert"})
        for (const char* theme : {"overworld", "underground", "castle", "water"}) {
            LevelData level;
            level.number = 1;
            level.world = world;
            level.theme = theme;
            level.timeLimit = 300;
            level.music = 1;
            // The smallest level that will do: one empty row above one row of ground. The
            // backgrounds depend on world and theme, not on the tiles.
            level.tiles = {"....", "####"};
            leap::Engine engine;
            engine.loadSceneNow("1", [&](leap::Scene& s) { buildLevelScene(s, level, catalog); });
            engine.step();
            // These scenes are built without PlayerWorld, so nothing calls GameResumes() to set
            // the world going. The pieces are started by hand, or they might show a single frame
            // for the whole loop.
            for (auto* piece : engine.scene().findObjectsOfType<MovingBGObject>()) piece->Unfreeze();
            int layers = 0;
            engine.scene().forEachObject([&](leap::GameObject& o) {
                if (o.getComponent<ScrollingBackground>()) ++layers;
            });
            // Long enough for every animated piece to show each of its frames.
            for (int frame = 0; frame < 60; ++frame, engine.step())
                engine.scene().forEachObject([&](leap::GameObject& o) {
                    auto* r = o.getComponent<leap::SpriteRenderer>();
                    // Tests for the prefix: rfind with a start of 0 can match only at the very
                    // beginning, so sprites of other objects are passed over.
                    if (r && r->sprite.rfind("bg_", 0) == 0)
                        if (auto p = check.missing(r->sprite); !p.empty()) problems.insert(p);
                });
            // Without this a theme that built no background at all would pass, having no sprites
            // to complain about.
            EXPECT_GE(layers, 2) << world << " " << theme;
        }
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
}

// The trace is read back after one real frame, so its numbers must match the live player and not
// the values set above.
TEST(PlayerView, TraceFieldsDescribeThePlayer) {
    PlayerWorld w("player_rooms.json");
    ASSERT_TRUE(w.ok()) << w.problems;
    w.place(30.0f, 2.0f);
    w.pc().playerVelocity = {4.256f, 0.0f};
    w.pc().isMoveRight = true;
    w.step();
    leap::OrderedJson line;
    addPlayerTraceFields(*w.engine, line);
    const auto& p = line.at("player");
    // Exact: the shortest decimals that read back to the game's own floats.
    EXPECT_EQ(static_cast<float>(p.at("x").get<double>()), w.body().position().x);
    EXPECT_EQ(static_cast<float>(p.at("vx").get<double>()), w.pc().playerVelocity.x);
    // One frame of running to the right has raised the speed. A velocity still at 4.256f would be
    // written as 4.256 and fail here.
    EXPECT_GT(p.at("vx").get<double>(), 4.256);
    EXPECT_EQ(p.at("vy"), 0);
    // The form and the layer are written as plain numbers, so renumbering either would change the
    // trace and fail this test.
    EXPECT_EQ(p.at("playerState"), 1);
    EXPECT_EQ(p.at("isGrounded"), true);
    EXPECT_EQ(p.at("isInvincible"), false);
    EXPECT_EQ(p.at("isDying"), false);
    EXPECT_EQ(p.at("layer"), 8);

    // An engine with no player in it gets no "player" field at all, rather than one filled with
    // zeros.
    leap::Engine empty;
    leap::OrderedJson none;
    addPlayerTraceFields(empty, none);
    EXPECT_FALSE(none.contains("player"));
}
